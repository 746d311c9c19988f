/*
 * Reads the revision groups of a log: cell changes, format changes, moves, and row or column
 * insertions and deletions. Each has a handler with a record range and a map; it fills a change
 * from the opening record and nested blocks, then hands it to the importer. Moves and insertions
 * open a group in the importer first, pass on the undo records and changes nested in them, and
 * close it at their end record. All handlers share one record reader, so a nested one advances the
 * stream for its carrier too.
 */
#include "filter/revision/group_readers.h"

#include "filter/core/biff12/record_group.h"
#include "filter/core/biff12/xf_props_decoder.h"
#include "filter/revision/cell_values.h"
#include "filter/revision/revision_fields.h"
#include "filter/revision/revision_import.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

// Turns a group that Process could not finish into an exception, so a nested failure also ends the
// groups around it.
void ProcessWhole(auto&& handler) {
  if (!handler.Process()) Throw(kDamagedPart);
}

// Reads a block of formats into a Dxf that the caller owns and that must outlive the handler. Each
// BrtDXF replaces the one before, so the last in the block counts.
class KRevisionDxfHandler : public KXlsbRecordBaseHandler<KRevisionDxfHandler> {
 public:
  KRevisionDxfHandler(KXlsbRecordReader& records, Dxf& format)
      : KXlsbRecordBaseHandler(records), format_(format) {}

  static RecordRange GetRecordRange() { return {BrtBeginDXFs, BrtEndDXFs}; }

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers =
        MakeHandlerMap<KRevisionDxfHandler>({{BrtDXF, &KRevisionDxfHandler::OnBrtDXF}});
    return kHandlers;
  }

 private:
  void OnBrtDXF(FieldCursor fields) { format_ = ParseRevisionDxf(fields); }

  Dxf& format_;
};

// Gathers one cell change. The opening record says which old parts will follow, the value records
// and format blocks fill them in, and the end record delivers the result. ReadCellChange makes a
// new handler per group, so the change and the turn counters start fresh.
class KRevisionCellChangeHandler : public KXlsbRecordBaseHandler<KRevisionCellChangeHandler> {
 public:
  KRevisionCellChangeHandler(KXlsbRecordReader& records, RevisionImport& import)
      : KXlsbRecordBaseHandler(records), import_(import) {}

  static RecordRange GetRecordRange() { return {BrtRRChgCell, BrtRREndChgCell}; }

  static const auto& GetRecordMap() {
    using Self = KRevisionCellChangeHandler;
    static constexpr auto kHandlers = MakeHandlerMap<Self>({
        {BrtRRChgCell, &Self::OnBrtRRChgCell},
        {BrtCellBlank, &Self::OnCell},
        {BrtCellRk, &Self::OnCell},
        {BrtCellError, &Self::OnCell},
        {BrtCellBool, &Self::OnCell},
        {BrtCellReal, &Self::OnCell},
        {BrtCellSt, &Self::OnCell},
        {BrtCellIsst, &Self::OnCell},
        {BrtCellRString, &Self::OnCell},
        {BrtFmlaString, &Self::OnCell},
        {BrtFmlaNum, &Self::OnCell},
        {BrtFmlaBool, &Self::OnCell},
        {BrtFmlaError, &Self::OnCell},
        {BrtBeginDXFs, &Self::OnBrtBeginDXFs},
        {BrtRREndChgCell, &Self::OnBrtRREndChgCell},
    });
    return kHandlers;
  }

 private:
  /// Tells whose the next value, or the next format, is. A group has at most two of each.
  struct Turns {
    bool startsWithOld = false;
    size_t taken = 0;

    // With startsWithOld the calls yield before, after, then null. Without it the first yields
    // after, since there is no old item to expect. The count goes up on every call, so a third
    // item is refused in either case.
    CellState* Next(CellChange& change) {
      if (++taken > 2) return nullptr;
      return taken == 1 && startsWithOld ? &change.before : &change.after;
    }
  };

  static CellState StateOf(u32 word, const rr_cell::StateBits& bits) {
    return {.formatTracked = bits.formatTracked.In(word),
            .showsPhonetic = bits.showsPhonetic.In(word)};
  }

  void OnBrtRRChgCell(FieldCursor fields) {
    using namespace rr_cell;
    if (fields.Left() < kSize) return;
    change_.prefix = ReadPrefix(fields);
    change_.cell = {fields.I32(), fields.I32()};
    const auto word = fields.U32();
    // The raw word is kept beside the decoded flags, so bits that no field covers are not lost.
    change_.flagsAsRead = word;
    DecodeFlags(word, kFlags, change_);
    change_.displayFormat = kDisplayFormat.In<u8>(word);
    change_.reservedAsRead = fields.U64();
    // Replaces both states whole, which is harmless only because values and formats come after the
    // opening record.
    change_.before = StateOf(word, kBefore);
    change_.after = StateOf(word, kAfter);
    values_.startsWithOld = kHasOldValue.In(word);
    // An old format block is expected only if the old format was tracked and was not the default.
    // If it was the default, the first block already belongs to the new state.
    formats_.startsWithOld = kBefore.formatTracked.In(word) && !kBefore.defaultFormat.In(word);
  }

