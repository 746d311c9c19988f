#include "filter/drawing/read_helper.h"

#include <algorithm>

#include "filter/core/import_context.h"
#include "filter/core/sibling_entries.h"
#include "filter/formula/formula_text.h"
#include "sdk/drawing.h"
#include "sdk/formulas.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

// A real file goes from the drawing through a chart and its user shapes to a picture.
constexpr size_t kMaxPartDepth = 8;

WStr WithoutEquals(WStrView text) { return WStr(text.substr(text.starts_with(u'=') ? 1 : 0)); }

/// A part of another kind, such as a drawing or a control, that a damaged relationship names as a
/// picture. Kept as a picture, markup would be saved with references to relationships that it no
/// longer has, and records would be read again for what their name says they are.
bool IsOtherKindOfPart(const OpenXmlPart& part) {
  // Pictures of some kinds are stored with the type of a macro project, so that one is not here.
  static constexpr WStrView kRecordTypes[] = {u"application/vnd.ms-excel.",
                                              u"application/vnd.ms-office.activeX"};
  const WStrView type = part.ContentType();
  if (type.starts_with(u"image/")) return false;
  return type.ends_with(u"+xml") || type.ends_with(u"/xml") ||
         std::ranges::any_of(kRecordTypes,
                             [&](WStrView prefix) { return type.starts_with(prefix); });
}

}  // namespace

IBook& KXlsxDrawingHelper::GetBook() const { return context_.Book(); }

Media* KXlsxDrawingHelper::GetRelationshipMedia(WStrView id) {
  const auto* current = GetCurrentPart();
  const auto* relationship = current ? current->FindRelationship(id) : nullptr;
  if (!relationship) return nullptr;
  auto* part = relationship->part;
  if (!part && (!relationship->external || relationship->target.empty())) return nullptr;
  if (part && IsOtherKindOfPart(*part)) return nullptr;

  // No part's name begins with a slash, so a link cannot pass for one.
  auto& entry = media_[part ? part->GetPartUrl() : u'/' + relationship->target];
  if (entry.item) return entry.item;

  entry = {&GetBook().Get<IBookDrawings>().MediaPool().Create(), part};
  if (part) {
    entry.item->partUrl = part->GetPartUrl();
    entry.item->contentType = part->ContentType();
  } else {
    entry.item->sourcePath = relationship->target;
  }
  return entry.item;
}

bool KXlsxDrawingHelper::IsShapeFiltered(const drawing::AbstractShape& shape) const {
  return GetBook().Get<IBookDrawings>().IsShapeFiltered(shape);
}

bool KXlsxDrawingHelper::CanEnter(const OpenXmlPart& part) const {
  return Parts().size() < kMaxPartDepth && std::ranges::count(Parts(), &part) == 0;
}

void KXlsxDrawingHelper::SetSheet(ISheet& sheet) {
  if (&sheet == sheet_) return;
  sheet_ = &sheet;
  metrics_ = GetSiblingEntryTable().measureSheet(sheet);
}

drawing::LinkedFormula KXlsxDrawingHelper::ParseFormula(WStrView text) const {
  if (text.empty()) return {};
  return {WithoutEquals(text), CompileFormulaText(GetBook(), text, sheet_->Index())};
}

drawing::LinkedFormula KXlsxDrawingHelper::ParseMacro(WStrView name) const {
  if (name.empty()) return {};
  drawing::LinkedFormula macro{WithoutEquals(name)};
  if (auto token = GetBook().Get<IFormulas>().ParseMacroName(macro.text)) {
    token->qualified = true;
    macro.token = *token;
  }
  return macro;
}

}  // namespace xlsb
