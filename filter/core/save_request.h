#pragma once

class FilterSaveContext;
class IKFilterEventNotify;
struct FilterMedium;

namespace xlsb {

/// Carries a save request from its export to the writer, and encrypts what that has written when
/// the sink has a password. A failure is thrown.
void SaveToMedium(IKFilterEventNotify* notify, const FilterMedium& medium,
                  FilterSaveContext& context);

}  // namespace xlsb
