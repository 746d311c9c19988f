/*
 * Makes well-formed UTF-8 XML out of loosely written VML in one pass from left to right. RepairVml
 * picks the encoding of the whole part and hands the markup to MarkupRepair. That class eats the
 * input from the front of rest_, appends to out_, and keeps the names of open elements in open_ to
 * match end tags against. Its views point into the markup, which must outlive the run.
 */
#include "host/vml/repair.h"

#include <algorithm>

#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace host {
namespace {

using std::string_view;

constexpr u32 kWesternCodePage = 1252;
constexpr string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr string_view kSpace = " \t\r\n";

/// Empty for a part that declares none.
string_view DeclaredEncoding(string_view markup) {
  constexpr string_view kQuotes = "\"'";
  if (!markup.starts_with("<?xml")) return {};
  const auto declaration = markup.substr(0, markup.find('>'));
  // Without the word "encoding" the inner search gives npos, and a search from there finds
  // nothing, so the quoted version is not taken for an encoding.
  const auto quote = declaration.find_first_of(kQuotes, declaration.find("encoding"));
  if (quote == string_view::npos) return {};
  const auto rest = declaration.substr(quote + 1);
  return rest.substr(0, rest.find_first_of(kQuotes));
}

/// None for a part that is UTF-8, whatever it declares, or that names no other known encoding.
std::optional<WStr> FromDeclaredEncoding(string_view markup) {
  const auto name = DeclaredEncoding(markup);
  if (name.empty() || StartsWithNoCase(FromUtf8(name), u"utf") || IsUtf8(markup)) {
    return std::nullopt;
  }
  return FromEncoding(markup, name);
}

// Text that passes is copied as it is. The parameter is unsigned so that a byte from 0x80 up
// compares above '~' rather than as a negative number.
bool IsPlainText(string_view text) {
  return std::ranges::none_of(text, [](u8 c) {
    return (c < ' ' && c != '\t' && c != '\r' && c != '\n') || c == '&' || c == '<' || c > '~';
  });
}

bool IsXmlCharacter(u32 c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// Without the references to characters that XML cannot hold, which no reader takes.
WStr WithoutInvalidReferences(WStrView text) {
  WStr kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto end = text.find(u';', at);
    if (text.substr(at).starts_with(u"&#") && end != WStrView::npos) {
      const bool hex = at + 2 < text.size() && (text[at + 2] == u'x' || text[at + 2] == u'X');
      // For "&#x1F;" the digits are "1F", thus 31, which XML cannot hold, so the whole reference
      // goes. For "&#65;" the value is 65, and the reference is copied unit by unit.
      const auto digits = text.substr(at + 2 + hex, end - at - 2 - hex);
      u32 value = 0;
      bool number = !digits.empty() && digits.size() <= 8;
      for (const char16_t c : digits) {
        const int digit = c >= u'0' && c <= u'9'          ? c - u'0'
                          : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                          : -1;
        number &= digit >= 0;
        value = value * (hex ? 16 : 10) + static_cast<u32>(std::max(digit, 0));
      }
      if (number && !IsXmlCharacter(value)) {
        at = end + 1;
        continue;
      }
    }
    kept += text[at++];
  }
  return kept;
}

/// Each text is judged alone, since a part in UTF-8 may have one title or font name that is not. A
/// control character, or a reference to one, would make the saved part one that no reader takes.
std::string RepairText(string_view text) {
  // A lone byte 0xE9 is not valid UTF-8, so its text is read in the Western code page, where it is
  // "é".
  const auto decoded = IsUtf8(text) ? FromUtf8(text) : FromCodePage(text, kWesternCodePage);
  auto repaired = WithoutInvalidReferences(ReplaceAll(decoded, u"&nbsp;", u"&#160;"));
  std::erase_if(repaired, [](char16_t c) { return c == 0xFFFE || c == 0xFFFF; });
  // Only a value gets here with a '<' in it, which a value cannot hold.
  return ToXmlText(ReplaceAll(repaired, u"<", u"&lt;"));
}

/// Rewrites markup so that it is well-formed.
class MarkupRepair {
 public:
  explicit MarkupRepair(string_view markup) : rest_(markup) { out_.reserve(markup.size()); }

  std::string Run() && {
    while (!rest_.empty()) {
      if (rest_.front() == '<') {
        RepairTag();
      } else {
        AppendText(TakeUntil("<"));
      }
    }
    return std::move(out_);
  }

