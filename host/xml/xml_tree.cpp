#include "host/xml/xml_tree.h"

#include <cstring>
#include <unordered_set>

#include "platform/text.h"
#include "sdk/results.h"
#include "sdk/xml_writer.h"

namespace host {
namespace {

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Names are resolved by a search of the ancestors' attributes, which this keeps short.
constexpr std::ptrdiff_t kMaxAttributes = 1024;

// A node takes 64 bytes of memory, and in real markup a dozen or more of text.
constexpr size_t kHarmlessNodeCount = 100'000;
constexpr size_t kFewestBytesPerNode = 8;

/// Told from the start tags and the attributes in the text, before the tree takes its memory.
bool HasTooManyNodes(std::string_view xml) {
  size_t nodes = 0;
  for (size_t i = 1; i < xml.size(); ++i) {
    nodes += xml[i] == '=' || (xml[i - 1] == '<' && xml[i] != '/');
  }
  return nodes > kHarmlessNodeCount + xml.size() / kFewestBytesPerNode;
}

// Every copy of an element repeats what its ancestors declare, which is a few lines in real markup.
constexpr size_t kMaxInheritedSize = 8192;
constexpr size_t kAttributeNodeSize = 40;

size_t SizeOf(pugi::xml_attribute attribute) {
  return kAttributeNodeSize + std::strlen(attribute.name()) + std::strlen(attribute.value());
}

class LimitCheck final : public pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    return depth() < kMaxXmlDepth &&
           std::distance(node.attributes_begin(), node.attributes_end()) <= kMaxAttributes;
  }
};

struct StringSink final : pugi::xml_writer {
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }

  std::string text;
};

/// The prefix that an attribute of this name declares, when it is a declaration.
std::optional<std::string_view> DeclaredPrefix(std::string_view name) {
  constexpr std::string_view kPrefixed = "xmlns:";
  if (name == "xmlns") return std::string_view();
  if (name.starts_with(kPrefixed)) return name.substr(kPrefixed.size());
  return std::nullopt;
}

}  // namespace

pugi::xml_document ParseXml(ByteView bytes, XmlDetail detail) {
  if (HasTooManyNodes(AsChars(bytes))) Throw(kLimitExceeded);
  const auto extras = detail == XmlDetail::Verbatim
                          ? pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi
                          : pugi::parse_ws_pcdata_single;
  pugi::xml_document document;
  const auto result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | extras);
  if (result.status == pugi::status_out_of_memory) Throw(E_OUTOFMEMORY);
  if (!result) Throw(kDamagedPart);
  if (LimitCheck check; !document.traverse(check)) Throw(kLimitExceeded);
  return document;
}

std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix) {
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  for (; node; node = node.parent()) {
    for (const auto attribute : node.attributes()) {
      if (DeclaredPrefix(attribute.name()) == prefix) return attribute.value();
    }
  }
  return {};
}

XmlName NameOf(pugi::xml_node owner, pugi::xml_attribute attribute) {
  const std::string_view name = attribute.name();
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  const auto prefix = name.substr(0, colon);
  if (prefix == "xmlns") return {"http://www.w3.org/2000/xmlns/", name.substr(colon + 1)};
  return {NamespaceOf(owner, prefix), name.substr(colon + 1)};
}

pugi::xml_attribute FindAttribute(pugi::xml_node node, XmlName name) {
  for (const auto attribute : node.attributes()) {
    if (std::string_view(attribute.name()).ends_with(name.local) &&
        NameOf(node, attribute) == name) {
      return attribute;
    }
  }
  return {};
}

std::string ToXmlText(WStrView text) {
  auto utf8 = ToUtf8(text);
  std::erase_if(utf8, [](u8 c) { return c < ' ' && c != '\t' && c != '\n' && c != '\r'; });
  return utf8;
}

void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
  auto attribute = node.attribute(name);
  (attribute ? attribute : node.append_attribute(name)).set_value(std::string(value).c_str());
}

void SetAttribute(pugi::xml_node node, const char* name, WStrView value) {
  SetAttribute(node, name, ToXmlText(value));
}

void SetAttribute(pugi::xml_node node, const char* name, i64 value) {
  SetAttribute(node, name, std::to_string(value));
}

pugi::xml_node AppendCopy(pugi::xml_node parent, pugi::xml_node source) {
  auto copy = parent.append_copy(source);
  std::unordered_set<std::string_view> seen;
  size_t inheritedSize = 0;
  for (auto scope = source; scope; scope = scope.parent()) {
    for (const auto attribute : scope.attributes()) {
      const auto prefix = DeclaredPrefix(attribute.name());
      if (prefix && seen.insert(*prefix).second &&
          NamespaceOf(copy, *prefix) != attribute.value()) {
        inheritedSize += SizeOf(copy.append_copy(attribute));
        if (inheritedSize > kMaxInheritedSize) Throw(kLimitExceeded);
      }
    }
  }
  return copy;
}

std::string ToMarkup(pugi::xml_node node) {
  StringSink sink;
  node.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
  // A carriage return in the tree came from a character reference. Written as it is, the next
  // reader would take it for a line feed.
  std::string markup;
  markup.reserve(sink.text.size());
  for (const char c : sink.text) {
    if (c == '\r') {
      markup += "&#13;";
    } else {
      markup += c;
    }
  }
  return markup;
}

void WriteMarkup(IXmlWriter& writer, pugi::xml_node node) { writer.WriteRawBytes(ToMarkup(node)); }

Bytes ToXmlPart(pugi::xml_node root) {
  const auto text = std::string(kDeclaration).append(ToMarkup(root));
  return {text.begin(), text.end()};
}

}  // namespace host
