// The allowEditUser item: which users may edit, see or not see the protected ranges of sheets.
#pragma once

class IBook;
class OpenXmlPart;

namespace xlsb {

class KXlsbWriterEnv;

/// The rights for a sheet that the book lacks are ignored. But when the item declares invisible
/// ranges and the user's settings ask for caution, they throw kInvisibleRanges.
void ReadAllowEditUser(OpenXmlPart& item, IBook& book);

/// Writes the item when a sheet has a master user or a protected range.
void WriteAllowEditUser(const KXlsbWriterEnv& env);

}  // namespace xlsb
