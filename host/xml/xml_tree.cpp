#include "host/xml/xml_tree.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "sdk/results.h"
#include "sdk/xml_namespaces.h"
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

/// Told from the start tags, the attributes and the texts after a tag, before the tree takes its
/// memory. A text is a node of its own, as large as an element.
bool HasTooManyNodes(std::string_view xml) {
  size_t nodes = 0;
  // After a '>', with nothing since but white space, or the zeros of a text in two bytes.
  bool afterTag = false;
  for (size_t i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    nodes += i > 0 && (c == '=' || (xml[i - 1] == '<' && c != '/'));
    if (c == '>') {
      afterTag = true;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0) {
      nodes += afterTag && c != '<';
      afterTag = false;
    }
  }
  return nodes > kHarmlessNodeCount + xml.size() / kFewestBytesPerNode;
}

// Every copy of an element repeats what its ancestors declare, which is a few lines in real markup.
constexpr size_t kMaxInheritedSize = 8192;
constexpr size_t kAttributeNodeSize = 40;

size_t SizeOf(pugi::xml_attribute attribute) {
  return kAttributeNodeSize + std::strlen(attribute.name()) + std::strlen(attribute.value());
}

/// The encodings that a part may be in, as its first bytes and its declaration tell.
pugi::xml_encoding EncodingOf(ByteView bytes) {
  const auto starts = [&](std::initializer_list<u8> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
  };
  if (starts({0xEF, 0xBB, 0xBF})) return pugi::encoding_utf8;
  if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0x00, 0x00, 0x00, '<'})) {
    return pugi::encoding_utf32_be;
  }
  if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({'<', 0x00, 0x00, 0x00})) {
    return pugi::encoding_utf32_le;
  }
  if (starts({0xFE, 0xFF}) || starts({0x00, '<'})) return pugi::encoding_utf16_be;
  if (starts({0xFF, 0xFE}) || starts({'<', 0x00})) return pugi::encoding_utf16_le;
  return pugi::encoding_utf8;
}

/// The name of the encoding that a declaration in single bytes gives; empty when it gives none.
std::string DeclaredEncoding(ByteView bytes) {
  static const QRegularExpression declaration(
      R"(^(?:\xEF\xBB\xBF)?<\?xml\s[^>]*?encoding\s*=\s*["']([^"'>]*)["'])");
  constexpr size_t kMaxDeclarationLength = 256;
  const auto head = AsChars(bytes.first(std::min(bytes.size(), kMaxDeclarationLength)));
  return declaration.match(QString::fromLatin1(head.data(), std::ssize(head)))
      .captured(1)
      .toStdString();
}

/// Markup in single bytes of an encoding other than UTF-8, which the parser does not read, in
/// UTF-8; none for markup that declares no such encoding, or one unknown here. Throws
/// kDamagedPart for bytes that are no text of the encoding.
std::optional<std::string> FromDeclaredEncoding(ByteView bytes) {
  const auto name = DeclaredEncoding(bytes);
  if (name.empty() || StartsWithNoCase(FromUtf8(name), u"utf")) return std::nullopt;
  auto* codec = QTextCodec::codecForName(name.c_str());
  if (!codec) return std::nullopt;
  // Qt counts the bytes of a text in an int.
  if (bytes.size() > std::numeric_limits<int>::max() / sizeof(char32_t)) Throw(kLimitExceeded);
  QTextCodec::ConverterState state;
  const auto text = codec->toUnicode(AsChars(bytes).data(), static_cast<int>(bytes.size()), &state);
  if (state.invalidChars > 0) Throw(kDamagedPart);
  return text.toStdString();
}

/// The declaration of markup in two or four bytes a character, read as single bytes.
std::string WideDeclaredEncoding(ByteView bytes) {
  constexpr size_t kMaxDeclarationBytes = 1024;
  Bytes narrow;
  for (const u8 byte : bytes.first(std::min(bytes.size(), kMaxDeclarationBytes))) {
    if (byte != 0 && byte < 0x80) narrow.push_back(byte);
  }
  return DeclaredEncoding(narrow);
}

