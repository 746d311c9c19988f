/*
 * Carries the toolbars, the VBA project and the control project from their parts into the book.
 * Toolbars and the control project are copied as bytes, while the VBA project is opened as a
 * compound storage, checked for its nesting and stored with its signatures. Either project also
 * marks the book as one with macros; toolbars do not.
 */
#include "filter/reader/macro_parts_reader.h"

#include <algorithm>

#include "filter/reader/kept_parts_reader.h"
#include "sdk/book_status.h"
#include "sdk/macros.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

constexpr u32 kDeepestProject = 100;

/// Each a signature of the project in another form, for programs of another age.
constexpr PartKind kSignatures[] = {PartKind::VbaProjectSignature,
                                    PartKind::VbaProjectSignatureAgile,
                                    PartKind::VbaProjectSignatureV3};

// The root counts as depth 0, so with a limit of 100 a storage at depth 101 fails the whole
// project. That check comes before the elements are listed, which bounds the recursion.
bool StorageDepthWithinLimit(const IStorage& storage, u32 depth, u32 limit) {
  if (depth > limit) return false;
  return std::ranges::all_of(storage.Elements(), [&](const IStorage::Element& element) {
    return !element.isStorage ||
           StorageDepthWithinLimit(*storage.OpenStorage(element.name), depth + 1, limit);
  });
}

void NoteMacros(IBook& book) {
  auto& status = book.Get<IBookStatus>();
  // The binary format can hold macros as it is, so it is left alone.
  if (status.Format() != BookFormat::BinaryWorkbook) status.SetFormat(BookFormat::MacroWorkbook);
}

}  // namespace

void ReadCommandBars(const WorkbookPart& workbook, IBook& book) {
  auto* part = workbook.FindPart(PartKind::CommandBar);
  if (part) book.Get<ICommandBars>().SetContent(ReadAll(*part->GetStream()));
}

void ReadVbaProject(const WorkbookPart& workbook, IBook& book) {
  auto* part = workbook.FindPart(PartKind::VbaProject);
  if (!part) return;
  // A compound file is read out of order, which a compressed part does not allow.
  const auto project = StgOpenStorageOnStream(*CreateMemoryStream(ReadAll(*part->GetStream())));
  if (!project) return;
  if (StorageDepthWithinLimit(*project, 0, kDeepestProject)) {
    auto& vba = book.Get<IVbaProject>();
    vba.SetStorage(*project);
    // The signatures hang off the project part, not the workbook, and are kept only with a project
    // that was stored.
    ForEachKeptPart(*part, kSignatures,
                    [&vba](KeptPart signature) { vba.AddSignature(std::move(signature)); });
  }
  NoteMacros(book);
}

void ReadControlProject(const WorkbookPart& workbook, IBook& book) {
  auto* part = workbook.FindPart(PartKind::XovProject);
  if (!part) return;
  book.Get<IControlProject>().SetContent(ReadAll(*part->GetStream()));
  NoteMacros(book);
}

}  // namespace xlsb
