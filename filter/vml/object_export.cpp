/*
 * Builds the records that a save writes for embedded objects and controls, and adds the part of an
 * embedded object. PersistOleObject settles the bytes and the file type, and WriteOleObjectPart
 * has to come after it, because it chooses the kind of part by that type: with no content type it
 * adds a plain binary part. A linked object's record has its link and no bytes.
 */
#include "filter/vml/object_export.h"

#include <algorithm>

#include "filter/core/biff12/field_writer.h"
#include "platform/prog_id.h"
#include "platform/text.h"
#include "sdk/ole_storage.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

// Ties a ProgID to the content type and file name under which its workbook is saved as a package.
struct WorkbookClass {
  WStrView progId;
  WStrView contentType;
  WStrView fileName;
};

constexpr WorkbookClass kWorkbookClasses[] = {
    {u"Excel.Sheet.12", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     u"Workbook1.xlsx"},
    {u"Excel.SheetMacroEnabled.12", u"application/vnd.ms-excel.sheet.macroEnabled.12",
     u"Workbook1.xlsm"},
};

/// An embedded workbook is saved as a package of its own, not inside its compound file.
bool SetPackageEmbedding(OleObjectRecord& record, ByteView compoundFile) {
  const auto* workbook = std::ranges::find_if(kWorkbookClasses, [&](const auto& known) {
    return EqualsNoCase(known.progId, record.progId);
  });
  if (workbook == std::end(kWorkbookClasses)) return false;
  const auto storage =
      StgOpenStorageOnStream(*CreateMemoryStream({compoundFile.begin(), compoundFile.end()}));
  const auto package = storage ? storage->OpenStream(u"package") : nullptr;
  // Leaves before the record is touched, so that PersistOleObject can still store the compound
  // file as it is.
  if (!package) return false;

  record.data = ReadAll(*package);
  record.fileType = {WStr(workbook->contentType),
                     PartTypeOf(PartKind::EmbeddedPackage).relationshipType,
                     WStr(workbook->fileName)};
  return true;
}

// Makes a compound file in memory around a file of a type that can't be saved directly. The bytes
// are taken as a package only when no storage comes from the file name.
Bytes WrapFile(const EmbeddedObject& object) {
  auto storage = CreateOleStorage(object.data, object.fileType.fileName);
  if (!storage) storage = CreateOleStorageFromPackage(object.data);
  const auto stream = CreateMemoryStream();
  WriteCompoundFile(*storage, *stream);
  return ReadAll(*stream);
}

/// Keeps the extension, by which other programs know the document, and numbers the rest anew.
WStr PartNameFor(WStrView fileName) {
  constexpr WStrView kPlain = u"abcdefghijklmnopqrstuvwxyz0123456789";
  // "Report.XLSX" gives "xlsx". Without a dot, npos + 1 wraps to 0 and the whole name is tried;
  // "a.b-c" fails on the hyphen and becomes "bin".
  const auto extension = ToLower(fileName.substr(fileName.rfind(u'.') + 1));
  const bool usable = !extension.empty() && extension.find_first_not_of(kPlain) == WStr::npos;
  return u"xl/embeddings/oleObject#." + (usable ? extension : u"bin");
}

/// The spelling that was read, while it names the control's class. A ProgID that names no class
/// known here stands while the control has no other.
WStr ClassIdText(const EmbeddedObject& control, const std::optional<GUID>& classId) {
  if (const auto& read = control.classIdAsRead) {
    const auto spelt = ParseGuid(*read);
    // A text that parses as a GUID must equal the class of the ProgID, so it is dropped when the
    // ProgID has none. With no class to write instead, the result is empty.
    if (spelt ? spelt == classId : control.progId.empty()) return *read;
  }
  return classId ? GuidToText(*classId) : WStr();
}

}  // namespace

OleObjectRecord PersistOleObject(const EmbeddedObject& object) {
  OleObjectRecord record{.progId = object.progId,
                         .aspect = object.aspect,
                         .autoLoad = object.autoLoad,
                         .flagsAsRead = object.flagsAsRead,
                         .updateModeAsRead = object.updateModeAsRead,
                         .place = object.recordPlace};
  // Links are told apart first, as they have no data and would otherwise throw below.
  if (object.type == OleObjectType::Linked) {
    record.link = object.link;
  } else if (object.data.empty()) {
    Throw(E_FAIL);
  } else if (IsSupportedOleFileType(object.fileType)) {
    record.data = object.data;
    record.fileType = object.fileType;
  } else if (!object.fileType.fileName.empty()) {
    // The file type stays empty here, which makes WriteOleObjectPart add a binary part.
    record.data = WrapFile(object);
  } else if (!SetPackageEmbedding(record, object.data)) {
    record.data = object.data;
  }
  return record;
}

ActiveXRecord PersistActiveXControl(const EmbeddedObject& control) {
  ActiveXRecord record{.license = control.license,
                       .persistence = control.persistence,
                       .persistenceWord = control.persistenceWord};
  const auto classId = CLSIDFromProgID(control.progId);
  record.classId = ClassIdText(control, classId);
  if (control.persistence == Persistence::PropertyBag) {
    record.properties = control.properties;
  } else if (IsStream(control.persistence)) {
    // The control's own id goes first, and the ProgID's class only stands in for a default one.
    // ReadActiveXPersistStream takes this id off again on open. It is written even when the data
    // is empty, which leaves a stream of 16 bytes, just long enough for LoadControl to accept.
    const auto mark = control.classId == GUID() ? classId.value_or(GUID()) : control.classId;
    FieldWriter stream;
    const auto bytes = stream.Guid(mark).Write(control.data).Written();
    record.binary.emplace(bytes.begin(), bytes.end());
  } else if (!control.data.empty()) {
    record.binary = control.data;
  } else if (control.persistence == Persistence::Storage) {
    Throw(E_FAIL);
  }
  return record;
}

void WriteOleObjectPart(WorksheetPart& sheetPart, OleObjectRecord& record) {
  const auto& type = record.fileType;
  auto& part = type.contentType.empty()
                   ? sheetPart.AddOleBinPart()
                   : sheetPart.AddPart(
                         {type.relationshipType, type.contentType, PartNameFor(type.fileName)});
  part.Persist(record.data);
  // The id can be asked for only once the part has been added to the sheet.
  record.relId = sheetPart.IdOf(part);
}

}  // namespace xlsb