bool IsCalled(const std::string& name, std::initializer_list<std::u16string_view> names) {
  return std::ranges::any_of(names, [&](auto one) { return EqualsNoCase(FromUtf8(name), one); });
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsXmlCharacter(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The characters of a text in its encoding. A sequence that the encoding does not allow, or a
/// character that XML cannot hold, ends the text as damaged.
class MarkupCharacters {
 public:
  MarkupCharacters(ByteView bytes, pugi::xml_encoding encoding)
      : bytes_(bytes), encoding_(encoding) {
    next_ = ByteOrderMarkOf(bytes, encoding);
  }

  bool Damaged() const { return damaged_; }

  /// Makes `c`, which Next gave last, the next again.
  void Unread(char c) { pending_ = c; }

  /// The character as ASCII, and any beyond as a letter, which leaves the markup's punctuation
  /// where it is; 0 at the end.
  char Next() {
    if (pending_) return std::exchange(pending_, 0);
    if (damaged_ || next_ >= bytes_.size()) return 0;
    const auto character = Decode();
    if (!character || (*character != 0 && !IsXmlCharacter(*character))) return EndDamaged();
    // Some writers pad a part with zeros, which a parser reads as its end.
    if (*character == 0) {
      return std::all_of(bytes_.begin() + next_, bytes_.end(), [](u8 b) { return b == 0; })
                 ? 0
                 : EndDamaged();
    }
    return *character < kFirstBeyondAscii ? static_cast<char>(*character) : 'x';
  }

 private:
  static constexpr char32_t kFirstBeyondAscii = 0x80;

  /// Its size in bytes, as EncodingOf found it.
  static size_t ByteOrderMarkOf(ByteView bytes, pugi::xml_encoding encoding) {
    const auto starts = [&](std::initializer_list<u8> mark) {
      return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    switch (encoding) {
      case pugi::encoding_utf8: return starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
      case pugi::encoding_utf16_be: return starts({0xFE, 0xFF}) ? 2 : 0;
      case pugi::encoding_utf16_le: return starts({0xFF, 0xFE}) ? 2 : 0;
      case pugi::encoding_utf32_be: return starts({0x00, 0x00, 0xFE, 0xFF}) ? 4 : 0;
      case pugi::encoding_utf32_le: return starts({0xFF, 0xFE, 0x00, 0x00}) ? 4 : 0;
      default: return 0;
    }
  }

  char EndDamaged() {
    damaged_ = true;
    return 0;
  }

  std::optional<u32> Unit(size_t width, bool bigEndian) {
    if (bytes_.size() - next_ < width) return std::nullopt;
    u32 unit = 0;
    for (size_t i = 0; i < width; ++i) {
      const u32 byte = bytes_[next_ + (bigEndian ? i : width - 1 - i)];
      unit = unit << 8 | byte;
    }
    next_ += width;
    return unit;
  }

  std::optional<char32_t> Decode() {
    switch (encoding_) {
      case pugi::encoding_utf16_be:
      case pugi::encoding_utf16_le: return DecodeUtf16(encoding_ == pugi::encoding_utf16_be);
      case pugi::encoding_utf32_be:
      case pugi::encoding_utf32_le: return Unit(4, encoding_ == pugi::encoding_utf32_be);
      default: return DecodeUtf8();
    }
  }

  std::optional<char32_t> DecodeUtf16(bool bigEndian) {
    constexpr u32 kFirstLead = 0xD800, kFirstTrail = 0xDC00, kPastTrail = 0xE000;
    const auto lead = Unit(2, bigEndian);
    if (!lead || *lead < kFirstLead || *lead >= kPastTrail) return lead;
    if (*lead >= kFirstTrail) return std::nullopt;
    const auto trail = Unit(2, bigEndian);
    if (!trail || *trail < kFirstTrail || *trail >= kPastTrail) return std::nullopt;
    return 0x10000 + ((*lead - kFirstLead) << 10) + (*trail - kFirstTrail);
  }

  /// Only the shortest form of each character, and none of the halves of UTF-16.
  std::optional<char32_t> DecodeUtf8() {
    const u8 first = bytes_[next_++];
    if (first < kFirstBeyondAscii) return first;
    const size_t followers = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    if (followers == 0 || first >= 0xF5 || bytes_.size() - next_ < followers) return std::nullopt;
    char32_t c = first & (0x3F >> followers);
    for (size_t i = 0; i < followers; ++i) {
      const u8 byte = bytes_[next_++];
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (byte & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[followers] || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    return c;
  }

  ByteView bytes_;
  pugi::xml_encoding encoding_;
  size_t next_ = 0;
  char pending_ = 0;
  bool damaged_ = false;
};

/// Told from the text, so that no parser ever holds a tree that is too deep, and no tree holds
/// what its parser lets pass but a saved part could not: characters that are not in the part's
/// encoding, and a '<' in an attribute's value.
class MarkupScan {
 public:
  MarkupScan(ByteView bytes, pugi::xml_encoding encoding) : characters_(bytes, encoding) {}

  /// kLimitExceeded, kDamagedPart or S_OK.
  HRESULT Check() {
    int depth = 0;
    bool atStart = true;
    for (char c = characters_.Next(); c != 0; c = characters_.Next()) {
      if (c == '&') Reference();
      if (c != '<') {
        atStart = false;
        continue;
      }
      depth += Tag(std::exchange(atStart, false));
      if (depth > kMaxXmlDepth || attributes_ > kMaxAttributes) return kLimitExceeded;
    }
    return characters_.Damaged() || malformed_ ? kDamagedPart : S_OK;
  }

 private:
  /// After a '<': how the tag changes the depth.
  int Tag(bool atStart) {
    const char first = characters_.Next();
    if (first == '/') return SkipPast(">"), -1;
    if (first == '?') return Instruction(atStart), 0;
    if (first == '!') return Declaration(), 0;
    // A start tag, which may close itself. The stream parser compares each of its attributes with
    // all the others before anything can count them.
    char last = first;
    attributes_ = 0;
    for (char c = first; c != 0 && c != '>'; c = characters_.Next()) {
      if (c == '"' || c == '\'') Value(c);
      attributes_ += c == '=';
      last = c;
    }
    return last == '/' ? 0 : 1;
  }

  /// After a '<?'. The parser takes an instruction named `xml` anywhere and with anything in it,
  /// but it is the declaration, which comes first and gives the version, and then perhaps the
  /// encoding and whether the markup stands alone; no other instruction has the name in any case.
  void Instruction(bool atStart) {
    constexpr std::string_view kDeclarationName = "xml";
    std::string target;
    char c = characters_.Next();
    for (; c != 0 && c != '?' && !IsXmlSpace(c); c = characters_.Next()) {
      if (target.size() <= kDeclarationName.size()) target += c;
    }
    const bool reserved = std::ranges::equal(target, kDeclarationName, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (!reserved || target != kDeclarationName || !atStart) {
      malformed_ |= reserved;
      characters_.Unread(c);
      return SkipPast("?>");
    }
    static const QRegularExpression sound(
        R"re(^\s+version\s*=\s*("1\.[0-9]+"|'1\.[0-9]+'))re"
        R"re((\s+encoding\s*=\s*("[A-Za-z][\w.-]*"|'[A-Za-z][\w.-]*'))?)re"
        R"re((\s+standalone\s*=\s*("(yes|no)"|'(yes|no)'))?\s*\?>$)re");
    constexpr size_t kLongestDeclaration = 256;
    std::string rest(1, c);
    while (c != 0 && !rest.ends_with("?>") && rest.size() < kLongestDeclaration) {
      rest += c = characters_.Next();
    }
    malformed_ |= !sound.match(QString::fromLatin1(rest.data(), std::ssize(rest))).hasMatch();
  }

  /// After its opening quote. A value may hold any character but '<'.
  void Value(char quote) {
    for (char c = characters_.Next(); c != 0 && c != quote; c = characters_.Next()) {
      malformed_ |= c == '<';
      if (c == '&') Reference();
    }
  }

  /// After a '&'. The parser takes a reference to any number, which a saved part could not hold,
  /// and leaves one to an entity that no document type declares as text, which a reader of the
  /// part as it is stored refuses.
  void Reference() {
    constexpr char32_t kPastAnyCharacter = 0x110000;
    char c = characters_.Next();
    if (c != '#') return EntityReference(c);
    c = characters_.Next();
    const bool hex = c == 'x';
    if (hex) c = characters_.Next();
    char32_t value = 0;
    size_t digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(c)) && (hex || std::isdigit(c));
         c = characters_.Next(), ++digits) {
      const auto digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
      value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, kPastAnyCharacter);
    }
    malformed_ |= c == ';' && digits > 0 && !IsXmlCharacter(value);
    if (c != ';') characters_.Unread(c);
  }

  /// After a '&' and the first character of a name. A '&' that begins no name is the parser's
  /// to refuse.
  void EntityReference(char c) {
    static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "apos", "quot"};
    constexpr size_t kLongestPredefined = 4;
    const auto inName = [](char n) {
      return std::isalnum(static_cast<unsigned char>(n)) || n == '_' || n == ':' || n == '-' ||
             n == '.';
    };
    std::string name;
    for (; c != 0 && inName(c); c = characters_.Next()) {
      if (name.size() <= kLongestPredefined) name += c;
    }
    if (c == ';' && !name.empty() &&
        std::ranges::find(kPredefined, name) == std::end(kPredefined)) {
      malformed_ = true;
    }
    if (c != ';') characters_.Unread(c);
  }

  /// A comment, a CDATA section or a document type, whose brackets may nest.
  void Declaration() {
    const char first = characters_.Next();
    if (first == '-') return SkipPast("-->");
    if (first == '[') return SkipPast("]]>");
    int brackets = 0;
    for (char c = first; c != 0 && (c != '>' || brackets > 0); c = characters_.Next()) {
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
    }
  }

  void SkipPast(std::string_view end) {
    size_t matched = 0;
    while (matched < end.size()) {
      const char c = characters_.Next();
      if (c == 0) return;
      matched = c == end[matched] ? matched + 1 : c == end[0] ? 1 : 0;
    }
  }

  MarkupCharacters characters_;
  bool malformed_ = false;
  std::ptrdiff_t attributes_ = 0;
};

/// The depth once more, for markup that the scan of tags may have misread, such as a document
/// type with brackets in quotes.
class LimitCheck final : public pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    return depth() < kMaxXmlDepth &&
           std::distance(node.attributes_begin(), node.attributes_end()) <= kMaxAttributes;
  }
};

