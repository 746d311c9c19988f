/*
 * Builds one header or footer string from the left, centre and right texts. Each section that is
 * not empty passes through prepare, which may strip a leading default font code, then has carriage
 * returns turned into line feeds and the style words in its font codes translated. A left text A
 * and a right text B give &LA&RB.
 */
#include "filter/writer/sheet/header_footer_writer.h"

#include "platform/text.h"

namespace xlsb {
namespace {

constexpr char16_t kCodeMark = u'&';
constexpr char16_t kFontQuote = u'"';
constexpr WStrView kDefaultFontCode = u"&\"SimSun\"&9";

/// The Chinese words for bold and italic: the host's, and the file's.
constexpr std::pair<WStrView, WStrView> kStyleWords[] = {{u"粗体", u"加粗"}, {u"斜体", u"倾斜"}};

WStrView AsItIs(WStrView section) { return section; }

// The code ends in a size, so a digit after it means another size: &"SimSun"&9Page becomes Page,
// but &"SimSun"&90 is size 90 and stays whole.
WStrView WithoutDefaultFont(WStrView section) {
  if (!StartsWithNoCase(section, kDefaultFontCode)) return section;
  const auto rest = section.substr(kDefaultFontCode.size());
  const bool sizeGoesOn = !rest.empty() && rest.front() >= u'0' && rest.front() <= u'9';
  return sizeGoesOn ? section : rest;
}

WStr CopyHostTextNormalizingBreaks(WStrView section) { return ReplaceAll(section, u"\r", u"\n"); }

WStr TranslateStyleWords(WStr fontCode) {
  for (const auto& [host, file] : kStyleWords) fontCode = ReplaceAll(fontCode, host, file);
  return fontCode;
}

/// A font code is `&"name,style"`.
WStr FixHeaderFooterFontCodes(WStrView text) {
  constexpr size_t kCodeSize = 2;
  WStr fixed;
  while (!text.empty()) {
    // Taking && as one piece keeps its second mark from opening a code.
    const bool isCode = text.front() == kCodeMark && text.size() >= kCodeSize;
    auto piece = text.substr(0, isCode ? kCodeSize : 1);
    if (isCode && piece.back() == kFontQuote) {
      // The piece stops before the closing quote, which the next turn copies as it is; without one
      // it runs to the end.
      piece = text.substr(0, text.find(kFontQuote, kCodeSize));
      fixed += TranslateStyleWords(WStr(piece));
    } else {
      fixed += piece;
    }
    text.remove_prefix(piece.size());
  }
  return fixed;
}

WStr JoinSections(const HeaderFooterSectionTexts& sections, WStrView (*prepare)(WStrView)) {
  const std::pair<WStrView, WStrView> codedSections[] = {
      {u"&L", sections.left}, {u"&C", sections.centre}, {u"&R", sections.right}};
  WStr text;
  for (const auto& [code, section] : codedSections) {
    if (section.empty()) continue;
    text.append(code).append(
        FixHeaderFooterFontCodes(CopyHostTextNormalizingBreaks(prepare(section))));
  }
  return text;
}

}  // namespace

WStr BuildHeaderFooterText(const HeaderFooterSectionTexts& sections) {
  return JoinSections(sections, AsItIs);
}

WStr BuildHeaderFooterTextStrippingDefaultFont(const HeaderFooterSectionTexts& sections) {
  return JoinSections(sections, WithoutDefaultFont);
}

}  // namespace xlsb
