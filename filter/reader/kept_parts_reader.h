// The side parts that a book keeps as its package stores them, without interpreting them.
#pragma once

#include <functional>
#include <span>

#include "sdk/kept_parts.h"

class IBook;
class OpenXmlPart;
class SpreadsheetDocument;
class WorkbookPart;

namespace xlsb {

struct SheetSource;

/// The parts of `owner` of those kinds that can be kept, each handed to `keep`. One that leads to
/// other parts, or whose markup is damaged, is left out.
void ForEachKeptPart(const OpenXmlPart& owner, std::span<const PartKind> kinds,
                     const std::function<void(KeptPart)>& keep);

/// The classification labels of the package, the people of the threaded comments, and the flags of
/// the keys of rich values.
void ReadKeptBookParts(SpreadsheetDocument& document, const WorkbookPart& workbook, IBook& book);

/// The threads of a sheet's comments, which stand beside its notes.
void ReadKeptSheetParts(const SheetSource& source);

}  // namespace xlsb