/// The prefix that an attribute of this name declares, when it is a declaration.
std::optional<std::string_view> DeclaredPrefix(std::string_view name) {
  constexpr std::string_view kPrefixed = "xmlns:";
  if (name == "xmlns") return std::string_view();
  if (name.starts_with(kPrefixed)) return name.substr(kPrefixed.size());
  return std::nullopt;
}

bool IsNameStart(char32_t c) {
  constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {'A', 'Z'},       {'_', '_'},       {'a', 'z'},       {0xC0, 0xD6},     {0xD8, 0xF6},
      {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F},
      {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
  };
  return std::ranges::any_of(kRanges,
                             [c](auto range) { return c >= range.first && c <= range.second; });
}

bool IsNameCharacter(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

/// Of a name as the tree holds it, in UTF-8 that the scan has checked: a name without a colon,
/// or two such joined by one. The parser takes any run of characters that ends no tag.
bool IsQualifiedName(std::string_view name) {
  bool start = true;
  int colons = 0;
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<u8>(name[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < name.size(); ++k) {
      c = c << 6 | (static_cast<u8>(name[i + k]) & 0x3F);
    }
    i += length;
    if (c == ':') {
      if (start || ++colons > 1) return false;
      start = true;
      continue;
    }
    if (!(start ? IsNameStart(c) : IsNameCharacter(c))) return false;
    start = false;
  }
  return !start;
}

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

/// The prefixes `xml` and `xmlns` are bound for good, and no other prefix may take their
/// namespaces.
bool IsSoundDeclaration(std::string_view prefix, std::string_view uri) {
  if (prefix == "xml") return uri == kXmlNamespace;
  return prefix != "xmlns" && uri != kXmlNamespace && uri != kXmlnsNamespace;
}

/// The parser takes names as they are spelt, so a prefix that nothing declares, or an attribute
/// that an element has twice, perhaps under two prefixes of one namespace, would reach a saved
/// part, which no reader takes.
class NamespaceCheck final : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    while (!declared_.empty() && declared_.back().depth >= depth()) {
      auto& uris = scopes_[declared_.back().prefix];
      uris.pop_back();
      declared_.pop_back();
    }
    for (const auto attribute : node.attributes()) {
      const auto prefix = DeclaredPrefix(attribute.name());
      if (!prefix) continue;
      // Only the default namespace may be undeclared.
      if (!prefix->empty() && !*attribute.value()) return false;
      if (!IsSoundDeclaration(*prefix, attribute.value())) return false;
      scopes_[*prefix].push_back(attribute.value());
      declared_.push_back({*prefix, depth()});
    }
    return IsQualifiedName(node.name()) && Bound(node.name()) && HasEachAttributeOnce(node);
  }

 private:
  struct Declaration {
    std::string_view prefix;
    int depth;
  };

  std::optional<std::string_view> UriOf(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    const auto found = scopes_.find(prefix);
    if (found == scopes_.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
  }

  bool Bound(std::string_view name) const {
    const auto colon = name.find(':');
    return colon == std::string_view::npos || UriOf(name.substr(0, colon));
  }

  bool HasEachAttributeOnce(pugi::xml_node node) {
    names_.clear();
    for (const auto attribute : node.attributes()) {
      const std::string_view name = attribute.name();
      if (!IsQualifiedName(name)) return false;
      const auto colon = name.find(':');
      if (colon == std::string_view::npos || DeclaredPrefix(name)) {
        names_.emplace_back(std::string_view(), name);
        continue;
      }
      const auto uri = UriOf(name.substr(0, colon));
      if (!uri) return false;
      names_.emplace_back(*uri, name.substr(colon + 1));
    }
    std::sort(names_.begin(), names_.end());
    return std::adjacent_find(names_.begin(), names_.end()) == names_.end();
  }

  std::unordered_map<std::string_view, std::vector<std::string_view>> scopes_;
  std::vector<Declaration> declared_;
  std::vector<std::pair<std::string_view, std::string_view>> names_;
};

