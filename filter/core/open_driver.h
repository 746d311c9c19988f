// Carries an open request from the exports to the worker thread. A failure is returned or thrown;
// S_FALSE stands for a kind of medium that is not read.
#pragma once

#include "platform/result.h"

class IBook;
class IKFilterEventNotify;
struct FilterMedium;

namespace xlsb {

[[nodiscard]] HRESULT OpenMedium(IKFilterEventNotify* notify, FilterMedium& medium, IBook& book);

/// For a path or a storage that is not encrypted.
[[nodiscard]] HRESULT OpenPlainMedium(IKFilterEventNotify* notify, const FilterMedium& medium,
                                      IBook& book);

}  // namespace xlsb
