// An OLE object or an ActiveX control. It is inert data: nothing is loaded, run or followed.
#pragma once

#include <map>
#include <optional>

#include "platform/guid.h"
#include "sdk/linked_formula.h"

enum class OleObjectType : u32 { Embedded = 7, Linked = 10, Control = 12, MissingData = 13 };
enum class DrawingAspect : u32 { Content = 1, Thumbnail = 2, Icon = 4, DocPrint = 8 };

/// The form in which a control, or a font of one, has saved its state. A state that is
/// Unknown is kept as it was found, which may be not at all.
enum class Persistence { StreamInit, Stream, Storage, PropertyBag, Unknown };

constexpr bool IsStream(Persistence persistence) {
  return persistence == Persistence::StreamInit || persistence == Persistence::Stream;
}

struct CtrlPropData;
using PropertyBag = std::map<WStr, CtrlPropData>;

struct CtrlPropData {
  enum class Kind : u32 { Value = 0, Picture = 1, Font = 2 };

  Kind kind = Kind::Value;
  WStr value;

  /// Of a font: `subProps` holds it when this is PropertyBag, else `data` does.
  std::optional<Persistence> persistence;

  /// The word that the file gave the font's persistence, which a save writes again while the
  /// persistence is unknown or still the one that it names.
  std::optional<WStr> persistenceWord;
  PropertyBag subProps;

  /// The bytes of a picture or a font.
  std::optional<Bytes> data;
};

struct ObjectLink {
  /// The ProgID of the source, which need not be that of the object.
  WStr className;
  WStr source;

  /// Empty for the whole source.
  WStr item;
  bool updatesAlways = false;
};

/// How the document of an embedded object is stored in a package. A file that has never been in one
/// has a name only, and with no name either the data are the object's own compound file.
struct EmbeddedFileType {
  WStr contentType;
  WStr relationshipType;
  WStr fileName;
};

struct EmbeddedObject {
  OleObjectType type = OleObjectType::Embedded;

  /// A control's is the stand-in of platform/prog_id.h.
  WStr progId;
  DrawingAspect aspect = DrawingAspect::Content;

  /// Whether the object is loaded as soon as the workbook is opened.
  bool autoLoad = false;

  /// The flags word of the object's record as it was read; empty for an object made here.
  std::optional<u16> flagsAsRead;

  /// The update mode of the object's record as it was read, which an embedded object does not use.
  std::optional<u32> updateModeAsRead;

  /// Where the object's record stood among those of its sheet as read, counted from 0. A save
  /// keeps the records in that order, which need not be the order of the VML.
  std::optional<u32> recordPlace;

  /// The document of an embedded object, or a control's stream or compound file.
  Bytes data;
  EmbeddedFileType fileType;

  ObjectLink link;

  // The rest is of a control.

  Persistence persistence = Persistence::StreamInit;

  /// The word that the control's part gave its persistence, empty when it gave none. A save writes
  /// it again while the persistence is unknown or still the one that it names.
  std::optional<WStr> persistenceWord;

  /// The class that a control's stream is marked with, which is not part of `data`.
  GUID classId;

  /// How the control's part spelt its class: an id in either case, with or without braces, or a
  /// ProgID. A save writes it again while it names the class of `progId`.
  std::optional<WStr> classIdAsRead;
  PropertyBag properties;

  /// The key that a licensed control needs on a machine other than its developer's.
  WStr license;

  /// The cell that takes a control's value, and those that hold the entries of its list.
  drawing::LinkedFormula linkedCell;
  drawing::LinkedFormula listFillRange;
};