/// A carriage return in the tree came from a character reference. Written as it is, the next
/// reader would take it for a line feed.
template <class Put>
struct MarkupSink final : pugi::xml_writer {
  explicit MarkupSink(Put put) : put(std::move(put)) {}

  void write(const void* data, size_t size) override {
    const std::string_view chunk(static_cast<const char*>(data), size);
    for (size_t start = 0; start < chunk.size();) {
      const auto end = std::min(chunk.find('\r', start), chunk.size());
      put(chunk.substr(start, end - start));
      if (end == chunk.size()) break;
      put("&#13;");
      start = end + 1;
    }
  }

  Put put;
};

/// Appends what it is given to `text`.
template <class Text>
auto AppendingTo(Text& text) {
  return MarkupSink(
      [&text](std::string_view chunk) { text.insert(text.end(), chunk.begin(), chunk.end()); });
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

/// Frees the text that a tree was made from once the tree has its own copy.
using Release = std::function<void()>;

// Of markup whose text and size have been checked. The tree's strings lie in its own copy of the
// text, which is made before the nodes, so that `release` lets the caller's copy go before them.
pugi::xml_document LoadXml(ByteView bytes, pugi::xml_encoding encoding, XmlDetail detail,
                           const Release& release = {}) {
  const auto extras = detail == XmlDetail::Verbatim
                          ? pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi
                          : pugi::parse_ws_pcdata_single;
  const auto options = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment | extras;
  pugi::xml_document document;
  pugi::xml_parse_result result;
  if (bytes.empty() || !release) {
    result = document.load_buffer(bytes.data(), bytes.size(), options, encoding);
  } else {
    // The tree frees what it owns with the allocator that it takes its nodes from. The parser
    // takes the last character of its buffer for a terminator: the copy of a view ends in a zero
    // that it adds, and so does this, or a last character after the root would go unseen.
    const auto size = bytes.size() + 1;
    auto* text = static_cast<u8*>(pugi::get_memory_allocation_function()(size));
    if (!text) Throw(E_OUTOFMEMORY);
    std::memcpy(text, bytes.data(), bytes.size());
    text[bytes.size()] = 0;
    release();
    result = document.load_buffer_inplace_own(text, size, options, encoding);
  }
  if (result.status == pugi::status_out_of_memory) Throw(E_OUTOFMEMORY);
  if (!result || !IsOneDocument(document)) Throw(kDamagedPart);
  if (LimitCheck check; !document.traverse(check)) Throw(kLimitExceeded);
  if (NamespaceCheck check; !document.traverse(check)) Throw(kDamagedPart);
  return document;
}

}  // namespace

