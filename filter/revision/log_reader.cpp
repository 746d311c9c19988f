/*
 * Reads a revision log in two passes over the same part: the first hands on the sheet renames
 * alone, the second every change that has a handler, in the order of the records. A change of one
 * record is decoded here and given to the importer. The four changes that take several records go
 * to the group readers, which move the shared record reader on to the end record, so that the
 * dispatch loop goes on behind the group. In the handlers for single records, one too short for
 * its fixed part is passed over without an error.
 */
#include "filter/revision/log_reader.h"

#include "filter/revision/group_readers.h"
#include "filter/revision/part_handler.h"
#include "filter/revision/revision_fields.h"
#include "filter/revision/revision_import.h"

namespace xlsb {
namespace {

void ReadSheetRename(FieldCursor fields, IRevisionImporter& importer) {
  if (fields.Left() < rr_prefix::kSize) return;
  // The braces matter: they evaluate their items from left to right, so the prefix, the old name
  // and the new name are read in the order of the record. Function arguments would give no such
  // order. The other changes built in braces here rely on this too.
  importer.AddChange(
      SheetRename{ReadPrefix(fields), fields.ReadXLWideString(), fields.ReadXLWideString()});
}

// Takes 6 bytes, the reserved word and then the flags. Both are also kept as read, for the writer
// to put back what NameState has no member for.
NameState ReadNameFlags(FieldCursor& fields) {
  const auto reserved = fields.U16();
  const auto word = fields.U32();
  NameState state{.functionGroup = rr_name::kFunctionGroup.In<u8>(word),
                  .shortcutKey = rr_name::kShortcutKey.In<u8>(word),
                  .flagsAsRead = word,
                  .reservedAsRead = reserved};
  DecodeFlags(word, rr_name::kFlags, state);
  return state;
}

/// Lets the importer know the sheets' new names before a formula uses them. It reads the whole
/// log before anything else does, and a save copies the log as it is.
class KRevisionLogPartRenameSheetHandler
    : public KXlsbPartBaseHandler<KRevisionLogPartRenameSheetHandler> {
 public:
  // The base tests this before it dispatches, so the sizes of records without a handler in this
  // map are checked as well.
  static constexpr bool kRefusesMisSizedRecords = true;

  explicit KRevisionLogPartRenameSheetHandler(IRevisionImporter& importer) : importer_(importer) {}

  static const auto& GetRecordMap() {
    using Self = KRevisionLogPartRenameSheetHandler;
    static constexpr auto kHandlers =
        MakeHandlerMap<Self>({{BrtRRRenSheet, &Self::OnBrtRRRenSheet}});
    return kHandlers;
  }

 private:
  void OnBrtRRRenSheet(FieldCursor fields) { ReadSheetRename(fields, importer_); }

  IRevisionImporter& importer_;
};

class KRevisionLogPartHandler : public KXlsbPartBaseHandler<KRevisionLogPartHandler> {
 public:
  explicit KRevisionLogPartHandler(RevisionImport& import)
      : import_(import), importer_(import.importer) {}

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KRevisionLogPartHandler>({
        {BrtRRInsDel, &KRevisionLogPartHandler::OnBrtRRInsDel},
        {BrtRRMove, &KRevisionLogPartHandler::OnBrtRRMove},
        {BrtRRChgCell, &KRevisionLogPartHandler::OnBrtRRChgCell},
        {BrtRRFormat, &KRevisionLogPartHandler::OnBrtRRFormat},
        {BrtRRUserView, &KRevisionLogPartHandler::OnBrtRRUserView},
        {BrtRRRenSheet, &KRevisionLogPartHandler::OnBrtRRRenSheet},
        {BrtRRInsertSh, &KRevisionLogPartHandler::OnBrtRRInsertSh},
        {BrtRRDefName, &KRevisionLogPartHandler::OnBrtRRDefName},
        {BrtRRNote, &KRevisionLogPartHandler::OnBrtRRNote},
        {BrtRRConflict, &KRevisionLogPartHandler::OnBrtRRConflict},
        {BrtRRAutoFmt, &KRevisionLogPartHandler::OnBrtRRAutoFmt},
    });
    return kHandlers;
  }

