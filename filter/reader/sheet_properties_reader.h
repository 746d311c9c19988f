#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/core/biff12/foreign_block_reader.h"
#include "filter/core/biff12/record_types.h"
#include "filter/reader/sheet_source.h"
#include "sdk/foreign_blocks.h"
#include "sdk/sheet_properties.h"

struct PrintSettings;

namespace xlsb {

/// Reads the settings of a whole sheet, its code name and its custom properties.
class KSheetPropertiesReader {
 public:
  /// `print` is told whether the sheet is fitted to pages.
  KSheetPropertiesReader(const SheetSource& source, PrintSettings& print)
      : source_(source), print_(print) {}

  bool Offer();

  /// For the records that no other family takes, such as a uid.
  bool OfferUnclaimed();
  /// Before the other families: the records of a consolidation's block, which are kept as read.
  bool OfferConsolidation() {
    // Asked of every record, and nearly always outside a block.
    if (!openConsolidation_ && source_.records.Type() != BrtBeginDCon) return false;
    return OfferConsolidationRecord();
  }
  /// Before each record of the sheet is offered.
  void NoteRecord(RecordType type) {
    // The sheet's own uid is its last record; others belong to what follows them.
    if (type != BrtACBegin && type != BrtACEnd) uid_.reset();
  }
  /// After it was offered, with whether a family took it.
  void Follow(bool handled) { foreign_.Follow(source_.records, handled); }
  /// Whether a record that another family takes needs none of the three calls above: no uid waits
  /// for what follows it, and no block of a consolidation or of another program is open. A cell
  /// record opens none and closes none.
  bool Idle() const { return !uid_ && !openConsolidation_ && !foreign_.InBlock(); }
  /// The uid just before the current record, which is then its own.
  std::optional<GUID> TakeUid();
  /// At the end of the sheet: what the records only collected, with the records that the other
  /// families found missing.
  void HandOver(const AbsentSheetRecords& absent);

  /// At the end of the sheet. A property whose part is missing has an empty value.
  void ReadCustomProperties() const;

 private:
  struct CustomPropertyEntry {
    WStr name;
    WStr relationshipId;
  };

  bool OfferConsolidationRecord();
  void OnBrtWsProp(FieldCursor fields);
  void OnBrtCsProp(FieldCursor fields);
  void OnBrtSheetCalcProp(FieldCursor fields);
  void OnBrtBigName(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);

  Bytes ReadCustomProperty(WStrView relationshipId) const;

  const SheetSource& source_;
  PrintSettings& print_;
  std::vector<CustomPropertyEntry> customProperties_;
  std::optional<GUID> uid_;
  /// A record of the sheet's settings was read, so that the sheet has them of its own.
  bool propertiesRead_ = false;
  bool fullCalculationOnLoad_ = false;
  std::optional<u8> calculationFlags_;
  KForeignBlockReader foreign_;
  std::vector<KeptRecord> consolidation_;
  /// The block being read.
  std::optional<std::vector<KeptRecord>> openConsolidation_;
};

}  // namespace xlsb