namespace {

pugi::xml_document Parse(ByteView bytes, XmlDetail detail, const Release& release) {
  if (HasTooManyNodes(AsChars(bytes))) Throw(kLimitExceeded);
  const auto encoding = EncodingOf(bytes);
  std::optional<std::string> converted;
  if (encoding == pugi::encoding_utf8) converted = FromDeclaredEncoding(bytes);
  if (converted) bytes = AsBytes(*converted);
  ThrowIfFailed(MarkupScan(bytes, encoding).Check());
  if (!release) return LoadXml(bytes, encoding, detail);
  return LoadXml(bytes, encoding, detail, [&] {
    release();
    converted.reset();
  });
}

}  // namespace

pugi::xml_document ParseXml(ByteView bytes, XmlDetail detail) { return Parse(bytes, detail, {}); }

pugi::xml_document ParseXml(Bytes&& bytes, XmlDetail detail) {
  return Parse(bytes, detail, [&] { Bytes().swap(bytes); });
}

pugi::xml_document ParseXml(std::string&& text, XmlDetail detail) {
  return Parse(AsBytes(text), detail, [&] { std::string().swap(text); });
}

bool DeclaresItsEncoding(ByteView bytes) {
  switch (EncodingOf(bytes)) {
    case pugi::encoding_utf16_be:
    case pugi::encoding_utf16_le: {
      const auto name = WideDeclaredEncoding(bytes);
      return name.empty() || IsCalled(name, {u"UTF-16", u"UTF-16LE", u"UTF-16BE"});
    }
    case pugi::encoding_utf32_be:
    case pugi::encoding_utf32_le: {
      const auto name = WideDeclaredEncoding(bytes);
      return name.empty() || IsCalled(name, {u"UTF-32", u"UTF-32LE", u"UTF-32BE"});
    }
    default: {
      const auto name = DeclaredEncoding(bytes);
      if (name.empty() || IsCalled(name, {u"UTF-8", u"UTF8"})) return true;
      return !StartsWithNoCase(FromUtf8(name), u"utf") && QTextCodec::codecForName(name.c_str());
    }
  }
}

