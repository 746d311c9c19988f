// XML maps, which tie the elements of XML schemas to cells and to the columns of tables.
#pragma once

#include <map>
#include <optional>

#include "platform/stream.h"
#include "sdk/bool_spelling.h"
#include "sdk/range.h"
#include "sdk/service.h"

struct XmlSchema {
  WStr id;
  /// The ids of the schemas that this one includes or imports, with spaces between them.
  WStr references;
  WStr targetNamespace;
  /// The language the schema is written in, as the file names it; empty where it names none.
  WStr language{};
  /// The markup of the schema document.
  WStr content;
};

/// Where a map's data comes from.
struct XmlDataBinding {
  /// The index in IConnections; none when the connection is lost.
  std::optional<i32> connection;
  /// Whether the binding names its connection at all.
  bool namesConnection = true;

  /// As a file has them. A binding made here is to a file, and loaded as the book opens (1).
  std::optional<WStr> name;
  std::optional<WStr> fileBindingName;
  std::optional<bool> fileBinding = true;
  BoolSpelling fileBindingAsSpelt = BoolSpelling::Absent;
  u32 loadMode = 1;
};

struct XmlMap {
  u32 id = 0;
  WStr name;
  WStr rootElement;
  WStr schemaId;

  bool showValidationErrors = false;
  bool autoFit = false;
  bool append = false;
  bool preserveSortAndFilterLayout = false;
  bool preserveFormat = false;
  /// How the file spelt each of the flags above.
  BoolSpelling showValidationErrorsAsSpelt = BoolSpelling::Absent;
  BoolSpelling autoFitAsSpelt = BoolSpelling::Absent;
  BoolSpelling appendAsSpelt = BoolSpelling::Absent;
  BoolSpelling preserveSortAndFilterLayoutAsSpelt = BoolSpelling::Absent;
  BoolSpelling preserveFormatAsSpelt = BoolSpelling::Absent;

  std::optional<XmlDataBinding> dataBinding;
};

/// An element or attribute of a map's schema.
struct XmlNode {
  u32 mapId = 0;
  WStr xpath;
  /// The code of the node's XML schema data type, as the file stores it; 1 is a string.
  u32 dataType = 1;
  /// What its table calls it, which sets it apart from the nodes of the other columns.
  WStr name{};
  /// Of a binding from a file; a save gives back what the writer does not decide itself.
  std::optional<u32> flagsAsRead{};
};

/// A cell outside any table that shows a node.
struct MappedCell {
  CellAddress address;
  XmlNode node;

  /// The id of the table of one cell that binds it in the file; 0 for none.
  u32 listId = 0;

  /// The flags word of that table as the file had it; empty for a binding the host made.
  std::optional<u32> listFlagsAsRead;
};

class IXmlMaps : public Service<BookService::XmlMaps> {
 public:
  /// Parses an XML-maps part. `connections` leads from the file's connection ids to the indexes in
  /// IConnections. Of two maps with one id the first is kept.
  virtual void Import(IStream& part, const std::map<u32, i32>& connections) = 0;

  /// The prefixes of the nodes' paths, as xmlns attributes.
  virtual const WStr& SelectionNamespaces() const = 0;

  /// The schemas of all maps, each once.
  virtual std::span<const XmlSchema> Schemas() const = 0;

  virtual std::span<const XmlMap> Maps() const = 0;

  /// Null when there is none.
  virtual const XmlMap* FindMap(u32 id) const = 0;

  /// Nothing happens for an id that is no map's.
  virtual void SetConnection(u32 mapId, i32 connection) = 0;

  /// Nothing happens when the node's map is unknown.
  virtual void BindCell(i32 sheetIndex, MappedCell cell) = 0;

  /// In the order of binding; valid until a cell is bound.
  virtual std::span<const MappedCell> MappedCells(i32 sheetIndex) const = 0;
};
