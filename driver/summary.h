#pragma once

class IBook;

namespace driver {

/// One line for each sheet, with what it holds, and then for what belongs to the whole book.
void PrintSummary(const IBook& book);

}  // namespace driver
