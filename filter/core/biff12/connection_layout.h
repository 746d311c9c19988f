// The records of the connections part and of query-table parts.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "platform/mapping.h"
#include "sdk/connections.h"
#include "sdk/query_tables.h"

namespace xlsb {

/// BrtBeginExtConnection
namespace ext_connection {

inline constexpr size_t kFixedSize = 23;

enum class SourceType : u32 { Odbc = 1, Dao = 2, File = 3, Web = 4, OleDb = 5, Text = 6, Ado = 7 };
enum class Password : u8 { Saved = 1, NotSaved = 2 };

// Lies between the bits of kFlags but is not in that table, so kOwnedFlags names it separately.
inline constexpr Flag kAlwaysUseConnectionFile{3};
// Bits 16 to 20 each tell whether an optional item is present.
inline constexpr Flag kHasDataFile{16};
inline constexpr Flag kHasConnectionFile{17};
inline constexpr Flag kHasDescription{18};
inline constexpr Flag kHasName{19};
inline constexpr Flag kHasSignOnId{20};

// Pairs a bit with the member that holds it. A row added here also becomes owned, through MaskOf.
// With bit 3 and the five presence flags, kOwnedFlags comes to 0x1F007F.
inline constexpr FlagMember<Connection> kFlags[] = {
    {Flag{0}, &Connection::keepAlive},     {Flag{1}, &Connection::neverRefreshed},
    {Flag{2}, &Connection::deleted},       {Flag{4}, &Connection::backgroundQuery},
    {Flag{5}, &Connection::refreshOnLoad}, {Flag{6}, &Connection::saveData},
};

/// What a save writes anew; the others stay as the file had them.
inline constexpr u32 kOwnedFlags = MaskOf(kFlags) | kAlwaysUseConnectionFile.Mask() |
                                   kHasDataFile.Mask() | kHasConnectionFile.Mask() |
                                   kHasDescription.Mask() | kHasName.Mask() | kHasSignOnId.Mask();

// Not one to one in either direction: Odbc and Dao share a kind, as do OleDb and Ado, while Web
// stands for both Web and XmlMap. The source type alone therefore cannot tell a web query from an
// XML map. File has no entry.
inline constexpr auto kKinds = MakeMapping<SourceType, ConnectionKind>({
    {SourceType::Odbc, ConnectionKind::Odbc},
    {SourceType::Dao, ConnectionKind::Odbc},
    {SourceType::OleDb, ConnectionKind::OleDb},
    {SourceType::Ado, ConnectionKind::OleDb},
    {SourceType::Web, ConnectionKind::Web},
    {SourceType::Web, ConnectionKind::XmlMap},
    {SourceType::Text, ConnectionKind::Text},
});

// Tells apart the source types that kKinds merges: Dao from Odbc, and Ado from OleDb. The plain
// Odbc and OleDb types have no entry.
inline constexpr auto kRecordsets = MakeMapping<SourceType, RecordsetKind>({
    {SourceType::Dao, RecordsetKind::Dao},
    {SourceType::Ado, RecordsetKind::Ado},
});

/// Of BrtBeginExtConn15.
inline constexpr Flag kDataModel{1};

}  // namespace ext_connection

/// BrtBeginECDbProps
namespace db_props {

inline constexpr size_t kFixedSize = 5;
inline constexpr Flag kHasCommand{1};

}  // namespace db_props

/// BrtBeginECWebProps
namespace web_props {

inline constexpr size_t kFixedSize = 5;

// The low eight bits are a number, not flags; kFormattings names only 0 to 2 of its 256 values.
inline constexpr BitField kFormatting{0, 8};
inline constexpr Flag kSourceIsXml{8};
inline constexpr Flag kImportsSourceData{9};

inline constexpr FlagMember<WebSettings> kFlags[] = {
    {Flag{10}, &WebSettings::preformattedTextToColumns},
    {Flag{11}, &WebSettings::consecutiveDelimitersAsOne},
    {Flag{12}, &WebSettings::columnsByFirstRow},
    {Flag{13}, &WebSettings::oldestImport},
    {Flag{14}, &WebSettings::datesAsText},
    {Flag{15}, &WebSettings::newerImport},
    {Flag{16}, &WebSettings::tablesOnly},
};

// Covers bits 0 to 16 without a gap, 0x1FFFF, so only the bits from 17 up stay as read.
inline constexpr u32 kOwnedFlags =
    MaskOf(kFlags) | kFormatting.Mask() | kSourceIsXml.Mask() | kImportsSourceData.Mask();

inline constexpr auto kFormattings = MakeMapping<u32, WebFormatting>({
    {0, WebFormatting::None},
    {1, WebFormatting::RichText},
    {2, WebFormatting::All},
});

// Of the byte that tells which strings follow.
inline constexpr Flag kHasPostText{0};
inline constexpr Flag kHasEditPage{1};
inline constexpr Flag kHasUrl{2};
// Comes to 0x07. These bits belong to a separate byte and must not be mixed with kOwnedFlags,
// whose low bits are the formatting.
inline constexpr u32 kStringFlags = kHasPostText.Mask() | kHasEditPage.Mask() | kHasUrl.Mask();

}  // namespace web_props

/// BrtBeginECTxtWiz
namespace text_wizard {

inline constexpr size_t kFixedSize = 12;
inline constexpr size_t kFieldSize = 8;

inline constexpr BitField kOldOrigin{0, 2};
// Bits 2 to 11, directly below the first flag of kFlags. The two bits under it are kOldOrigin,
// which kOwnedFlags leaves out.
inline constexpr BitField kOrigin{2, 10};
inline constexpr BitField kQualifier{18, 2};
inline constexpr Flag kHasNewOrigin{20};
// Has a name of its own although it is also a row of kFlags, where it stands apart from the run of
// bits 12 to 17.
inline constexpr Flag kPromptForFile{21};
inline constexpr Flag kHasCustomDelimiter{22};

/// The file counts the origins that are platforms from 0, the model from 1.
inline constexpr u32 kPlatformCount = 3;
inline constexpr u32 kWindowsOrigin = 1;

inline constexpr FlagMember<TextImportSettings> kFlags[] = {
    {Flag{12}, &TextImportSettings::delimited},
    {Flag{13}, &TextImportSettings::tab},
    {Flag{14}, &TextImportSettings::space},
    {Flag{15}, &TextImportSettings::comma},
    {Flag{16}, &TextImportSettings::semicolon},
    {Flag{17}, &TextImportSettings::consecutiveDelimitersAsOne},
    {kPromptForFile, &TextImportSettings::promptForFile},
};

/// The origin of older versions is kept as the file has it.
inline constexpr u32 kOwnedFlags =
    MaskOf(kFlags) | kOrigin.Mask() | kQualifier.Mask() | kHasCustomDelimiter.Mask();

// The field has two bits, so a file can also hold 3, which has no entry here.
inline constexpr auto kQualifiers = MakeMapping<u32, TextQualifier>({
    {0, TextQualifier::DoubleQuote},
    {1, TextQualifier::SingleQuote},
    {2, TextQualifier::None},
});

}  // namespace text_wizard

/// BrtBeginECParam
namespace connection_parameter {

enum class Kind : u32 { Prompt = 0, Value = 1, Cell = 2 };
// The values other than None are single bits, not a running count, so 3 is not a type.
enum class ValueType : u32 { None = 0, Number = 1, Text = 2, Bool = 4, Integer = 0x800 };

// Three bits wide, so values 3 to 7 can occur in a file without being a Kind. With the flag above
// it, the owned mask is 0x0F.
inline constexpr BitField kKind{0, 3};
inline constexpr Flag kRefreshOnChange{3};
inline constexpr u32 kOwnedFlags = kKind.Mask() | kRefreshOnChange.Mask();

}  // namespace connection_parameter

/// BrtBeginQSI, BrtBeginQSIR and BrtBeginQSIF
namespace query_table {

inline constexpr size_t kSettingsSize = 10;
inline constexpr size_t kRefreshSize = 10;
inline constexpr size_t kFieldSize = 12;

inline constexpr Flag kShrink{6};
inline constexpr Flag kOverwrite{7};

// Shrink wins over overwrite: 0xC0, with both bits set, gives InsertDeleteCells, 0x80 gives
// OverwriteCells, and neither bit gives InsertEntireRows. Both bits are in kOwnedFlags, since
// together they encode one style.
constexpr RefreshStyle RefreshStyleOf(u32 flags) {
  if (kShrink.In(flags)) return RefreshStyle::InsertDeleteCells;
  return kOverwrite.In(flags) ? RefreshStyle::OverwriteCells : RefreshStyle::InsertEntireRows;
}

// The rows marked kInverted have a bit of the opposite sense: a set bit 2 means that refresh is
// not enabled. Bits 6 and 7 are missing because they form the refresh style. Bit 4 is in neither
// place, so the owned mask is 0x7FFEF and a save leaves that bit as read.
inline constexpr FlagMember<QueryTable> kFlags[] = {
    {Flag{0}, &QueryTable::fieldNames},
    {Flag{1}, &QueryTable::rowNumbers},
    {Flag{2}, &QueryTable::enableRefresh, kInverted},
    {Flag{3}, &QueryTable::backgroundRefresh},
    {Flag{5}, &QueryTable::refreshOnLoad},
    {Flag{8}, &QueryTable::fillAdjacentFormulas},
    {Flag{9}, &QueryTable::saveData},
    {Flag{10}, &QueryTable::enableEditing, kInverted},
    {Flag{11}, &QueryTable::preserveFormatting},
    {Flag{12}, &QueryTable::adjustColumnWidth},
    {Flag{13}, &QueryTable::applyNumberFormats},
    {Flag{14}, &QueryTable::applyFonts},
    {Flag{15}, &QueryTable::applyAlignment},
    {Flag{16}, &QueryTable::applyBorders},
    {Flag{17}, &QueryTable::applyPatterns},
    {Flag{18}, &QueryTable::applyProtection},
};

/// What a save writes anew; the others stay as the file had them.
inline constexpr u32 kOwnedFlags = MaskOf(kFlags) | kShrink.Mask() | kOverwrite.Mask();

// The lowest bit of kColumnInfoFlags, which covers bits 0 to 2.
inline constexpr Flag kPreservesColumnInfo{0};
/// That flag and the two that go with it.
inline constexpr BitField kColumnInfoFlags{0, 3};
inline constexpr Flag kHeadersInLastRefresh{4};
// Comes to 0x17, so bit 3 between the two parts stays as the file had it.
inline constexpr u32 kOwnedRefreshFlags = kColumnInfoFlags.Mask() | kHeadersInLastRefresh.Mask();

inline constexpr Flag kUserInserted{0};
inline constexpr Flag kHasFieldName{4};
// Comes to 0x11; bits 1 to 3 are not owned.
inline constexpr u32 kOwnedFieldFlags = kUserInserted.Mask() | kHasFieldName.Mask();

}  // namespace query_table

}  // namespace xlsb
