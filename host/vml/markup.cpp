#include "host/vml/markup.h"

#include <algorithm>

#include "host/xml/xml_tree.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/results.h"
#include "sdk/xml_namespaces.h"

namespace host {
namespace {

using std::string_view;

constexpr auto kPrefixes = MakeMapping<string_view, string_view>({
    {"urn:schemas-microsoft-com:vml", "v"},
    {"urn:schemas-microsoft-com:office:office", "o"},
    {"urn:schemas-microsoft-com:office:excel", "x"},
    {xmlns::kRelationships, "r"},
});

constexpr string_view kSpace = " \t\r\n";

/// Rewrites markup so that it is well-formed, as far as its tags are concerned.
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
    constexpr string_view kEntity = "&nbsp;";
    for (size_t at; (at = text.find(kEntity)) != string_view::npos;) {
      out_.append(text.substr(0, at)).append("&#160;");
      text.remove_prefix(at + kEntity.size());
    }
    out_ += text;
  }

  void RepairTag() {
    if (rest_.starts_with("<![CDATA[")) {
      out_ += TakeThrough("]]>");
    } else if (Skip("<!--")) {
      TakeThrough("-->");
    } else if (rest_.starts_with("<?")) {
      out_ += TakeThrough(">");
    } else if (Skip("<!")) {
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

/// Gives an element or an attribute the customary prefix of its namespace.
template <class Named>
void UseCustomaryPrefix(Named named, XmlName name) {
  const auto prefix = kPrefixes.Forward(name.uri);
  if (!prefix) return;
  const auto customary = std::string(*prefix).append(":").append(name.local);
  if (customary != named.name()) named.set_name(customary.c_str());
}

class PrefixWalker final : public pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    for (const auto attribute : node.attributes()) {
      UseCustomaryPrefix(attribute, NameOf(node, attribute));
    }
    UseCustomaryPrefix(node, ElementOf(node).Name());
    return true;
  }
};

/// Text in UTF-16 or UTF-32 comes from a proper XML writer, and needs no repair.
bool IsWideText(ByteView bytes) {
  constexpr size_t kMarkAndFirstCharacter = 4;
  return AsChars(bytes).substr(0, kMarkAndFirstCharacter).find('\0') != string_view::npos;
}

}  // namespace

pugi::xml_document ParseVml(ByteView bytes) {
  auto document =
      IsWideText(bytes) ? ParseXml(bytes) : ParseXml(AsBytes(MarkupRepair(AsChars(bytes)).Run()));
  PrefixWalker walker;
  document.traverse(walker);
  return document;
}

pugi::xml_node AppendVmlRoot(pugi::xml_document& document) {
  auto root = document.append_child("xml");
  for (const auto& [uri, prefix] : kPrefixes.rows) {
    SetAttribute(root, ("xmlns:" + std::string(prefix)).c_str(), FromUtf8(uri));
  }
  return root;
}

std::optional<WStr> TakeAttribute(pugi::xml_node node, const char* name) {
  const auto attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  auto value = FromUtf8(attribute.value());
  node.remove_attribute(attribute);
  return value;
}

std::optional<WStr> TakeChild(pugi::xml_node node, const char* name) {
  const auto child = node.child(name);
  if (!child) return std::nullopt;
  auto text = FromUtf8(child.text().get());
  node.remove_child(child);
  return text;
}

bool ParseVmlBool(WStrView text) {
  text = Trimmed(text);
  return !(EqualsNoCase(text, u"f") || EqualsNoCase(text, u"false") || text == u"0");
}

}  // namespace host
