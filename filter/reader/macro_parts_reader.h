// The parts that hold a book's macros and toolbars. Each function does nothing without its part.
#pragma once

class IBook;
class WorkbookPart;

namespace xlsb {

void ReadCommandBars(const WorkbookPart& workbook, IBook& book);
void ReadVbaProject(const WorkbookPart& workbook, IBook& book);
void ReadControlProject(const WorkbookPart& workbook, IBook& book);

}  // namespace xlsb
