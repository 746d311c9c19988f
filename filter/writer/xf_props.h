#pragma once

#include "filter/core/biff12/checked_u16.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/record_writer.h"

class IStyles;

namespace xlsb {

/// The name under which a font is saved: a theme font has the face of its scheme.
WStrView SavedFontName(const XlsbFont& font, const IStyles& styles);

/// Collects the properties of one differential format.
class KXfPropList {
 public:
  explicit KXfPropList(const IStyles& styles) : styles_(styles) {}

  void AddByte(XfPropType type, auto value) { Add(type).U8(value); }
  void AddWord(XfPropType type, auto value) { Add(type).U16(value); }
  void AddDword(XfPropType type, auto value) { Add(type).U32(value); }
  void AddText(XfPropType type, WStrView text);
  void AddColor(XfPropType type, const XlsbColor& color);
  void AddBorderXfProp(XfPropType type, const BorderLine& line);
  void AddNumFmtXfProps(WStrView text, u32 id);

  /// The pattern and those of its colours that are explicit, or the gradient and its stops.
  void EncodeDxfFill(const XlsbFill& fill);

  /// The same with both colours of a pattern, as a filter or a sort needs them.
  void EncodeDxfFillWithDefaults(const XlsbFill& fill);

  /// Properties of one type, as the stops of a gradient, keep their order.
  void SortByType();

  /// Appends a reserved word, the count and the properties to the record being written.
  template <class Out>
  void WriteTo(Out& out) const {
    out.Zeros(sizeof(u16)).U16(CheckedU16(props_.size()));
    for (const auto& prop : props_) {
      const ByteView data = prop.data.Written();
      out.U16(prop.type).U16(CheckedU16(dxf_layout::kPropHeaderSize + data.size())).Write(data);
    }
  }

 private:
  struct KXfProp {
    XfPropType type;
    FieldWriter data;
  };

  FieldWriter& Add(XfPropType type);
  void EncodeDxfGradientFill(const XlsbFill& fill);

  const IStyles& styles_;
  std::vector<KXfProp> props_;
};

}  // namespace xlsb
