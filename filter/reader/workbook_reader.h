#pragma once

#include "filter/pivot/cache_lists.h"
#include "filter/reader/book_protection_reader.h"
#include "filter/reader/book_settings_reader.h"
#include "filter/reader/defined_names_reader.h"
#include "filter/reader/externals_reader.h"
#include "sdk/workbook.h"

class WorkbookPart;

namespace xlsb {

/// Reads the workbook part and, at its end, every part that it refers to, the sheets included.
class KWorkbookPartHandler {
 public:
  KWorkbookPartHandler(KXlsbImportContext& context, WorkbookPart& part);

  /// Throws whatever keeps any of those parts from being read whole.
  void Read();

  /// Whether the part had its end record and at least one sheet.
  bool HasSheets() const { return sawEndOfBook_ && !sheets_.empty(); }

 private:
  struct SheetEntry {
    SheetVisibility visibility = SheetVisibility::Visible;
    u32 state = 0;
    u32 tabId = 0;
    WStr relationshipId;

    /// Null until the list has ended.
    ISheet* sheet = nullptr;
  };

  bool HandleRecord();

  void OnBrtBundleSh(FieldCursor fields);
  void OnBrtEndBundleShs(FieldCursor fields);
  void OnBrtUserBookView(FieldCursor fields);
  void AddSheetsToBook();

  // In end_of_book.cpp
  void OnBrtEndBook(FieldCursor fields);
  void RefuseSharedSheetParts() const;
  void ReadDataSources();
  void ReadNamesAndTables();
  void ReadSheets();
  void ReadSheet(const SheetEntry& entry);

  KXlsbImportContext& context_;
  WorkbookPart& part_;
  KXlsbRecordReader records_;
  std::vector<SheetEntry> sheets_;
  size_t sheetsInBook_ = 0;
  // Of the sheets after those in the book, until they are added: a book may have tens of
  // thousands of sheets, which then hold their names themselves.
  std::vector<WStr> namesToAdd_;
  bool sawEndOfBook_ = false;

  // The families of records that have a reader of their own.
  KBookSettingsReader settings_;
  KCacheListReader caches_;
  KBookProtectionReader protection_{context_};
  KExternalsReader externals_{context_, part_};
  KDefinedNamesReader names_{context_};
};

}  // namespace xlsb
