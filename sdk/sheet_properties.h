// The settings that hold for a whole sheet, and the data that macros and add-ins attach to it.
#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/foreign_blocks.h"
#include "sdk/format.h"
#include "sdk/page_setup.h"
#include "sdk/service.h"

/// Of the records that always stand for a sheet's settings, those that its file left out.
struct AbsentSheetRecords {
  bool protection = false;
  bool formatInfo = false;
  /// Of the margins and print options; the texts of headers and footers are written only where
  /// there are some.
  AbsentPrintRecords print{};

  bool operator==(const AbsentSheetRecords&) const = default;
};

struct SheetProperties {
  XlsbColor tabColor;
  bool showPageBreaks = true;

  /// A filter hides rows.
  bool filterMode = false;

  // Of the outline.
  bool applyStyles = false;
  bool summaryRowsBelow = true;
  bool summaryColumnsRight = true;
  bool showOutlineSymbols = true;

  /// Formulas are calculated, and entered, by the rules of an older spreadsheet program.
  bool transitionEvaluation = false;
  bool transitionEntry = false;

  /// Windows scroll in step, sideways and up and down, from this cell (-1 where none).
  bool syncHorizontal = false;
  bool syncVertical = false;
  i32 syncRow = -1;
  i32 syncColumn = -1;

  /// The file's flags, of which a save changes only those that the members above stand for. None
  /// for a sheet without a file behind it.
  std::optional<u32> flagsAsRead;
  /// Its file gave the code name as absent rather than empty; saved so while the sheet has none.
  bool absentCodeNameAsRead = false;

  /// The sheet is calculated in full when it is opened; none: as the book says.
  std::optional<bool> fullCalculationOnLoad;
  /// Of a sheet whose file gives its calculation flags: them as read. A save gives back the record
  /// and the bits that nothing here stands for.
  std::optional<u8> calculationFlagsAsRead;

  /// A save leaves each out again while the sheet holds what a reader takes in its place; a sheet
  /// without a file behind it lacks none.
  AbsentSheetRecords absentRecords{};

  /// Tells this sheet from others when versions of the book are merged.
  std::optional<GUID> uid;

  /// What other programs keep for themselves in the sheet's part.
  std::vector<ForeignBlock> foreignBlocks;

  /// The settings of the last consolidation of data into the sheet, and its sources, as the file
  /// had them; the host does not consolidate.
  std::vector<KeptRecord> consolidation{};

  /// The cells that the watch window shows, the smart tags of cells, the scenarios of the
  /// what-if analysis and the items published as web pages, as the file had them; the host
  /// neither watches cells, recognises their content, shows scenarios nor publishes.
  std::vector<KeptRecord> cellWatches{};
  std::vector<KeptRecord> cellSmartTags{};
  std::vector<KeptRecord> scenarios{};
  std::vector<KeptRecord> webPublishing{};

  bool operator==(const SheetProperties&) const = default;
};

class ISheetProperties : public Service<SheetService::Properties> {
 public:
  virtual const SheetProperties& Properties() const = 0;
  virtual void SetProperties(const SheetProperties& properties) = 0;
};

struct CustomSheetProperty {
  WStr name;

  /// Mostly UTF-16 text without a terminator, but it may be anything.
  Bytes value;
};

class ICustomSheetProperties : public Service<SheetService::CustomProperties> {
 public:
  /// In the order of adding; names may repeat.
  virtual std::span<const CustomSheetProperty> All() const = 0;
  virtual void Add(CustomSheetProperty property) = 0;
};