  void OnCell(FieldCursor fields) {
    // The turn is taken before decoding. If the old value is a BrtCellIsst, which yields nothing,
    // the next record must still land in after and not slip into before.
    auto* state = values_.Next(change_);
    if (!state) return;
    if (auto value = RevisionCellValueToToken(Records().Type(), fields, import_)) {
      state->value = std::move(*value);
    }
  }

  void OnBrtBeginDXFs(FieldCursor) {
    // Formats have turns of their own, so a change may carry two values but one format, or the
    // reverse.
    if (auto* state = formats_.Next(change_)) {
      // emplace makes the format present even when the block turns out to hold no BrtDXF.
      ProcessWhole(KRevisionDxfHandler(Records(), state->format.emplace()));
    }
  }

  void OnBrtRREndChgCell(FieldCursor) {
    // Has to come before the move below, which gives the prefix away with the rest of the change.
    import_.LookUpReviewed(change_.prefix);
    import_.importer.AddChange(std::move(change_));
  }

  RevisionImport& import_;
  CellChange change_;
  Turns values_;
  Turns formats_;
};

// Gathers one format change: the opening record gives the ranges and flags, an optional block
// gives the format, and the end record delivers both.
class KRevisionFormatHandler : public KXlsbRecordBaseHandler<KRevisionFormatHandler> {
 public:
  KRevisionFormatHandler(KXlsbRecordReader& records, IRevisionImporter& importer)
      : KXlsbRecordBaseHandler(records), importer_(importer) {}

  static RecordRange GetRecordRange() { return {BrtRRFormat, BrtRREndFormat}; }

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers = MakeHandlerMap<KRevisionFormatHandler>({
        {BrtRRFormat, &KRevisionFormatHandler::OnBrtRRFormat},
        {BrtBeginDXFs, &KRevisionFormatHandler::OnBrtBeginDXFs},
        {BrtRREndFormat, &KRevisionFormatHandler::OnBrtRREndFormat},
    });
    return kHandlers;
  }

 private:
  void OnBrtRRFormat(FieldCursor fields) {
    change_ = {};
    if (fields.Left() < rr_format::kSize) return;
    change_.prefix = ReadPrefix(fields);
    change_.flagsAsRead = fields.U8();
    DecodeFlags(*change_.flagsAsRead, rr_format::kFlags, change_);
    change_.firstCharacter = fields.U32();
    change_.characterCount = fields.U32();
    // The count is in bytes, so it is divided by the size of one range: three times kRfxSize gives
    // three ranges, and a remainder is dropped.
    change_.ranges.resize(fields.Count(sizeof(u8)) / FieldCursor::kRfxSize);
    for (auto& range : change_.ranges) range = fields.Rfx();
  }

  void OnBrtBeginDXFs(FieldCursor) {
    ProcessWhole(KRevisionDxfHandler(Records(), change_.format.emplace()));
  }

  void OnBrtRREndFormat(FieldCursor) { importer_.AddChange(std::move(change_)); }

  IRevisionImporter& importer_;
  FormatChange change_;
};

class KRevisionUndoHandler : public KXlsbRecordBaseHandler<KRevisionUndoHandler> {
 public:
  KRevisionUndoHandler(KXlsbRecordReader& records, IRevisionImporter& importer)
      : KXlsbRecordBaseHandler(records), importer_(importer) {}

  // The group is a single record, which both opens and closes the range.
  static RecordRange GetRecordRange() { return {BrtUCR, BrtUCR}; }

  static const auto& GetRecordMap() {
    static constexpr auto kHandlers =
        MakeHandlerMap<KRevisionUndoHandler>({{BrtUCR, &KRevisionUndoHandler::OnBrtUCR}});
    return kHandlers;
  }

 private:
  void OnBrtUCR(FieldCursor fields) {
    // A record below the fixed size is dropped whole, and no undo entry is added.
    if (fields.Left() < rr_undo::kSize) return;
    UndoInfo undo{.tokenIndex = fields.U16(), .tokenId = fields.U8()};
    undo.flagsAsRead = fields.U8();
    // Must run before inName is tested below, as that flag comes from this byte.
    DecodeFlags(*undo.flagsAsRead, rr_undo::kFlags, undo);
    undo.reservedAsRead = fields.U32();
    undo.range = fields.Rfx();
    // Read even when the undo belongs to a name, because the sheet id and the name lie behind it;
    // the address is then discarded. Braces guarantee that the two numbers are read left to right.
    const CellAddress cell{fields.I32(), fields.I32()};
    undo.sheetId = fields.U16();
    if (undo.inName) {
      undo.name = fields.ReadXLWideString();
    } else {
      undo.cell = cell;
    }
    importer_.AddUndo(std::move(undo));
  }