namespace {

class TreeChild final : public FlatXmlElement {
 public:
  explicit TreeChild(pugi::xml_node node) : element_(ElementOf(node)) {}
  std::u16string_view LocalName() const override { return name_ = FromUtf8(element_.LocalName()); }
  std::optional<WStr> Attr(std::string_view local) const override {
    return element_.Attr(XmlName({}, local));
  }

 private:
  XmlElement element_;
  mutable WStr name_;
};

class StreamChild final : public FlatXmlElement {
 public:
  explicit StreamChild(const QXmlStreamReader& reader) : reader_(reader) {}
  std::u16string_view LocalName() const override {
    const auto name = reader_.name();
    return {reinterpret_cast<const char16_t*>(name.data()), static_cast<size_t>(name.size())};
  }
  std::optional<WStr> Attr(std::string_view local) const override {
    for (const auto& attribute : reader_.attributes()) {
      if (attribute.namespaceUri().isEmpty() &&
          attribute.name() == QLatin1String(local.data(), static_cast<int>(local.size()))) {
        const auto value = attribute.value();
        return WStr(reinterpret_cast<const char16_t*>(value.data()),
                    static_cast<size_t>(value.size()));
      }
    }
    return std::nullopt;
  }

 private:
  const QXmlStreamReader& reader_;
};

// The stream reader takes the encoding from the declaration on its own, so it is given only text
// that is UTF-8 by its first bytes and by what it declares.
bool IsPlainUtf8(ByteView bytes) {
  const auto declared = DeclaredEncoding(bytes);
  return EncodingOf(bytes) == pugi::encoding_utf8 &&
         (declared.empty() || EqualsNoCase(FromUtf8(declared), u"utf-8"));
}

}  // namespace

