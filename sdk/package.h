// The host's package model. Parts are found by relationship, never by name; ZIP entries, part
// names, content types and relationship ids are the host's business.
//
// A document owns its parts, and one thread at a time uses it. A failure is thrown as yx_exception.
#pragma once

#include <memory>

#include "platform/stream.h"
#include "sdk/host_api.h"

class IProgressCallback;
class WorkbookPart;
class XmlAttrHandler;

/// A kind decides a part's relationship type and, for a new part, its name and content type.
enum class PartKind {
  Unknown,
  // Of the package
  Workbook,
  AppProperties,
  CoreProperties,
  CustomProperties,
  Thumbnail,
  CustomUi,
  CustomUi14,
  ClassificationLabels,
  // Of the workbook
  Worksheet,
  ChartSheet,
  DialogSheet,
  MacroSheet,
  IntlMacroSheet,
  Styles,
  Theme,
  SharedStrings,
  Metadata,
  Connections,
  ExternalLink,
  VolatileDependencies,
  XmlMaps,
  CustomXml,
  CustomXmlProps,
  PivotCacheDefinition,
  PivotCacheRecords,
  SlicerCache,
  RichValue,
  RichValueStructure,
  RichValueTypes,
  DataTypes,
  DataTypeEntitys,
  CellImages,
  VbaProject,
  XovProject,
  CommandBar,
  RevisionHeaders,
  RevisionLog,
  Usernames,
  Persons,
  // Of a macro project
  VbaProjectSignature,
  VbaProjectSignatureAgile,
  VbaProjectSignatureV3,
  // Of a sheet
  Comments,
  ThreadedComments,
  Table,
  TableSingleCells,
  QueryTable,
  PivotTable,
  Slicer,
  CustomProperty,
  Drawing,
  VmlDrawing,
  ActiveX,
  ActiveXBinary,
  FormControlProperties,
  OleObject,
  EmbeddedPackage,
  PrinterSettings,
  // Of a drawing
  Image,
  Chart,
  ChartUserShapes,
  Ink,
  WebExtension,
  XovControl,
};

/// All that describes a new part, for one that is carried over or whose kind leaves some of it
/// open.
struct PartType {
  WStr relationshipType;
  WStr contentType;

  /// The name wished for, such as "xl/media/image#.png". '#' stands for the next free number; a
  /// name without one gets a number when it is taken.
  WStr name;
};

HOST_API PartType PartTypeOf(PartKind kind);

class OpenXmlPart;

/// The content of an opened part as its package stores it. It stays readable while it is held,
/// also after its document is gone, and an added part can take it without unpacking it.
class HOST_API PackedContent {
 public:
  virtual ~PackedContent() = default;

  /// Unpacked.
  virtual u64 Size() const = 0;

  /// A new stream at its start, like OpenXmlPart::GetStream. It must not outlive this.
  virtual ComPtr<IStream> Open() const = 0;
};

struct Relationship {
  WStr id;
  /// The document's one copy of the type, which all its relationships of that type share: a
  /// package may hold hundreds of thousands of them. It lives as long as the document.
  WStrView type;

  /// As it is stored: a relative or absolute part name, or any text when it is external.
  WStr target;
  bool external = false;

  /// Null when the target is external or is not in the package.
  OpenXmlPart* part = nullptr;
};

/// A part, or the root of the package, which has relationships only.
class HOST_API OpenXmlPart : public Interface {
 public:
  /// The kind of the first relationship that leads here.
  virtual PartKind Kind() const = 0;

  /// The name in the package, such as "xl/workbook.bin".
  virtual const WStr& GetPartUrl() const = 0;
  virtual const WStr& ContentType() const = 0;

  /// Of an opened part: a new stream at its start, whose Read fails when the entry is damaged.
  /// Of an added part: the one stream that takes its content, forward only. The stream must not
  /// outlive the document.
  virtual ComPtr<IStream> GetStream() = 0;

  /// Of an opened part: its content, still packed. Null for an added part.
  virtual std::shared_ptr<const PackedContent> Packed() = 0;

