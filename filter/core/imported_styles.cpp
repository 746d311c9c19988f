/*
 * Translates the indexes and ids of the styles part into host values. Differential formats are
 * first listed as records, then moved into the book by ListDxfsIn, and decoded when a lookup first
 * names them. Listed picks whichever side holds the lists, so lookups work before and after the
 * move. Lookups fill unguarded caches even though they are const, so they must not run on two
 * threads at once.
 */
#include "filter/core/imported_styles.h"

#include "filter/core/biff12/font.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/xf_props_decoder.h"
#include "sdk/number_formats.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {

// Static, so that CellXf can return a reference to it for an index out of range.
const KImportedStyles::Xf KImportedStyles::kMissingXf;

KImportedStyles::KImportedStyles(IBook& book) : book_(book) {}

FontId KImportedStyles::FallbackFont() {
  // The font is added to the book on first need and its id is reused, so later calls add no
  // duplicate.
  if (!fallbackFont_) fallbackFont_ = book_.Get<IStyles>().AddFont(InitDefaultFont());
  return *fallbackFont_;
}

WStrView KImportedStyles::GetNumberFormatText(u32 id) const {
  const auto defined = numberFormats_.find(id);
  // The file's own text wins over the built-in one. The view points into the map's string and
  // holds until that id is set again.
  return defined != numberFormats_.end() ? WStrView(defined->second) : _XNFGetExcelStr(id);
}

const DxfListAsRead& KImportedStyles::Listed(bool extended) const {
  if (dxfsListed_) {
    const auto& styles = book_.Get<IStyles>();
    return extended ? styles.ListedExtendedDxfs() : styles.ListedDxfs();
  }
  return extended ? extendedDxfs_ : dxfs_;
}

const Dxf* KImportedStyles::Find(u32 index, bool extended) const {
  const auto& listed = Listed(extended);
  if (index >= listed.Size()) return nullptr;
  auto& decoded = extended ? decodedExtendedDxfs_ : decodedDxfs_;
  // A failed decode stays in the cache as an empty optional, so a damaged record is not decoded
  // twice. Rehashing does not move the elements of an unordered_map, so pointers returned earlier
  // stay valid.
  auto [entry, added] = decoded.try_emplace(index);
  if (added) {
    entry->second = DecodeListedDxf(listed, index);
    // The book lists a damaged format as an empty one, which a format of the main list still
    // takes the place of.
    if (!entry->second && !extended) entry->second = Dxf{.listedAt = index};
  }
  return entry->second ? &*entry->second : nullptr;
}

const Dxf* KImportedStyles::FindDxf(u32 index) const { return Find(index, false); }

const Dxf* KImportedStyles::FindExtendedDxf(u32 index) const { return Find(index, true); }

void KImportedStyles::AddDxf(ByteView record) {
  ListDxf(dxfs_, record, DecodeXfProps(FieldCursor(record), *this));
}

void KImportedStyles::AddExtendedDxf(ByteView record) {
  ListDxf(extendedDxfs_, record, DecodeXfProps(FieldCursor(record), *this));
}

void KImportedStyles::ListDxfsIn(IStyles& styles) {
  // Call it after the last AddDxf and AddExtendedDxf: a record added later would land in a member
  // that Listed no longer reads.
  styles.SetListedDxfs(std::move(dxfs_), std::move(extendedDxfs_));
  dxfsListed_ = true;
}

TableStyleInfo KImportedStyles::ApplyTableStyleInfo(FieldCursor fields, bool pivot) const {
  using namespace table_style_client_layout;
  // The cursor advances as it reads, so the flags word must be taken before the name that follows
  // it.
  const u16 flags = fields.U16();
  return {
      .style = book_.Get<ITableStyles>().Find(fields.ReadXLWideString()),
      .firstColumn = kFirstColumn.In(flags),
      .lastColumn = kLastColumn.In(flags),
      .rowStripes = kRowStripes.In(flags),
      .columnStripes = kColumnStripes.In(flags),
      .rowHeaders = pivot && kRowHeaders.In(flags),
      .columnHeaders = pivot && kColumnHeaders.In(flags),
      .flagsAsRead = flags,
  };
}

}  // namespace xlsb