void ReadFlatXml(ByteView bytes, const std::function<void(const FlatXmlElement&)>& child) {
  if (!IsPlainUtf8(bytes) || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    const auto document = ParseXml(bytes);
    for (const auto node : document.document_element().children()) {
      if (node.type() == pugi::node_element) child(TreeChild(node));
    }
    return;
  }
  if (HasTooManyNodes(AsChars(bytes))) Throw(kLimitExceeded);
  ThrowIfFailed(MarkupScan(bytes, pugi::encoding_utf8).Check());
  // Through a device, which the reader takes in small blocks rather than as one text.
  const auto data = QByteArray::fromRawData(AsChars(bytes).data(), static_cast<int>(bytes.size()));
  QBuffer device;
  device.setData(data);
  device.open(QIODevice::ReadOnly);
  QXmlStreamReader reader(&device);
  const StreamChild element(reader);
  int depth = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD: Throw(kDamagedPart);
      case QXmlStreamReader::StartElement:
        if (reader.attributes().size() > kMaxAttributes) Throw(kLimitExceeded);
        if (++depth == 2) child(element);
        break;
      case QXmlStreamReader::EndElement: --depth; break;
      default: break;
    }
  }
  if (reader.hasError()) Throw(kDamagedPart);
}

namespace {

// A root's start tag is copied for each of its children; one of absurd length is read whole.
constexpr size_t kMaxScopeTag = 4096;

// Where the markup that starts at `at` ends: a tag, whose quoted values may hold a '>', or a
// comment, a section of character data or an instruction.
size_t EndOfMarkup(std::string_view xml, size_t at) {
  const auto rest = xml.substr(at);
  const auto after = [&](std::string_view end) {
    const auto found = xml.find(end, at);
    return found == std::string_view::npos ? xml.size() : found + end.size();
  };
  if (rest.starts_with("<!--")) return after("-->");
  if (rest.starts_with("<![CDATA[")) return after("]]>");
  if (rest.starts_with("<?")) return after("?>");
  char quote = 0;
  for (size_t i = at + 1; i < xml.size(); ++i) {
    if (quote != 0) {
      if (xml[i] == quote) quote = 0;
    } else if (xml[i] == '"' || xml[i] == '\'') {
      quote = xml[i];
    } else if (xml[i] == '>') {
      return i + 1;
    }
  }
  return xml.size();
}

// Of markup that is known to be well-formed. False, before any child, for a root whose start tag
// is too long to copy for each.
bool ReadChildrenInScope(std::string_view xml, const std::function<void(pugi::xml_node)>& child) {
  std::string_view scope;
  std::string scopeEnd;
  size_t childStart = 0;
  int depth = 0;
  const auto parse = [&](size_t end) {
    std::string markup(scope);
    markup.append(xml.substr(childStart, end - childStart)).append(scopeEnd);
    // The whole part has been checked.
    const auto document = LoadXml(AsBytes(markup), pugi::encoding_utf8, XmlDetail::Content);
    child(document.document_element().first_child());
  };
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const size_t end = EndOfMarkup(xml, at);
    const auto tag = xml.substr(at, end - at);
    at = end;
    if (tag.starts_with("<!") || tag.starts_with("<?")) continue;
    if (tag.starts_with("</")) {
      if (--depth == 1) parse(end);
      continue;
    }
    const bool empty = tag.ends_with("/>");
    if (depth == 0) {
      if (tag.size() > kMaxScopeTag) return false;
      scope = tag;
      const auto name = tag.substr(1, tag.find_first_of(" \t\r\n/>", 1) - 1);
      scopeEnd = "</" + std::string(name) + ">";
    } else if (depth == 1) {
      childStart = at - tag.size();
      if (empty) parse(end);
    }
    if (!empty) ++depth;
  }
  return true;
}

}  // namespace

