#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "platform/intern_table.h"
#include "sdk/format.h"

class IStyles;

namespace xlsb {

/// The numbers by which the other parts of a save refer to the styles part, which is written last.
///
/// The XF of a host format has the index of its FormatId, and a host font that of its FontId.
class KStyleTables {
 public:
  explicit KStyleTables(const IStyles& styles);

  /// The XF of a text cell with a quote prefix: its own when it has the prefix, else one that
  /// follows the host's formats.
  u32 XfIndexForFormat(FormatId format);

  /// A font that the host's table lacks is written after the host's.
  u32 FontIndex(const XlsbFont& font);

  /// None for a text that is neither built in nor defined in the styles part.
  std::optional<u32> FindNumFmtId(WStrView text) const;

  /// For a record that has the id alone, as a pivot field's: the styles part will define it.
  /// An empty text is the general format.
  u32 UseNumFmt(WStrView text);
  /// For an XF: the built-in id where the format takes the built-in one of its text.
  u32 UseNumFmt(const XlsbCellFormat& format);

  /// For a differential format, which carries its text along: an unknown text gets a fresh id.
  u32 GetNumFmtId(WStrView text);

  /// The same for a differential format read from a file: an unknown text keeps the id that the
  /// file gave it while no other text of the save has that id.
  u32 GetNumFmtId(WStrView text, u32 idAsRead);

  // What the styles part must hold besides the host's tables.
  const std::map<u32, WStr>& DefinedNumFmts() const { return definedNumFmts_; }
  const InternTable<XlsbFont>& ExtraFonts() const { return extraFonts_; }
  const InternTable<FormatId>& QuotePrefixFormats() const { return quotePrefixFormats_; }

 private:
  void InitBuiltInNumFmts();
  void BuildNumFmts();
  u32 NextCustomNumFmtId();
  bool IsNumFmtIdTaken(u32 id) const;

  const IStyles& styles_;
  std::unordered_map<WStr, u32> numFmtIds_;
  /// Before the user's own formats take the ids of those with a built-in text.
  std::unordered_map<WStr, u32> builtInNumFmtIds_;
  std::map<u32, WStr> definedNumFmts_;
  u32 nextCustomNumFmtId_;
  std::set<u32> keptNumFmtIds_;
  InternTable<XlsbFont> extraFonts_;
  InternTable<FormatId> quotePrefixFormats_;
  /// The XF of each format that a text cell with a quote prefix wears, since the host makes the
  /// whole format each time it is asked for it.
  std::unordered_map<FormatId, u32> prefixedXfs_;
};

}  // namespace xlsb