  /// Gives an added part the content of an opened one, copied as it is stored, and finishes it.
  virtual void PersistPacked(std::shared_ptr<const PackedContent> content) = 0;

  /// Parses an opened XML part and walks `handler` through its root element.
  virtual void Read(XmlAttrHandler& handler, IProgressCallback* progress = nullptr) = 0;

  /// The content is complete. A part that is never finished is saved all the same.
  virtual void Finish() = 0;

  /// In the order of the file; valid until one is added.
  virtual std::span<const Relationship> Relationships() const = 0;
  virtual const Relationship* FindRelationship(WStrView id) const = 0;

  /// Related parts; null or empty when there is none.
  virtual OpenXmlPart* FindPart(PartKind kind) const = 0;
  virtual OpenXmlPart* FindPart(PartKind kind, WStrView id) const = 0;
  virtual std::vector<OpenXmlPart*> FindParts(PartKind kind) const = 0;

  /// The id of the relationship to `part`; empty when there is none.
  virtual WStr IdOf(const OpenXmlPart& part) const = 0;

  /// A new part, related to this one.
  virtual OpenXmlPart& AddPart(PartKind kind) = 0;
  virtual OpenXmlPart& AddPart(const PartType& type) = 0;

  /// Relates a part that exists, once, and returns the id. An empty type is the one that the part
  /// was added with; an `id` is for content that already holds one, and must be free.
  virtual WStr Relate(OpenXmlPart& part, WStrView type = {}, WStrView id = {}) = 0;

  /// Returns the id of a new relationship to something outside the package; `id` is as above.
  virtual WStr AddExternalRelationship(WStrView type, WStrView target, WStrView id = {}) = 0;

  /// Returns the id of a new relationship to a place in the workbook, such as "#Sheet1!A1".
  virtual WStr AddLocationRelationship(WStrView type, WStrView target) = 0;

  /// A new part that no relationship leads to yet.
  virtual OpenXmlPart& AddUnrelatedPart(const PartType& type) = 0;

  /// The stored target of a relationship; empty when there is none.
  WStr GetRelationTarget(WStrView id) const {
    const auto* relationship = FindRelationship(id);
    return relationship ? relationship->target : WStr();
  }

  /// Writes the whole content of an added part.
  void Persist(ByteView content) {
    WriteAll(*GetStream(), content);
    Finish();
  }
};

class HOST_API SpreadsheetDocument : public Interface {
 public:
  /// A read-only document; null when the source is no package. Throws when it cannot be read.
  static std::unique_ptr<SpreadsheetDocument> Open(WStrView path);
  static std::unique_ptr<SpreadsheetDocument> Open(IStream& stream);

  /// An empty binary workbook package. The target is untouched until Finish succeeds (a stream:
  /// until Finish). Throws when nothing can be written beside the path.
  static std::unique_ptr<SpreadsheetDocument> Create(WStrView path);
  static std::unique_ptr<SpreadsheetDocument> Create(IStream& stream);

  virtual OpenXmlPart& Root() = 0;

  /// Null when there is none, or it is not a binary one.
  virtual WorkbookPart* GetWorkbookPart() = 0;
  virtual WorkbookPart& AddWorkbookPart() = 0;

  /// By name, without regard to case or a leading slash; null when there is none.
  virtual OpenXmlPart* FindPartByUrl(WStrView url) = 0;

  /// The sum of the sizes of an opened document's parts, uncompressed.
  virtual u64 TotalSize() const = 0;

  /// Throws kDamagedPart when a part of an opened document fails its checksum although its reader
  /// has not noticed, because that stopped early. Parts that were never read, nor taken as they
  /// are stored, do not count.
  virtual void CheckPartsRead() = 0;

  /// Writes a created document to its target.
  virtual void Finish() = 0;

  /// Writes an opened document to the empty `target` with other content for one part. Every other
  /// entry is copied as it is.
  virtual void CopyReplacing(const OpenXmlPart& part, ByteView content, IStream& target) = 0;
};

/// Packages may be used between Startup and Shutdown. The calls nest.
class HOST_API OpenXmlServer {
 public:
  void Startup();
  void Shutdown();
};
