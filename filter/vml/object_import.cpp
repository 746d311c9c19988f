/*
 * Builds the host's objects and controls from a sheet's records and parts. An object gets its link
 * or the bytes of its part; bytes that prove to be a damaged compound file are dropped, and an
 * unlinked object left with none becomes MissingData. A control whose part is absent or damaged is
 * given up at once; otherwise its class, its state and its linked formulas are filled in.
 */
#include "filter/vml/object_import.h"

#include "filter/core/biff12/field_cursor.h"
#include "filter/drawing/read_helper.h"
#include "platform/prog_id.h"
#include "platform/storage.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

// "/xl/embeddings/a.bin" gives "a.bin"; a URL without a slash is taken whole.
WStr FileNameOf(WStrView partUrl) { return WStr(partUrl.substr(partUrl.rfind(u'/') + 1)); }

/// A control's stream begins with a class id.
void ReadActiveXPersistStream(ByteView stream, EmbeddedObject& control) {
  // The id read here replaces the one from the record's text. LoadControl has checked the length
  // for it.
  FieldCursor fields(stream);
  control.classId = fields.Guid();
  const auto state = fields.Rest();
  control.data.assign(state.begin(), state.end());
}

void LoadControl(const ActiveXRecord& record, EmbeddedObject& control) {
  control.persistence = record.persistence;
  control.persistenceWord = record.persistenceWord;
  if (record.persistence == Persistence::PropertyBag) {
    control.properties = record.properties;
    return;
  }
  const auto state = record.binary ? ByteView(*record.binary) : ByteView();
  // A stream of 10 bytes can't hold the 16 of a class id. The test below looks at the changed
  // persistence, not at the record's. An empty storage changes too, so PersistActiveXControl
  // doesn't throw for it on save.
  if (state.empty() || (IsStream(record.persistence) && state.size() < sizeof(GUID))) {
    control.persistence = Persistence::Unknown;
  }
  if (IsStream(control.persistence)) {
    ReadActiveXPersistStream(state, control);
  } else {
    control.data.assign(state.begin(), state.end());
  }
}

/// A compound file that is cut short, or otherwise damaged, would reach the saved file as it is,
/// and no reader takes it there.
bool IsDamagedCompoundFile(ByteView data) {
  const auto stream = CreateMemoryStream(Bytes(data.begin(), data.end()));
  return Failed(ResultOf([&] {
    // Data that is no compound file at all leaves here and counts as undamaged.
    if (!StgIsStorage(*stream)) return;
    // Opening has to start from the beginning, wherever the test left the stream.
    ThrowIfFailed(stream->Seek(0));
    StgOpenStorageOnStream(*stream);
  }));
}

}  // namespace

EmbeddedObject ImportOleObject(const WorksheetPart& sheetPart, const OleObjectRecord& record) {
  EmbeddedObject object{.progId = record.progId,
                        .aspect = record.aspect,
                        .autoLoad = record.autoLoad,
                        .flagsAsRead = record.flagsAsRead,
                        .updateModeAsRead = record.updateModeAsRead,
                        .recordPlace = record.place};
  if (record.link) {
    object.type = OleObjectType::Linked;
    object.link = *record.link;
  } else if (auto* part = sheetPart.GetOleBinPart(record.relId)) {
    object.data = ReadAll(*part->GetStream());
    object.fileType = {part->ContentType(), WStr(sheetPart.FindRelationship(record.relId)->type),
                       FileNameOf(part->GetPartUrl())};
  }
  // Has to precede the next line, which finds the missing data by its emptiness.
  if (IsDamagedCompoundFile(object.data)) object.data.clear();
  if (!record.link && object.data.empty()) object.type = OleObjectType::MissingData;
  return object;
}

EmbeddedObject ImportActiveXControl(const KXlsxDrawingHelper& helper,
                                    const WorksheetPart& sheetPart, const ActiveXRecord& record,
                                    const vml::KVmlControlData& links) {
  if (!sheetPart.GetActiveXPart(record.relId) || record.damaged) {
    return {.type = OleObjectType::MissingData};
  }

  EmbeddedObject control{.type = OleObjectType::Control, .license = record.license};
  if (!record.classId.empty()) control.classIdAsRead = record.classId;
  if (const auto classId = ParseGuid(record.classId)) {
    control.progId = ProgIDFromCLSID(*classId);
    control.classId = *classId;
  }
  // Follows the class id above, since a control kept as a stream takes its id from there instead.
  LoadControl(record, control);
  control.linkedCell = helper.ParseFormula(links.fmlaLink);
  control.listFillRange = helper.ParseFormula(links.fmlaRange);
  return control;
}

}  // namespace xlsb
