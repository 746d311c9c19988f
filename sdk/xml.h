// Reading XML. The host parses (no DTD, no entities of the document's own, bounded depth) and
// throws kDamagedPart or kLimitExceeded for what it cannot take.
#pragma once

#include <optional>

#include "platform/stream.h"
#include "sdk/host_api.h"

/// A name with its namespace resolved. Prefixes mean nothing to a reader.
struct XmlName {
  std::string_view uri;
  std::string_view local;

  constexpr XmlName() = default;
  constexpr XmlName(std::string_view uri, std::string_view local) : uri(uri), local(local) {}

  /// A name in no namespace, as most attributes have.
  constexpr XmlName(const char* local) : local(local) {}

  friend bool operator==(const XmlName&, const XmlName&) = default;
};

/// A view of an element in a tree that the host owns; it is valid during the call that hands it
/// over. A null element has no name, attributes, text or children, so that steps can be chained.
class HOST_API XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(void* hostNode) : node_(hostNode) {}

  explicit operator bool() const { return node_ != nullptr; }
  void* HostNode() const { return node_; }

  XmlName Name() const;
  std::string_view LocalName() const;
  bool Is(XmlName name) const;

  /// None when the attribute is absent or is not of the type asked for.
  std::optional<WStr> Attr(XmlName name) const;
  std::optional<i64> IntAttr(XmlName name) const;
  std::optional<double> DoubleAttr(XmlName name) const;
  std::optional<bool> BoolAttr(XmlName name) const;

  /// Empty when the attribute is absent.
  WStr TextAttr(XmlName name) const { return Attr(name).value_or(WStr()); }

  /// The element's own character data.
  WStr Text() const;

  /// The first child of that name.
  XmlElement Child(XmlName name) const;
  std::vector<XmlElement> Children() const;
  std::vector<XmlElement> Children(XmlName name) const;

 private:
  void* node_ = nullptr;
};

/// Is walked through an element: first its attributes, then each child, then its end.
class XmlAttrHandler : public Interface {
 public:
  /// False skips the children and the end.
  virtual bool SetAttributes(XmlElement element) = 0;

  /// The handler of a child, or null to skip it.
  virtual XmlAttrHandler* EnterSubElement(XmlName name) = 0;

  virtual void LeaveElement(XmlElement element) = 0;
};

class XmlAttrDefaultHandler : public XmlAttrHandler {
 public:
  bool SetAttributes(XmlElement /*element*/) override { return true; }
  XmlAttrHandler* EnterSubElement(XmlName /*name*/) override { return nullptr; }
  void LeaveElement(XmlElement /*element*/) override {}
};

class XmlAttrCallback {
 public:
  virtual void AddElementAttr(XmlElement element) = 0;

 protected:
  ~XmlAttrCallback() = default;
};

/// The handler that passes each element it is given, whole, to a callback.
class XmlAttrBuilder final : public XmlAttrDefaultHandler {
 public:
  explicit XmlAttrBuilder(XmlAttrCallback& callback) : callback_(callback) {}

  void LeaveElement(XmlElement element) override { callback_.AddElementAttr(element); }

 private:
  XmlAttrCallback& callback_;
};

/// Walks `handler` through `element`.
HOST_API void WalkXml(XmlElement element, XmlAttrHandler& handler);

/// Whether the element or one within it names a relationship of its part by id.
HOST_API bool NamesARelationship(XmlElement element);

/// Parses the stream from its start and walks `handler` through the root element.
HOST_API void ReadXml(IStream& stream, XmlAttrHandler& handler);

/// Whether markup that parses may be kept as it is stored: its declaration, if any, names the
/// encoding of its bytes, as a reader of the stored bytes requires.
HOST_API bool IsStoredInDeclaredEncoding(ByteView bytes);
