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

/// The code units of a text in any of the encodings that the parser detects. Units above ASCII
/// read as a letter, and the zeros of a wide unit are passed over, which leaves the markup's
/// punctuation where it is.
class MarkupUnits {
 public:
  explicit MarkupUnits(ByteView bytes) : bytes_(bytes) {
    constexpr u8 kBigEndianMark = 0xFE;
    constexpr u8 kLittleEndianMark = 0xFF;
    if (bytes.size() < 2) return;
    if (bytes[0] == 0 || (bytes[0] == kBigEndianMark && bytes[1] == kLittleEndianMark)) {
      width_ = 2;
    } else if (bytes[1] == 0 || (bytes[0] == kLittleEndianMark && bytes[1] == kBigEndianMark)) {
      width_ = 2;
      littleEndian_ = true;
    }
  }

  static constexpr u32 kFirstBeyondAscii = 0x80;

  bool AtEnd() const { return next_ + width_ > bytes_.size(); }

  /// 0 at the end.
  char Next() {
    while (!AtEnd()) {
      const u32 first = bytes_[next_];
      const u32 unit = width_ == 1     ? first
                       : littleEndian_ ? first | u32{bytes_[next_ + 1]} << 8
                                       : first << 8 | bytes_[next_ + 1];
      next_ += width_;
      if (unit != 0) return unit < kFirstBeyondAscii ? static_cast<char>(unit) : 'x';
    }
    return 0;
  }

 private:
  ByteView bytes_;
  size_t next_ = 0;
  size_t width_ = 1;
  bool littleEndian_ = false;
};

/// Told from the tags in the text, so that no parser ever holds a tree that is too deep.
class NestingScan {
 public:
  explicit NestingScan(ByteView bytes) : units_(bytes) {}

  bool IsTooDeep() {
    int depth = 0;
    for (char c = units_.Next(); c != 0; c = units_.Next()) {
      if (c != '<') continue;
      depth += Tag();
      if (depth > kMaxXmlDepth) return true;
    }
    return false;
  }

 private:
  /// After a '<': how the tag changes the depth.
  int Tag() {
    const char first = units_.Next();
    if (first == '/') return SkipPast(">"), -1;
    if (first == '?') return SkipPast("?>"), 0;
    if (first == '!') return Declaration(), 0;
    // A start tag, which may close itself. Its quoted values may hold any character.
    char last = first;
    for (char c = first; c != 0 && c != '>'; c = units_.Next()) {
      if (c == '"' || c == '\'') SkipPast(std::string_view(&c, 1));
      last = c;
    }
    return last == '/' ? 0 : 1;
  }

  /// A comment, a CDATA section or a document type, whose brackets may nest.
  void Declaration() {
    const char first = units_.Next();
    if (first == '-') return SkipPast("-->");
    if (first == '[') return SkipPast("]]>");
    int brackets = 0;
    for (char c = first; c != 0 && (c != '>' || brackets > 0); c = units_.Next()) {
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
    }
  }

  void SkipPast(std::string_view end) {
    size_t matched = 0;
    while (matched < end.size()) {
      const char c = units_.Next();
      if (c == 0) return;
      matched = c == end[matched] ? matched + 1 : c == end[0] ? 1 : 0;
    }
  }

  MarkupUnits units_;
};

/// The depth once more, for markup that the scan of tags may have misread, such as a document
/// type with brackets in quotes.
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

/// The parser also takes markup with several elements, or text, beside the root. A document type
/// is refused as well: its entities would reach whatever reads a saved part next.
bool IsOneDocument(const pugi::xml_document& document) {
  int elements = 0;
  for (const auto node : document.children()) {
    switch (node.type()) {
      case pugi::node_element: ++elements; break;
      case pugi::node_comment:
      case pugi::node_pi:
      case pugi::node_declaration: break;
      case pugi::node_pcdata:
        if (std::string_view(node.value()).find_first_not_of(" \t\r\n") != std::string_view::npos) {
          return false;
        }
        break;
      default: return false;
    }
  }
  return elements == 1;
}

}  // namespace

pugi::xml_document ParseXml(ByteView bytes, XmlDetail detail) {
  if (HasTooManyNodes(AsChars(bytes)) || NestingScan(bytes).IsTooDeep()) Throw(kLimitExceeded);
  const auto extras = detail == XmlDetail::Verbatim
                          ? pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi
                          : pugi::parse_ws_pcdata_single;
  pugi::xml_document document;
  const auto result = document.load_buffer(
      bytes.data(), bytes.size(),
      pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment | extras);
  if (result.status == pugi::status_out_of_memory) Throw(E_OUTOFMEMORY);
  if (!result || !IsOneDocument(document)) Throw(kDamagedPart);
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
