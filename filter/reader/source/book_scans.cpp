#include "filter/reader/source/book_scans.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/formula/ptg.h"
#include "filter/formula/reference_tokens.h"
#include "filter/formula/xti.h"
#include "filter/reader/source/sheet_scan.h"
#include "platform/text.h"
#include "sdk/number_formats.h"
#include "sdk/package.h"

namespace xlsb {
namespace {

class KWorkbookScan {
 public:
  ScannedWorkbook Run(OpenXmlPart& part) {
    static constexpr auto kHandlers = MakeHandlerMap<KWorkbookScan>({
        {BrtBundleSh, &KWorkbookScan::OnBrtBundleSh},
        {BrtSupBookSrc, &KWorkbookScan::OnOtherLink},
        {BrtSupSame, &KWorkbookScan::OnOtherLink},
        {BrtSupAddin, &KWorkbookScan::OnOtherLink},
        {BrtSupSelf, &KWorkbookScan::OnBrtSupSelf},
        {BrtExternSheet, &KWorkbookScan::OnBrtExternSheet},
        {BrtName, &KWorkbookScan::OnBrtName},
    });
    KXlsbRecordReader records;
    records.Attach(*part.GetStream());
    kHandlers.ReadAll(*this, records);
    return std::move(book_);
  }

 private:
  void OnBrtBundleSh(FieldCursor fields) {
    fields.Skip(2 * sizeof(u32));  // Its visibility and its tab id.
    book_.relationshipIds.push_back(fields.ReadXLWideString());
    book_.sheetNames.push_back(fields.ReadXLWideString());
  }

  void OnOtherLink(FieldCursor) { ++linkCount_; }
  void OnBrtSupSelf(FieldCursor) { selfLink_ = linkCount_++; }

  void OnBrtExternSheet(FieldCursor fields) {
    for (auto count = fields.Count(kXtiSize); count > 0; --count) {
      xtis_.push_back({fields.U32(), {fields.I32(), fields.I32()}});
    }
  }

  void OnBrtName(FieldCursor fields) {
    fields.Skip(sizeof(u32) + sizeof(u8));  // Its flags and its shortcut key.
    const auto sheet = fields.I32();
    const auto text = fields.ReadXLWideString();
    FieldCursor tokens(fields.Take(fields.U32()));
    const auto value = ReadToken(tokens);
    const bool isWhole = value && tokens.AtEnd() && !tokens.Overran() && !fields.Overran();
    book_.names.emplace(std::pair(sheet == kNoSheet ? kBookScope : sheet, ToUpper(text)),
                        isWhole ? *value : ErrorToken{ErrorCode::Ref});
  }

  std::optional<Token> ReadToken(FieldCursor& tokens) const {
    switch (PtgOf(tokens.U8())) {
      case Ptg::Str: return StringToken{tokens.ReadLPWideString()};
      case Ptg::Err: return ErrorToken{MapBiffErrorToHostError(tokens.U8())};
      case Ptg::Bool: return BoolToken{tokens.U8() != 0};
      case Ptg::Int: return IntegerToken{tokens.U16()};
      case Ptg::Num: return NumberToken{tokens.F64()};
      case Ptg::Ref3d: return ReadReference(tokens, /*isArea=*/false);
      case Ptg::Area3d: return ReadReference(tokens, /*isArea=*/true);
      default: return std::nullopt;
    }
  }

  std::optional<Token> ReadReference(FieldCursor& tokens, bool isArea) const {
    const auto xti = tokens.U16();
    if (xti >= xtis_.size() || xtis_[xti].link != selfLink_) return std::nullopt;
    auto reference = ReadNameReference(tokens, isArea, RowWidth::Wide);
    reference.sheets = MakeSheetSpan(xtis_[xti].sheets.first, xtis_[xti].sheets.last);
    return reference;
  }

  ScannedWorkbook book_;
  u32 linkCount_ = 0;
  std::optional<u32> selfLink_;
  std::vector<XtiEntry> xtis_;
};

class KStylesScan {
 public:
  std::map<u32, WStr> Run(OpenXmlPart& part) {
    static constexpr auto kHandlers = MakeHandlerMap<KStylesScan>({
        {BrtFmt, &KStylesScan::OnBrtFmt},
        {BrtBeginCellXFs, &KStylesScan::OnBrtBeginCellXFs},
        {BrtEndCellXFs, &KStylesScan::OnBrtEndCellXFs},
        {BrtXF, &KStylesScan::OnBrtXF},
    });
    KXlsbRecordReader records;
    records.Attach(*part.GetStream());
    kHandlers.ReadAll(*this, records);

    for (u16 id = 0; id < kBuiltinNumberFormatCount; ++id) texts_[id] = _XNFGetExcelStr(id);
    std::map<u32, WStr> formats;
    for (u32 index = 0; index < idsOfCellFormats_.size(); ++index) {
      const auto text = texts_.find(idsOfCellFormats_[index]);
      if (text != texts_.end()) formats.emplace(index, text->second);
    }
    return formats;
  }

 private:
  void OnBrtFmt(FieldCursor fields) {
    const auto id = fields.U16();
    texts_[id] = fields.ReadXLWideString();
  }

  void OnBrtBeginCellXFs(FieldCursor) { inCellFormats_ = true; }
  void OnBrtEndCellXFs(FieldCursor) { inCellFormats_ = false; }

  void OnBrtXF(FieldCursor fields) {
    fields.Skip(sizeof(u16));  // Its style.
    if (inCellFormats_) idsOfCellFormats_.push_back(fields.U16());
  }

  std::map<u16, WStr> texts_;
  std::vector<u16> idsOfCellFormats_;
  bool inCellFormats_ = false;
};

}  // namespace

std::vector<WStr> ScanSharedStrings(OpenXmlPart& part) {
  KXlsbRecordReader records;
  records.Attach(*part.GetStream());
  std::vector<WStr> strings;
  while (records.Next()) {
    if (records.Type() != BrtSSTItem) continue;
    auto fields = records.Fields();
    strings.push_back(ReadPlainText(fields));
  }
  return strings;
}

std::map<u32, WStr> ScanNumberFormats(OpenXmlPart& styles) { return KStylesScan().Run(styles); }

ScannedWorkbook ScanWorkbook(OpenXmlPart& part) { return KWorkbookScan().Run(part); }

}  // namespace xlsb