  IRevisionImporter& importer_;
};

/// A group that carries other changes, from `Begin` to `End`. `T` has OnBegin.
template <class T, RecordType Begin, RecordType End>
class KCarrierHandler : public KXlsbRecordBaseHandler<T> {
 public:
  KCarrierHandler(KXlsbRecordReader& records, RevisionImport& import)
      : KXlsbRecordBaseHandler<T>(records), import_(import) {}

  static RecordRange GetRecordRange() { return {Begin, End}; }

  static const auto& GetRecordMap() {
    // The derived class supplies only OnBegin, which has to be public for this map to name it. The
    // rest is shared, so each carrier accepts the same nested records.
    static constexpr auto kHandlers = MakeHandlerMap<T>({
        {Begin, &T::OnBegin},
        {BrtUCR, &T::OnBrtUCR},
        {BrtRRChgCell, &T::OnBrtRRChgCell},
        {BrtRRFormat, &T::OnBrtRRFormat},
        {End, &T::OnEnd},
    });
    return kHandlers;
  }

 protected:
  RevisionImport& Import() const { return import_; }

 private:
  void OnBrtUCR(FieldCursor) {
    // The nested handler lists this same record in its own map, so it starts with the current
    // record and not the next.
    ProcessWhole(KRevisionUndoHandler(this->Records(), import_.importer));
  }
  void OnBrtRRChgCell(FieldCursor) { ReadCellChange(this->Records(), import_); }
  void OnBrtRRFormat(FieldCursor) { ReadFormatChange(this->Records(), import_); }
  // Closes the group that OnBegin opened; changes added in between belong to it.
  void OnEnd(FieldCursor) { import_.importer.EndGroup(); }

  RevisionImport& import_;
};

class KRevisionCellMoveHandler
    : public KCarrierHandler<KRevisionCellMoveHandler, BrtRRMove, BrtRREndMove> {
 public:
  using KCarrierHandler::KCarrierHandler;

  void OnBegin(FieldCursor fields) {
    if (fields.Left() < rr_move::kSize) return;
    // Brace initialization evaluates in order, so the prefix, both ranges and the final 16-bit
    // number are read as they lie in the record.
    CellMove move{ReadPrefix(fields), fields.Rfx(), fields.Rfx(), fields.U16()};
    // Done on the prefix before BeginMove, so the importer receives it already looked up.
    Import().LookUpReviewed(move.prefix);
    Import().importer.BeginMove(move);
  }
};

class KRevisionRowColumnInsertDeleteHandler
    : public KCarrierHandler<KRevisionRowColumnInsertDeleteHandler, BrtRRInsDel, BrtRREndInsDel> {
 public:
  using KCarrierHandler::KCarrierHandler;

  void OnBegin(FieldCursor fields) {
    if (fields.Left() < rr_insert_delete::kSize) return;
    const auto [prefix, type] = ReadTypedPrefix(fields);
    // This byte lies between the prefix and the range, so it is read here and stored once the
    // change exists.
    const auto reserved = fields.U8();
    // Only the two insert types give true; any other type is passed on as a deletion.
    const bool inserts = type == RevisionType::InsertRows || type == RevisionType::InsertColumns;
    InsertDelete change{prefix, inserts, fields.Rfx()};
    change.reservedAsRead = reserved;
    Import().LookUpReviewed(change.prefix);
    Import().importer.BeginInsertDelete(change);
  }
};

}  // namespace

// Used for changes nested in a carrier as well, so the reader must stand on the BrtRRChgCell
// record when this is called.
void ReadCellChange(KXlsbRecordReader& records, RevisionImport& import) {
  ProcessWhole(KRevisionCellChangeHandler(records, import));
}

void ReadFormatChange(KXlsbRecordReader& records, RevisionImport& import) {
  ProcessWhole(KRevisionFormatHandler(records, import.importer));
}

void ReadCellMove(KXlsbRecordReader& records, RevisionImport& import) {
  ProcessWhole(KRevisionCellMoveHandler(records, import));
}

void ReadInsertDelete(KXlsbRecordReader& records, RevisionImport& import) {
  ProcessWhole(KRevisionRowColumnInsertDeleteHandler(records, import));
}

}  // namespace xlsb
