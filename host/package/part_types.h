#pragma once

#include "sdk/package.h"
#include "sdk/workbook.h"

namespace host {

PartKind KindOfRelationship(WStrView type);

/// SheetKind::Unknown for a part that is no sheet.
SheetKind SheetKindOf(PartKind kind);

/// PartKind::Unknown for a kind of sheet that has no part.
PartKind PartKindOf(SheetKind kind);

}  // namespace host
