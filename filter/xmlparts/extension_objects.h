// The s:customData item, in which extensions of the host keep data for shapes.
#pragma once

#include "platform/types.h"

class IBook;
class WorkbookPart;
struct CustomXmlItem;
struct ExtensionObject;

namespace xlsb {

/// Gives the data of each of the book's extension objects to a shape of that name. Objects of one
/// name go to successive shapes.
void ApplyCustomXmlExtDataToShapes(IBook& book);

/// False for a text that is not well-formed.
bool IsMakerCustomData(const CustomXmlItem& item);

/// Without objects there is no item.
void WriteMakerCustomData(WorkbookPart& workbook, std::span<const ExtensionObject> objects);

}  // namespace xlsb