void ReadXmlChildren(ByteView bytes, const std::function<void(pugi::xml_node)>& child) {
  bool checked = false;
  if (IsPlainUtf8(bytes)) {
    // The stream reader is stricter than the tree; what it refuses is read as a tree.
    try {
      ReadFlatXml(bytes, [](const FlatXmlElement&) {});
      checked = true;
    } catch (...) {
    }
  }
  if (checked && ReadChildrenInScope(AsChars(bytes), child)) return;
  const auto document = ParseXml(bytes);
  for (const auto node : document.document_element().children()) {
    if (node.type() == pugi::node_element) child(node);
  }
}

std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix) {
  if (prefix == "xml") return kXmlNamespace;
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
  if (prefix == "xmlns") return {kXmlnsNamespace, name.substr(colon + 1)};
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

bool NamesRelationship(pugi::xml_node root, const std::function<bool(std::string_view)>& lacking) {
  for (const auto attribute : root.attributes()) {
    const std::string_view id = attribute.value();
    if (!id.empty() && NameOf(root, attribute).uri == xmlns::kRelationships && lacking(id)) {
      return true;
    }
  }
  return std::ranges::any_of(root.children(), [&](pugi::xml_node child) {
    return child.type() == pugi::node_element && NamesRelationship(child, lacking);
  });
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
  std::string markup;
  auto sink = AppendingTo(markup);
  node.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
  return markup;
}

void WriteMarkup(IXmlWriter& writer, pugi::xml_node node) { writer.WriteRawBytes(ToMarkup(node)); }

// Written straight into the part, which may be many times larger than anything else the save holds.
std::string_view XmlDeclaration() { return kDeclaration; }

Bytes ToXmlPart(pugi::xml_node root) {
  Bytes part(kDeclaration.begin(), kDeclaration.end());
  auto sink = AppendingTo(part);
  root.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
  return part;
}

void WriteXmlPart(IStream& stream, pugi::xml_node root) {
  WriteAll(stream, AsBytes(kDeclaration));
  MarkupSink sink([&stream](std::string_view chunk) { WriteAll(stream, AsBytes(chunk)); });
  root.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
}

}  // namespace host
