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

bool IsPlainText(string_view text) {
  return std::ranges::none_of(text, [](u8 c) { return c == '\0' || c == '&' || c > '~'; });
}

/// Each text is judged alone, since a part in UTF-8 may have one title or font name that is not. A
/// null character would end the text early.
std::string RepairText(string_view text) {
  auto decoded = IsUtf8(text) ? FromUtf8(text) : FromCodePage(text, kWesternCodePage);
  std::erase(decoded, u'\0');
  return ToUtf8(ReplaceAll(ReplaceAll(decoded, u"&nbsp;", u"&#160;"), u"&#0;", u""));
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
    const bool beforeSlash =
        end != string_view::npos && end > 0 && rest_.substr(end - 1, 2) == "/>";
    return Take(beforeSlash ? end - 1 : end);
  }

  /// Also closes what was left open inside it. An end tag without a start is dropped.
  void CloseElement(string_view name) {
    const auto match = std::find(open_.rbegin(), open_.rend(), name);
    if (match == open_.rend()) return;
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
  if (markup.starts_with(kByteOrderMark)) markup.remove_prefix(kByteOrderMark.size());
  const auto decoded = FromDeclaredEncoding(markup);
  return decoded ? MarkupRepair(ToUtf8(*decoded)).Run() : MarkupRepair(markup).Run();
}

}  // namespace host