 private:
  // A count past the end, npos included, takes all that is left; TakeUntil and SkipSpace rely on
  // this when their search finds nothing.
  string_view Take(size_t count) {
    const auto taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  string_view TakeUntil(string_view anyOf) { return Take(rest_.find_first_of(anyOf)); }
  void SkipSpace() { Take(rest_.find_first_not_of(kSpace)); }

  string_view TakeThrough(string_view end) {
    const auto position = rest_.find(end);
    if (position == string_view::npos) Throw(kDamagedPart);
    return Take(position + end.size());
  }

  bool Skip(string_view start) { return rest_.starts_with(start) && !Take(start.size()).empty(); }

  void AppendText(string_view text) {
    if (IsPlainText(text)) {
      out_ += text;
    } else {
      out_ += RepairText(text);
    }
  }

  void RepairTag() {
    // The order of the tests matters: CDATA and comments also begin with "<!", and a '>' inside
    // them would end them early in the branch for declarations.
    if (rest_.starts_with("<![CDATA[")) {
      out_ += TakeThrough("]]>");
    } else if (Skip("<!--")) {
      TakeThrough("-->");
    } else if (Skip("<?") || Skip("<!")) {
      TakeThrough(">");
    } else if (Skip("</")) {
      CloseElement(TakeUntil(" \t\r\n>"));
      TakeThrough(">");
    } else {
      Take(1);
      OpenElement(TakeUntil(" \t\r\n/>"));
    }
  }

  void OpenElement(string_view name) {
    out_.append("<").append(name);
    for (SkipSpace(); !rest_.empty() && rest_.front() != '/' && rest_.front() != '>'; SkipSpace()) {
      RepairAttribute();
    }
    // A "br" never enters open_, so what follows does not end up inside it, and a later "</br>" is
    // dropped. Input that ends within the tag throws here.
    if (TakeThrough(">").starts_with('/') || name == "br" || name == "BR") {
      out_ += "/>";
      return;
    }
    if (std::ssize(open_) > kMaxXmlDepth) Throw(kLimitExceeded);
    open_.push_back(name);
    out_ += '>';
  }

  void RepairAttribute() {
    out_.append(" ").append(TakeUntil(" \t\r\n=/>")).append("=");
    SkipSpace();
    const bool hasValue = Skip("=");
    SkipSpace();
    if (hasValue && (rest_.starts_with('"') || rest_.starts_with('\''))) {
      const auto quote = Take(1);
      out_ += quote;
      AppendText(TakeThrough(quote));
    } else {
      out_.append("\"").append(hasValue ? TakeBareValue() : "").append("\"");
    }
  }

  string_view TakeBareValue() {
    const auto end = rest_.find_first_of(" \t\r\n>");
    // A slash right before the '>' belongs to the tag, not the value: "5/>" gives "5", while
    // "a/b>" gives "a/b".
    const bool beforeSlash =
        end != string_view::npos && end > 0 && rest_.substr(end - 1, 2) == "/>";
    return Take(beforeSlash ? end - 1 : end);
  }

  /// Also closes what was left open inside it. An end tag without a start is dropped.
  void CloseElement(string_view name) {
    // The innermost element of that name is matched. With "b" and then "i" open, "</b>" writes
    // "</i></b>", and a later "</i>" finds no start.
    const auto match = std::find(open_.rbegin(), open_.rend(), name);
    if (match == open_.rend()) return;
    // The count is fixed before the loop, since popping from open_ invalidates the iterator in
    // `match`.
    for (auto count = match - open_.rbegin() + 1; count > 0; --count) {
      out_.append("</").append(open_.back()).append(">");
      open_.pop_back();
    }
  }

  string_view rest_;
  std::string out_;
  std::vector<string_view> open_;
};

}  // namespace

std::string RepairVml(string_view markup) {
  // The mark has to go first, because DeclaredEncoding expects the declaration at the very start.
  if (markup.starts_with(kByteOrderMark)) markup.remove_prefix(kByteOrderMark.size());
  const auto decoded = FromDeclaredEncoding(markup);
  // The decoded string is a temporary that lives until the full expression ends, so the views into
  // it hold until Run has returned its own string.
  return decoded ? MarkupRepair(ToUtf8(*decoded)).Run() : MarkupRepair(markup).Run();
}

}  // namespace host