 private:
  // The cursor goes unused in these four, because a group reader begins on the current record of
  // Records() and needs the ones after it.
  void OnBrtRRInsDel(FieldCursor) { ReadInsertDelete(Records(), import_); }
  void OnBrtRRMove(FieldCursor) { ReadCellMove(Records(), import_); }
  void OnBrtRRChgCell(FieldCursor) { ReadCellChange(Records(), import_); }
  void OnBrtRRFormat(FieldCursor) { ReadFormatChange(Records(), import_); }
  void OnBrtRRRenSheet(FieldCursor fields) { ReadSheetRename(fields, importer_); }

  void OnBrtRRUserView(FieldCursor fields) {
    if (fields.Left() < rr_view::kSize) return;
    // The type in the prefix is all that tells the two changes apart; whatever is not AddView
    // counts as a removal.
    const auto [prefix, type] = ReadTypedPrefix(fields);
    importer_.AddChange(CustomViewChange{prefix, fields.Guid(), type == RevisionType::AddView});
  }

  void OnBrtRRInsertSh(FieldCursor fields) {
    if (fields.Left() < rr_insert_sheet::kSize) return;
    importer_.AddChange(
        SheetInsertion{ReadPrefix(fields), fields.U16(), fields.ReadXLWideString()});
  }

  void OnBrtRRDefName(FieldCursor fields) {
    if (fields.Left() < rr_name::kSize) return;
    NameChange change{ReadPrefix(fields)};
    change.scopeSheetId = fields.U16();
    change.flagsAsRead = fields.U8();
    change.ofCustomView = rr_name::kOfCustomView.In(*change.flagsAsRead);
    // The state after the change comes first, here and in the definitions below. Swapping the two
    // would turn the change round.
    change.after = ReadNameFlags(fields);
    change.before = ReadNameFlags(fields);
    fields.Skip(2 * sizeof(u32));  // The two function groups once more.
    change.name = fields.ReadXLWideString();
    ReadNameDefinition(fields, change.after);
    ReadNameDefinition(fields, change.before);
    importer_.AddChange(std::move(change));
  }

  void ReadNameDefinition(FieldCursor& fields, NameState& state) {
    // The fields follow one another without offsets, so each must be read even if it is empty or
    // unwanted. Leaving one out would shift all that comes after it, up to the other state's
    // formula.
    state.formula = import_.decoder.DecodeParsedFormula(fields, 0, FormulaSource::Revision).tokens;
    for (const auto& text : rr_name::kTexts) state.*text.member = fields.ReadXLWideString();
    fields.ReadXLWideString();  // The name's comment.
  }

  void OnBrtRRNote(FieldCursor fields) {
    if (fields.Left() < rr_note::kSize) return;
    NoteChange change{ReadPrefix(fields)};
    change.cell = {fields.I32(), fields.I32()};
    const auto word = fields.U32();
    change.flagsAsRead = word;
    // With neither bit set the action keeps its default, and with both set Added wins, as it is
    // tested last.
    if (rr_note::kDeleted.In(word)) change.action = NoteAction::Deleted;
    if (rr_note::kAdded.In(word)) change.action = NoteAction::Added;
    DecodeFlags(word, rr_note::kFlags, change);
    change.guid = fields.Guid();
    change.oldLength = fields.U32();
    change.addedLength = fields.U32();
    change.author = fields.ReadXLWideString();
    importer_.AddChange(std::move(change));
  }

  void OnBrtRRConflict(FieldCursor fields) {
    if (fields.Left() >= rr_prefix::kSize) importer_.AddChange(Conflict{ReadPrefix(fields)});
  }

  void OnBrtRRAutoFmt(FieldCursor fields) {
    if (fields.Left() < rr_auto_format::kSize) return;
    AutoFormatChange change{ReadPrefix(fields)};
    change.formatId = fields.U32();
    change.flagsAsRead = fields.U32();
    DecodeFlags(*change.flagsAsRead, rr_auto_format::kFlags, change);
    change.range = fields.Rfx();
    importer_.AddChange(change);
  }

  RevisionImport& import_;
  IRevisionImporter& importer_;
};

}  // namespace

HRESULT ReadRevisionLog(OpenXmlPart& log, RevisionImport& import) {
  const auto renames = KRevisionLogPartRenameSheetHandler(import.importer).Parse(log);
  // The second pass runs only if the first got through the whole log. When the first fails, the
  // importer has been given no change but the renames that came before the failure.
  return Failed(renames) ? renames : KRevisionLogPartHandler(import).Parse(log);
}

}  // namespace xlsb
