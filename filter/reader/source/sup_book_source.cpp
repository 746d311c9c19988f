#include "filter/reader/source/sup_book_source.h"

#include "filter/reader/source/sheet_scan.h"
#include "filter/reader/source/source_notify.h"
#include "platform/text.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {

HRESULT KXlsbSupBookSrc::Init(const SupBookSrcParameters& parameters) {
  return ResultOf([&] { parameters_ = parameters; });
}

HRESULT KXlsbSupBookSrc::Load() {
  return ResultOf([this] {
    if (const auto opened = ResultOf([this] { OpenPackage(); }); Failed(opened)) {
      Abandon(opened);
      return S_OK;
    }
    const auto scanned = ResultOf([this] { ScanPackage(); });
    if (Failed(scanned)) Abandon(scanned);
    return scanned;
  });
}

void KXlsbSupBookSrc::OpenPackage() {
  document_.reset();
  const auto& name = parameters_.fileName;
  const auto sink = MakeCom<readsup_loc::KSrcNotify>(name, parameters_.passwords);
  const auto result = ResultOf([&] {
    if (!name.empty()) {
      opener_.OpenFile(name, nullptr, sink.Get());
    } else if (parameters_.stream) {
      opener_.OpenStream(*parameters_.stream, sink.Get());
    } else {
      Throw(E_INVALIDARG);
    }
    document_ = opener_.OpenDocument();
  });
  dialogFailed_ = Failed(result) && sink->DialogFailed();
  ThrowIfFailed(result);
  rightsMatch_ = sink->RightsMatch();
  password_ = sink->Password();
}

void KXlsbSupBookSrc::ScanPackage() {
  auto* workbook = document_ ? document_->GetWorkbookPart() : nullptr;
  if (!workbook) Throw(kWorkbookPartMissing);
  auto* host = parameters_.definitions;
  if (auto* part = workbook->GetShareStringsPart()) sharedStrings_ = ScanSharedStrings(*part);
  if (auto* part = workbook->GetStylesPart(); part && host && parameters_.withNumberFormats) {
    host->SetNumberFormats(ScanNumberFormats(*part));
  }
  book_ = ScanWorkbook(*workbook);
  if (book_.sheetNames.empty()) Throw(kDamagedPart);
  if (host) host->SetSheetNames(book_.sheetNames);
}

void KXlsbSupBookSrc::Abandon(HRESULT cause) {
  book_ = {};
  document_.reset();
  opener_.Close();
  if (parameters_.definitions) parameters_.definitions->OnSourceUnavailable(cause);
}

HRESULT KXlsbSupBookSrc::ReadSheetRanges(const SheetRangesRequest& request) {
  if (!HasSheet(request.sheet) || request.ranges.empty() || !parameters_.definitions) return S_OK;
  return ResultOf([&] {
    const auto& workbook = *document_->GetWorkbookPart();
    const auto& id = book_.relationshipIds[request.sheet];
    KSheetScan scan(request, sharedStrings_, *parameters_.definitions);
    if (auto* part = workbook.GetWorksheetPart(id);
        part && workbook.GetSheetType(id) == SheetKind::Worksheet) {
      scan.Read(*part->GetStream());
    }
    scan.Finish();
  });
}

HRESULT KXlsbSupBookSrc::GetNameFormula(i32 index, i32 scope, WStrView text, Token& value) {
  return ResultOf([&] {
    value = FindName(scope, text);
    if (parameters_.definitions) parameters_.definitions->DefineName(index, scope, value);
  });
}

Token KXlsbSupBookSrc::FindName(i32 scope, WStrView text) const {
  const auto found = book_.names.find({scope, ToUpper(text)});
  if (found != book_.names.end()) return found->second;
  return HasSheet(scope) ? FindName(kBookScope, text) : ErrorToken{ErrorCode::Name};
}

}  // namespace xlsb
