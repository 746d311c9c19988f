#include "filter/core/imported_styles.h"

#include "filter/core/biff12/font.h"
#include "filter/core/biff12/format_layout.h"
#include "sdk/number_formats.h"
#include "sdk/styles.h"
#include "sdk/workbook.h"

namespace xlsb {

const KImportedStyles::Xf KImportedStyles::kMissingXf;

KImportedStyles::KImportedStyles(IBook& book) : book_(book) {}

FontId KImportedStyles::FallbackFont() {
  if (!fallbackFont_) fallbackFont_ = book_.Get<IStyles>().AddFont(InitDefaultFont());
  return *fallbackFont_;
}

WStrView KImportedStyles::GetNumberFormatText(u32 id) const {
  const auto defined = numberFormats_.find(id);
  return defined != numberFormats_.end() ? WStrView(defined->second) : _XNFGetExcelStr(id);
}

const Dxf* KImportedStyles::FindDxf(u32 index) const {
  return index < dxfs_.size() ? &dxfs_[index] : nullptr;
}

const Dxf* KImportedStyles::FindExtendedDxf(u32 index) const {
  return index < extendedDxfs_.size() && extendedDxfs_[index] ? &*extendedDxfs_[index] : nullptr;
}

void KImportedStyles::AddDxf(Dxf format) {
  format.listedAt = static_cast<u32>(dxfs_.size());
  dxfs_.push_back(std::move(format));
}

void KImportedStyles::AddExtendedDxf(std::optional<Dxf> format) {
  if (format) format->listedAt = static_cast<u32>(extendedDxfs_.size());
  extendedDxfs_.push_back(std::move(format));
}

void KImportedStyles::ListDxfsIn(IStyles& styles) const {
  std::vector<Dxf> extended;
  extended.reserve(extendedDxfs_.size());
  for (const auto& format : extendedDxfs_) extended.push_back(format.value_or(Dxf()));
  styles.SetListedDxfs(dxfs_, std::move(extended));
}

TableStyleInfo KImportedStyles::ApplyTableStyleInfo(FieldCursor fields, bool pivot) const {
  using namespace table_style_client_layout;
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
