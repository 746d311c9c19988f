#pragma once

#include <functional>
#include <optional>

#include "filter/core/biff12/field_cursor.h"
#include "sdk/format.h"
#include "sdk/styles.h"

namespace xlsb {

class KImportedStyles;

/// Decodes a differential format from the body of BrtDXF; none when it is cut short. A number
/// format that has an id and no text is looked up in `styles`.
std::optional<Dxf> DecodeXfProps(FieldCursor fields, const KImportedStyles& styles);

/// Gives the text of a number format that a differential format names by its id alone.
using NumberFormatLookup = std::function<WStr(u32 id)>;

/// The same with the number formats looked up in `lookup`. The format keeps the bytes it was
/// decoded from in `asRead`.
std::optional<Dxf> DecodeXfProps(FieldCursor fields, const NumberFormatLookup& lookup);

/// Adds a record of one of the styles part's lists with what it decoded to, if it could be. The
/// list keeps the text of its number format, which the list of number formats may no longer give
/// when the record is decoded again.
void ListDxf(DxfListAsRead& list, ByteView record, const std::optional<Dxf>& format);

/// The format that the record at `place` in `list` stands for; none when it is cut short.
std::optional<Dxf> DecodeListedDxf(const DxfListAsRead& list, u32 place);

/// The same for the format of a change in a revision log. A property that is cut short, or smaller
/// than its own header, ends the format; those before it hold.
Dxf ParseRevisionDxf(FieldCursor fields);

}  // namespace xlsb
