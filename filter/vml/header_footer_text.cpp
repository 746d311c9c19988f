/*
 * Walks the text once, adding each piece to the section that is current and switching section at a
 * code, then respells the bold italic style name in all three.
 */
#include "filter/vml/header_footer_text.h"

#include "platform/text.h"

namespace xlsb {
namespace {

constexpr char16_t kCodeMark = u'&';
constexpr WStrView kFontItemStart = u"&\"";
constexpr WStrView kBoldItalicInOneWord = u"加粗倾斜\"";
constexpr WStrView kBoldItalicInTwoWords = u"加粗 倾斜\"";

WStr* SectionOfCode(HeaderFooterSectionTexts& sections, char16_t code) {
  switch (code) {
    case u'L': return &sections.left;
    case u'C': return &sections.centre;
    case u'R': return &sections.right;
    default: return nullptr;
  }
}

}  // namespace

HeaderFooterSectionTexts SplitHeaderFooterSections(WStrView text) {
  HeaderFooterSectionTexts sections;
  WStr* current = &sections.centre;
  while (!text.empty()) {
    // A code is taken two characters at a time, so in "&&L" both ampersands are kept and the L
    // opens no section. An ampersand that ends the text is kept as text.
    const bool isCode = text.front() == kCodeMark && text.size() > 1;
    const auto piece = text.substr(0, isCode ? 2 : 1);
    if (auto* section = isCode ? SectionOfCode(sections, piece.back()) : nullptr) {
      current = section;
    } else {
      *current += piece;
    }
    text.remove_prefix(piece.size());
  }
  for (auto* section : {&sections.left, &sections.centre, &sections.right}) {
    NormalizeHeaderFooterFontItems(*section);
  }
  return sections;
}

void NormalizeHeaderFooterFontItems(WStr& section) {
  const auto firstItem = section.find(kFontItemStart);
  // Without a font item find gives npos, which is less than nothing, so the section stays as it
  // is.
  if (firstItem < section.find(kBoldItalicInOneWord)) {
    section = ReplaceAll(section, kBoldItalicInOneWord, kBoldItalicInTwoWords);
  }
}

}  // namespace xlsb
