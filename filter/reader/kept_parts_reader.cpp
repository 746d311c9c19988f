#include "filter/reader/kept_parts_reader.h"

#include "filter/reader/sheet_source.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/package_parts.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

constexpr PartKind kOfPackage[] = {PartKind::ClassificationLabels};
/// The flags of the keys of rich values hold for the whole book, whatever values it has.
constexpr PartKind kOfWorkbook[] = {PartKind::Persons, PartKind::RichValueTypes};
constexpr PartKind kOfSheet[] = {PartKind::ThreadedComments};

bool IsMarkup(WStrView contentType) {
  return contentType.ends_with(u"+xml") || contentType.ends_with(u"/xml");
}

/// The part's own type where it is the kind's with parameters; a package's default for the
/// extension, which a reader does not take for this kind, gives way to the kind's.
WStr ContentTypeOf(const OpenXmlPart& part, const WStr& kindType) {
  return part.ContentType().starts_with(kindType) ? part.ContentType() : kindType;
}

template <class Parts>
void KeepAll(const OpenXmlPart& owner, std::span<const PartKind> kinds, Parts& parts) {
  ForEachKeptPart(owner, kinds, [&parts](KeptPart part) { parts.Add(std::move(part)); });
}

}  // namespace

void ForEachKeptPart(const OpenXmlPart& owner, std::span<const PartKind> kinds,
                     const std::function<void(KeptPart)>& keep) {
  for (const auto kind : kinds) {
    for (auto* part : owner.FindParts(kind)) {
      // A copy as stored would not bring along the parts that this one leads to.
      if (!part->Relationships().empty()) continue;
      const auto& kindType = PartTypeOf(kind).contentType;
      if (IsMarkup(kindType) && !IsSoundUnrelatedAsStored(ReadAll(*part->GetStream()))) continue;
      keep({kind, ContentTypeOf(*part, kindType), part->Packed()});
    }
  }
}

void ReadKeptBookParts(SpreadsheetDocument& document, const WorkbookPart& workbook, IBook& book) {
  KeepAll(document.Root(), kOfPackage, book.Get<IPackageKeptParts>());
  KeepAll(workbook, kOfWorkbook, book.Get<IBookKeptParts>());
}

void ReadKeptSheetParts(const SheetSource& source) {
  // Most sheets keep no part, and get no list for them.
  ForEachKeptPart(source.part, kOfSheet,
                  [&](KeptPart part) { source.sheet.Get<ISheetKeptParts>().Add(std::move(part)); });
}

}  // namespace xlsb
