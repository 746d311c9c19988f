#include "host/vml/markup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/vml/repair.h"
#include "platform/mapping.h"
#include "platform/text.h"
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

template <class Valued>
void DropInvalidCharacters(Valued valued) {
  const string_view value = valued.value();
  if (std::ranges::any_of(value, [](u8 c) { return c < ' ' || c > '~'; })) {
    valued.set_value(ToXmlText(FromUtf8(value)).c_str());
  }
}

class CharacterWalker final : public pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    DropInvalidCharacters(node);
    for (const auto attribute : node.attributes()) DropInvalidCharacters(attribute);
    return true;
  }
};

bool IsSpace(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata &&
         string_view(node.value()).find_first_not_of(" \t\r\n") == string_view::npos;
}

bool IsInTextBox(pugi::xml_node node) {
  for (; node; node = node.parent()) {
    if (ElementOf(node).LocalName() == "textbox") return true;
  }
  return false;
}

/// White space is markup, except where it is all that an element holds and where it stands
/// between two runs of a text box, as a space.
class SpaceWalker final : public pugi::xml_tree_walker {
 public:
  std::vector<pugi::xml_node> dropped;

 private:
  bool for_each(pugi::xml_node& node) override {
    const auto type = node.type();
    if (type == pugi::node_comment || type == pugi::node_pi) {
      dropped.push_back(node);
    } else if (IsSpace(node) && (node.previous_sibling() || node.next_sibling())) {
      const bool betweenRuns = node.previous_sibling() && node.next_sibling() &&
                               ElementOf(node.parent()).LocalName() != "textbox" &&
                               IsInTextBox(node);
      if (!betweenRuns) dropped.push_back(node);
    }
    return true;
  }
};

/// Text in UTF-16 or UTF-32 comes from a proper XML writer, and needs no repair.
bool IsWideText(ByteView bytes) {
  constexpr size_t kMarkAndFirstCharacter = 4;
  return AsChars(bytes).substr(0, kMarkAndFirstCharacter).find('\0') != string_view::npos;
}

/// Whether `xml` holds a declaration other than a comment or a section of character data, such as
/// a document type, which DropSpaceBetweenTags does not read.
bool HasOtherDeclarations(string_view xml) {
  for (auto at = xml.find("<!"); at != string_view::npos; at = xml.find("<!", at + 2)) {
    const auto rest = xml.substr(at);
    if (!rest.starts_with("<!--") && !rest.starts_with("<![CDATA[")) return true;
  }
  return false;
}

/// Drops, in place, the white space between tags that the tree would hold only for SpaceWalker to
/// drop: that which stands beside other markup in an element outside any text box. A part written
/// with its lines indented has more of it than of elements. What lies in a text box, or alone in
/// an element, or beside the root, stays for the walker to judge; so does markup that this does not
/// read to its end, which the parser then refuses.
void DropSpaceBetweenTags(std::string& xml) {
  if (HasOtherDeclarations(xml)) return;
  // For each element that is open: whether it is a text box or lies in one.
  std::vector<bool> inTextBox;
  bool afterStartTag = false;
  size_t kept = 0;
  const auto keep = [&](size_t from, size_t to) {
    std::memmove(xml.data() + kept, xml.data() + from, to - from);
    kept += to - from;
  };
  size_t at = 0;
  while (at < xml.size()) {
    const string_view rest(xml.data() + at, xml.size() - at);
    if (rest[0] != '<') {
      const auto next = std::min(xml.find('<', at), xml.size());
      const auto text = rest.substr(0, next - at);
      const bool alone = afterStartTag && string_view(xml).substr(next).starts_with("</");
      if (text.find_first_not_of(" \t\r\n") != string_view::npos || inTextBox.empty() ||
          inTextBox.back() || alone) {
        keep(at, next);
      }
      at = next;
      continue;
    }
    size_t end = string_view::npos;
    afterStartTag = false;
    if (rest.starts_with("<!--")) {
      end = xml.find("-->", at);
      if (end != string_view::npos) end += 3;
    } else if (rest.starts_with("<![CDATA[")) {
      end = xml.find("]]>", at);
      if (end != string_view::npos) end += 3;
    } else if (rest.starts_with("<?")) {
      end = xml.find("?>", at);
      if (end != string_view::npos) end += 2;
    } else if (rest.starts_with("</")) {
      end = xml.find('>', at);
      if (end != string_view::npos) ++end;
      if (!inTextBox.empty()) inTextBox.pop_back();
    } else {
      char quote = 0;
      for (size_t i = at + 1; i < xml.size() && end == string_view::npos; ++i) {
        if (quote != 0) {
          quote = xml[i] == quote ? 0 : quote;
        } else if (xml[i] == '"' || xml[i] == '\'') {
          quote = xml[i];
        } else if (xml[i] == '>') {
          end = i + 1;
        }
      }
      if (end != string_view::npos && xml[end - 2] != '/') {
        const auto name = rest.substr(1, rest.find_first_of(" \t\r\n/>") - 1);
        const auto local = name.substr(name.find(':') + 1);
        inTextBox.push_back((!inTextBox.empty() && inTextBox.back()) || local == "textbox");
        afterStartTag = true;
      }
    }
    if (end == string_view::npos) {
      keep(at, xml.size());
      break;
    }
    keep(at, end);
    at = end;
  }
  xml.resize(kept);
}

}  // namespace

pugi::xml_document ParseVml(Bytes bytes) {
  const auto parse = [&] {
    if (IsWideText(bytes)) return ParseXml(std::move(bytes), XmlDetail::Verbatim);
    auto repaired = RepairVml(AsChars(bytes));
    Bytes().swap(bytes);
    DropSpaceBetweenTags(repaired);
    return ParseXml(std::move(repaired), XmlDetail::Verbatim);
  };
  auto document = parse();
  SpaceWalker spaces;
  document.traverse(spaces);
  for (const auto node : spaces.dropped) node.parent().remove_child(node);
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

std::string ToVmlPart(pugi::xml_node root) {
  CharacterWalker walker;
  root.traverse(walker);
  return ToMarkup(root);
}

std::string ToVmlMarkup(pugi::xml_node node) {
  DropInvalidCharacters(node);
  for (const auto attribute : node.attributes()) DropInvalidCharacters(attribute);
  return ToVmlPart(node);
}

WStr TextOf(pugi::xml_node node, const char* attribute) {
  return FromUtf8(node.attribute(attribute).value());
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
