// How a sheet is printed.
#pragma once

#include <optional>

#include "sdk/service.h"

enum class PrintedErrors : u8 { AsDisplayed = 0, Blank = 1, Dash = 2, NotAvailable = 3 };
enum class PrintedComments : u8 { AsDisplayed = 0, AtEnd = 1, None = 2 };

/// In inches.
struct PageMargins {
  double left = 0.75;
  double right = 0.75;
  double top = 1;
  double bottom = 1;
  double header = 0.5;
  double footer = 0.5;

  bool operator==(const PageMargins&) const = default;
};

struct PrintOptions {
  bool centreHorizontally = false;
  bool centreVertically = false;
  bool headings = false;
  bool gridlines = false;

  /// The file's flags, of which a save changes only those that the members above stand for.
  std::optional<u16> flagsAsRead;

  bool operator==(const PrintOptions&) const = default;
};

inline constexpr u16 kPaperA4 = 9;

struct PageSetupBlock {
  /// 0 leaves it to the printer.
  u16 paperSize = kPaperA4;
  bool portrait = true;

  /// In percent. The two page counts take its place when the sheet is fitted to pages.
  u32 scale = 100;
  u32 pagesWide = 1;
  u32 pagesHigh = 1;

  /// In dots per inch; 0 leaves it to the printer.
  u32 horizontalResolution = 0;
  u32 verticalResolution = 0;
  u32 copies = 1;

  /// None to go on from the page before.
  std::optional<i32> firstPageNumber{};
  /// What the file holds in place of a first page number that is not used.
  i32 unusedFirstPageNumber = 1;
  bool downThenOver = true;

  bool blackAndWhite = false;
  bool draft = false;
  PrintedComments comments = PrintedComments::None;
  PrintedErrors errors = PrintedErrors::AsDisplayed;

  /// The file's flags, of which a save changes only those that the members above stand for. None
  /// for a page set up without a file behind it.
  std::optional<u16> flagsAsRead{};

  /// The printer's own settings, which only the printer's driver reads; empty for none.
  Bytes printerSettings{};
  /// Its file named no settings with an empty id rather than with none; saved so while there are
  /// none.
  bool emptyPrinterSettingsIdAsRead = false;

  bool operator==(const PageSetupBlock&) const = default;
};

/// Each may hold formatting codes, such as "&P" for the page number or "&G" for its picture.
struct HeaderFooterSectionTexts {
  WStr left;
  WStr centre;
  WStr right;

  /// The whole text as the file had it, which a save keeps while it holds these sections.
  std::optional<WStr> asRead;

  bool operator==(const HeaderFooterSectionTexts&) const = default;
};

struct HeaderAndFooter {
  HeaderFooterSectionTexts header;
  HeaderFooterSectionTexts footer;

  bool operator==(const HeaderAndFooter&) const = default;
};

struct HeadersAndFooters {
  /// Those of the odd pages also serve the pages that are not different.
  HeaderAndFooter oddPages;
  HeaderAndFooter evenPages;
  HeaderAndFooter firstPage;
  bool differentOddAndEven = false;
  bool differentFirstPage = false;

  bool scaleWithDocument = true;
  bool alignWithMargins = true;

  /// Of the texts of a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  bool operator==(const HeadersAndFooters&) const = default;
};

/// A break between two pages. Its numbers are those of the file, even where they lie off the grid.
struct PageBreak {
  /// The last row or column of the page.
  i32 position = 0;

  /// The columns or rows that the break runs along.
  i32 first = 0;
  i32 last = 0;

  /// The user set it, rather than the program that paginated the sheet.
  bool manual = true;

  /// A pivot table set it, to print its items on pages of their own.
  bool ofPivotTable = false;

  /// The two words of a break from a file, which may spell true other than as 1. Saved as read
  /// while they mean what the break holds.
  std::optional<u32> manualAsRead{};
  std::optional<u32> ofPivotTableAsRead{};

  bool operator==(const PageBreak&) const = default;
};

/// Of print settings that the file gave only in part.
struct AbsentPrintRecords {
  bool margins = false;
  bool options = false;
  bool headersAndFooters = false;

  bool operator==(const AbsentPrintRecords&) const = default;
};

struct PrintSettings {
  PrintOptions options;
  PageMargins margins;
  bool fitToPages = false;

  /// None until the user sets up the page.
  std::optional<PageSetupBlock> page;

  HeadersAndFooters texts;
  std::vector<PageBreak> rowBreaks;
  std::vector<PageBreak> columnBreaks;

  bool operator==(const PrintSettings&) const = default;
};

class IPageSetup : public Service<SheetService::PageSetup> {
 public:
  virtual const PrintSettings& Settings() const = 0;
  virtual void SetSettings(PrintSettings settings) = 0;
};
