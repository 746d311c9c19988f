/*
 * Checks that data connections, query tables and volatile dependencies survive being opened and
 * saved. Small builders write the binary records by hand, PackageWith joins them into a package,
 * and a test either passes that through Resave or opens it, looks at the host's model and saves
 * it. Comparisons are of raw records, so a lost flag bit, a changed id or another order makes a
 * test fail. The same builders make input and expected output, so a changed default argument moves
 * both sides at once. A query table finds its connection by id and its cells by a defined name,
 * and is dropped when either is not found.
 */
#include <gmock/gmock.h>

#include "host/workbook/data_sources.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

const std::string kConnectionsPart = "xl/connections.bin";
const std::string kQueryPart = "xl/queryTables/queryTable1.bin";
const std::string kTablePart = "xl/tables/table1.bin";
const std::string kVolatilePart = "xl/volatileDependencies.bin";

// These numbers are written into the records as they stand, so they are part of the file format
// and must not be renumbered.
enum SourceType : u32 { kOdbc = 1, kDao = 2, kFile = 3, kWeb = 4, kOleDb = 5, kText = 6, kAdo = 7 };

const Record kEnd{BrtEndExtConnection};

/// Without its strings. The versions are the one that refreshed it last and the oldest that can.
Record Begin(SourceType type, i32 id, u32 flags = 0x80040, const char* versions = "02 02") {
  // The order is fixed: two version bytes, password byte, reserved byte, refresh interval (0500 is
  // 5), flags, source type, reconnection method, id and credentials byte. The flag bits from 16 up
  // say which strings follow, in this order: data file, connection file, description, name,
  // sign-on id. So 0x80040 (bit 19) needs just the name, and 0x190040 (bits 16, 19 and 20) needs
  // file, name and sign-on id. A caller has to append as many strings as its flags announce.
  return Record{BrtBeginExtConnection, Hex(versions)}
      .Raw("02 00 0500")
      .U32(flags)
      .U32(type)
      .U32(1)
      .I32(id)
      .U8(0);
}

// With its default strings this is saved unchanged, so tests about ids or query tables use it as a
// plain connection, as in Database(4) + Database(2).
Records Database(i32 id, WStrView source = u"DSN=a", WStrView command = u"select 1") {
  return {Begin(kOdbc, id).Text(u"db"),
          Record{BrtBeginECDbProps}.U32(2).U8(2).Text(source).Text(command),
          Record{BrtEndECDbProps}, kEnd};
}

Records Part(const Records& connections) {
  return Records{{BrtBeginExtConnections}} + connections + Records{{BrtEndExtConnections}};
}

// The 16 is the id of the automatic format. BrtEndQSI is left to the caller, because refresh
// settings and fields go between the two records.
Record Query(u32 connectionId, WStrView name, u32 flags = 0x1A49) {
  return Record{BrtBeginQSI}.U32(flags).U16(16).U32(connectionId).Text(name);
}

/// The sheet has the name Sales_1 for A1:B3.
Package PackageWith(const Records& connections, const Records& sheetQuery = {}) {
  // The formula token 3b takes entry 0 of BrtExternSheet, which points at sheet 0 of this book,
  // then rows 0 to 2 and columns 0 to 1, which gives A1:B3. The width matters to the tests of
  // fields: two columns want two fields.
  const Records names{Record{BrtSupSelf}, Record{BrtExternSheet}.U32(1).U32(0).I32(0).I32(0),
                      Record{BrtName}
                          .Zeros(5)
                          .I32(0)
                          .Text(u"Sales_1")
                          .Formula("3b 0000 00000000 02000000 0000 0100")
                          .NoText()};
  auto package = MakePackage({.afterSheets = names});
  package.Add(kWorkbookPart, PartKind::Connections, kConnectionsPart, Part(connections));
  // Without query records there is no part at all, which differs from an empty one.
  if (!sheetQuery.empty()) package.Add(kSheetPart, PartKind::QueryTable, kQueryPart, sheetQuery);
  return package;
}

Records SavedConnections(const Records& connections, const Records& sheetQuery = {}) {
  return Resave(PackageWith(connections, sheetQuery)).RecordsOf(kConnectionsPart);
}

// Gives two records, begin and end, and WithFields counts on that pair. An empty name means that
// no string is written, not an empty string.
Records Field(u32 flags, u32 id, u32 columnId, WStrView name) {
  auto field = Record{BrtBeginQSIF}.U32(flags).U32(id).U32(columnId);
  return {name.empty() ? field : field.Text(name), Record{BrtEndQSIF}};
}

// The field count is half the number of records, so fields must consist of whole pairs from Field.
// The last U32(0) covers two 16-bit counts of unbound columns, left and right; tests that need
// them write this record themselves.
Records WithFields(const Record& query, u32 nextId, const Records& fields, u16 refreshFlags = 7) {
  return Records{query, Record{BrtBeginQSIR}.U16(refreshFlags).U32(nextId).U32(0),
                 Record{BrtBeginQSIFs}.U32(fields.size() / 2)} +
         fields + Records{{BrtEndQSIFs}, {BrtEndQSIR}, {BrtEndQSI}};
}

TEST(Connections, OfEveryKindComeBackWhole) {
  const auto textField = [](u32 format, u32 start) {
    return Record{BrtBeginECTwFldInfo}.U32(format).U32(start);
  };
  // The ids run from 1 to 6 without a gap or duplicate, so none has to change. The flags 0xF007B
  // have bits 16 to 19 set and so bring four strings; the other connections have just a name. The
  // DAO one has no properties while the ADO one has them with an empty source, and both states
  // must come back as they were.
  const Records connections{
      Begin(kOleDb, 1, 0xF007B, "08 00")
          .Text(u"C:\\a.mdb")
          .Text(u"a.odc")
          .Text(u"about")
          .Text(u"access"),
      Record{BrtBeginECDbProps}.U32(3).U8(2).Text(u"Provider=X").Text(u"Orders"),
      Record{BrtEndECDbProps},
      kEnd,
      Begin(kDao, 2).Text(u"recordset"),
      kEnd,
      Begin(kText, 3, 0x80040, "06 00").Text(u"text"),
      Record{BrtBeginECTxtWiz}.U32(0x56B11D).U16('|').U32(4).U8(',').U8('.').Text(u"D:\\a.csv"),
      Record{BrtBeginECTWFldInfoLst}.U32(2),
      textField(2, 0),
      textField(0, 12),
      Record{BrtEndECTWFldInfoLst},
      Record{BrtEndECTxtWiz},
      kEnd,
      Begin(kWeb, 4).Text(u"page"),
      Record{BrtBeginECWebProps}.U32(0x1FC01).U8(5).Text(u"http://h/").Text(u"a=1"),
      Record{BrtBeginEcWpTables}.U32(1),
      Record{BrtPCDIString}.Text(u"prices"),
      Record{BrtEndECWPTables},
      Record{BrtEndECWebProps},
      kEnd,
      Begin(kWeb, 5, 0x80010).Text(u"map"),
      Record{BrtBeginECWebProps}.U32(0x10302).U8(4).Text(u"\\\\srv\\a.xml"),
      Record{BrtEndECWebProps},
      kEnd,
      Begin(kAdo, 6).Text(u"recordset"),
      Record{BrtBeginECDbProps}.U32(2).U8(2).Text(u"").Text(u"select 2"),
      Record{BrtEndECDbProps},
      kEnd};
  const auto book = Open(PackageWith(connections));
  const auto all = book->Get<IConnections>().All();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0].dataFile, u"C:\\a.mdb");
  EXPECT_EQ(all[0].description, u"about");
  EXPECT_EQ(all[2].text.qualifier, TextQualifier::SingleQuote);
  EXPECT_EQ(all[2].text.firstRow, 4u);
  EXPECT_EQ(all[3].web.formatting, WebFormatting::RichText);
  // The stored type is kWeb, as for the connection before it, so the kind cannot be taken from the
  // type alone.
  EXPECT_EQ(all[4].kind, ConnectionKind::XmlMap);
  EXPECT_EQ(Save(*book).RecordsOf(kConnectionsPart), Part(connections));
}

TEST(Connections, MadeByTheHostAreRefreshableFromTheFirstVersionThatKnowsThem) {
  // The file's connection has id 2, so the new one gets 1, yet it is written second: the order is
  // that of arrival, not of ids. The interval of 5 given below equals the one that Begin writes,
  // and 02 02 are the versions expected for an ODBC source.
  const auto book = Open(PackageWith(Database(2)));
  book->Get<IConnections>().Add({.kind = ConnectionKind::Odbc,
                                 .name = u"new",
                                 .connectionString = u"DSN=b",
                                 .refreshInterval = 5});
  const auto saved = Save(*book).RecordsOf(kConnectionsPart);
  // The new one takes the lowest id that the file left free.
  EXPECT_EQ(AllOf(saved, BrtBeginExtConnection),
            (Records{Begin(kOdbc, 2).Text(u"db"), Begin(kOdbc, 1).Text(u"new")}));
}

// Ids left free by connections removed before the file was saved stay free, and what refers to a
// connection names it by its id; a damaged file's second connection of one id takes a free one.
TEST(Connections, KeepTheIdsOfTheirFile) {
  const Record end{BrtEndQSI};
  // The ids 4 and 2 are neither dense nor sorted. Renumbering them would leave the query table
  // pointing at another connection, or at none.
  const auto package = Resave(PackageWith(Database(4) + Database(2), {Query(4, u"Sales_1"), end}));
  EXPECT_EQ(package.RecordsOf(kConnectionsPart), Part(Database(4) + Database(2)));
  EXPECT_EQ(package.RecordsOf(kQueryPart), (Records{Query(4, u"Sales_1"), end}));
  // Both have id 2. The first keeps it and the second gets 1, the lowest free one, instead of
  // being dropped.
  EXPECT_EQ(AllOf(SavedConnections(Database(2) + Database(2)), BrtBeginExtConnection),
            (Records{Begin(kOdbc, 2).Text(u"db"), Begin(kOdbc, 1).Text(u"db")}));
}

TEST(Connections, ThatAreNotCarriedLeaveNothingToTheNext) {
  // The flags 0xD0000 have bits 16, 18 and 19 set, which calls for file, description and name. The
  // begin record is copied first, since Text appends to the record it is called on.
  const auto leftOut = [](const Record& begin, const Record& more) {
    return Records{Record(begin).Text(u"file").Text(u"about").Text(u"name"), more, kEnd};
  };
  const auto unnamed = Record{BrtBeginECParam}.U32(0).U32(0).Text(u"p");
  // The four connections in front are left out, with their strings, parameters and properties. If
  // reading kept any of that state, it would turn up in connection 9, which has just a name. Its
  // source also loses the prefix "ODBC;", so the expected result is the default DSN=a.
  const auto saved = SavedConnections(
      leftOut(Begin(kWeb, -1, 0xD0000), unnamed) + leftOut(Begin(kFile, 2, 0xD0000), unnamed) +
      leftOut(Begin(kOleDb, 3, 0xD0000), Record{BrtBeginECOlapProps}.Zeros(6)) +
      leftOut(Begin(kOleDb, 4, 0xD0000), Record{BrtBeginExtConn15}.U32(0).U8(2).NoText()) +
      Database(9, u"ODBC;DSN=a"));
  EXPECT_EQ(saved, Part(Database(9)));
}

// A deleted connection (flag bit 2) is kept for what still refers to it, with its source.
TEST(Connections, KeepTheirSignOnIdAndTheSourceAndCommandOfADeletedOne) {
  const auto props = [](u32 type, WStrView command) {
    return Record{BrtBeginECDbProps}.U32(type).U8(2).Text(u"DSN=a").Text(command);
  };
  const auto webProps =
      Record{BrtBeginECWebProps}.U32(0x1FC01).U8(5).Text(u"http://h/").Text(u"a=1");
  // Command type 3 names a table, so "Select * FROM [Orders]" is saved as the bare name Orders.
  // The deleted connection beside it has type 2, and its statement stays as it is. The flags
  // 0x80044 are the usual 0x80040 with the deleted bit, 4, added.
  const auto saved = SavedConnections(
      {Begin(kOdbc, 1, 0x190040).Text(u"file").Text(u"name").Text(u"sign-on"),
       props(3, u"Select * FROM [Orders]"), kEnd, Begin(kOdbc, 2, 0x80044).Text(u"gone"),
       props(2, u"select 1"), kEnd, Begin(kWeb, 3, 0x80044).Text(u"page"), webProps,
       Record{BrtEndECWebProps}, kEnd});
  // Record 0 opens the collection, so the first connection begins at 1.
  EXPECT_EQ(saved[1], Begin(kOdbc, 1, 0x190040).Text(u"file").Text(u"name").Text(u"sign-on"));
  EXPECT_EQ(AllOf(saved, BrtBeginECDbProps), (Records{props(3, u"Orders"), props(2, u"select 1")}));
  EXPECT_EQ(AllOf(saved, BrtBeginECWebProps), Records{webProps});
}

// The first as a real file has it, with another way to reconnect and to authenticate, and the flag
// bits 8 to 11 set, which no setting holds, a reserved byte filled and the spare bits of its
// database's strings set; the web query has bit 20 and spare bits of its strings set, and the text
// import an origin of older versions other than Windows and bit 23.
TEST(Connections, KeepWhatNoOtherSettingHolds) {
  const auto parameter = Record{BrtBeginECParam}.U32(0).U32(1).Text(u"p").Text(u"Which?");
  // The byte before the strings of a web query says which ones follow: 4 for the URL, 1 for the
  // posted data and 2 for the edit page. Elsewhere 5 therefore brings two strings, while 0xFF here
  // brings three and sets the spare bits too.
  const Records connections{
      Record{BrtBeginExtConnection, Hex("00 00 02 07 0000 130f0900 05000000 03000000 01000000 02")}
          .Text(u"C:\\TempSha\\Cust.accdb")
          .Text(u"Cust"),
      Record{BrtBeginECDbProps}.U32(3).U8(0xFE).Text(u"Provider=X").Text(u"Customer"),
      Record{BrtEndECDbProps},
      Record{BrtBeginECParams}.U32(1),
      parameter,
      Record{BrtEndECParam},
      Record{BrtEndECParams},
      kEnd,
      Begin(kWeb, 2).Text(u"page"),
      Record{BrtBeginECWebProps}
          .U32(0x110000)
          .U8(0xFF)
          .Text(u"http://h/")
          .Text(u"a=1")
          .Text(u"http://h/edit"),
      Record{BrtBeginEcWpTables}.U32(3),
      Record{BrtPCDIIndex}.U32(2),
      Record{BrtPCDIString}.Text(u"prices"),
      Record{BrtPCDIIndex}.U32(5),
      Record{BrtEndECWPTables},
      Record{BrtEndECWebProps},
      kEnd,
      Begin(kText, 3, 0x80040, "06 00").Text(u"text"),
      Record{BrtBeginECTxtWiz}.U32(0xD6B11E).U16('|').U32(4).U8(',').U8('.').Text(u"D:\\a.csv"),
      Record{BrtBeginECTWFldInfoLst}.U32(1),
      Record{BrtBeginECTwFldInfo}.U32(0).U32(0),
      Record{BrtEndECTWFldInfoLst},
      Record{BrtEndECTxtWiz},
      kEnd};
  const auto book = Open(PackageWith(connections));
  const auto& database = book->Get<IConnections>().All()[0];
  // In the hex above, 03000000 after the source type is the reconnection method and the last byte,
  // 02, is the credentials method.
  EXPECT_EQ(std::tuple(database.reconnection, database.credentials),
            std::tuple(ReconnectionMethod::Never, CredentialsMethod::Stored));
  const auto& web = book->Get<IConnections>().All()[1].web;
  EXPECT_EQ(web.editPage, u"http://h/edit");
  // A table is chosen by number or by name, and the mixed order has to survive, so both sorts stay
  // in one list.
  EXPECT_EQ(web.tables, (std::vector<WebTable>{2u, WStr(u"prices"), 5u}));
  EXPECT_EQ(Save(*book).RecordsOf(kConnectionsPart), Part(connections));
}

TEST(Connections, OfTextUseTheCustomDelimiterOnlyWhereTheirFlagSaysSo) {
  // The same settings with the flag of the custom delimiter set and clear.
  for (const u32 flags : {0x56B11Du, 0x16B11Du}) {
    const Records connections{
        Begin(kText, 1, 0x80040, "06 00").Text(u"text"),
        Record{BrtBeginECTxtWiz}.U32(flags).U16('|').U32(4).U8(',').U8('.').Text(u"D:\\a.csv"),
        Record{BrtBeginECTWFldInfoLst}.U32(1),
        Record{BrtBeginECTwFldInfo}.U32(0).U32(0),
        Record{BrtEndECTWFldInfoLst},
        Record{BrtEndECTxtWiz},
        kEnd};
    const auto book = Open(PackageWith(connections));
    EXPECT_EQ(book->Get<IConnections>().All()[0].text.customDelimiter,
              flags == 0x56B11D ? u'|' : u'\0');
    // With the flag clear the model shows no delimiter, yet the '|' in the record must still be
    // written back.
    EXPECT_EQ(Save(*book).RecordsOf(kConnectionsPart), Part(connections)) << flags;
  }
}

// A real book's text connection with its file made empty, or absent: it still does not ask for one,
// and the file stays empty or absent.
TEST(Connections, OfTextKeepTheirPromptForAFileAndAFileWithoutAName) {
  for (const u32 flags : {0x0010B11Du, 0x0030B11Du}) {
    for (const bool absent : {false, true}) {
      // The strings of the file name are the point here: NoText writes an absent string and
      // Text(u"") an empty one, which are different bytes. The two flag values differ in 0x200000,
      // so each kind of name is tried with that bit set and clear.
      auto wizard = Record{BrtBeginECTxtWiz}.U32(flags).U16(0).U32(1).U8('.').U8(',');
      absent ? wizard.NoText() : wizard.Text(u"");
      const Records connections{Begin(kText, 1, 0x80040, "06 00").Text(u"text"), wizard,
                                Record{BrtEndECTxtWiz}, kEnd};
      EXPECT_EQ(AllOf(SavedConnections(connections), BrtBeginECTxtWiz), Records{wizard})
          << flags << absent;
    }
  }
}

// The connection of a real book, with a password byte and a command type that name none.
TEST(Connections, KeepCodesThatNameNoneAsRead) {
  // The third byte, 03, is the password code and 0x13 the command type. The model falls back to
  // false and None for them, but saving from those values alone would write other codes, so the
  // numbers that were read have to be kept beside them.
  const Records connections{
      Record{BrtBeginExtConnection, Hex("00 00 03 00 0000 13000900 05000000 01000000 01000000 00")}
          .Text(u"C:\\TempSha\\Cust.accdb")
          .Text(u"Cust"),
      Record{BrtBeginECDbProps}.U32(0x13).U8(2).Text(u"Provider=X").Text(u"Customer"),
      Record{BrtEndECDbProps}, kEnd};
  const auto book = Open(PackageWith(connections));
  const auto& read = book->Get<IConnections>().All()[0];
  EXPECT_EQ(std::tuple(read.savePassword, read.database.commandType),
            std::tuple(false, CommandType::None));
  EXPECT_EQ(Save(*book).RecordsOf(kConnectionsPart), Part(connections));
}

TEST(Connections, OfAWebQueryThatFillsAMapStaySoBehindAUrlPrefix) {
  const auto webProps = [](WStrView url) {
    return Record{BrtBeginECWebProps}.U32(0x200).U8(4).Text(url);
  };
  const auto connection = [&](WStrView url) {
    return Records{Begin(kWeb, 1).Text(u"map"), webProps(url), {BrtEndECWebProps}, kEnd};
  };
  // The prefix "URL;" is removed from the address on saving, while the flag 0x200 stays set
  // although the address did not begin with http when it was read.
  EXPECT_EQ(SavedConnections(connection(u"URL;http://h/a.xml")),
            Part(connection(u"http://h/a.xml")));
}

TEST(Connections, KeepTheParametersOfAWebQuery) {
  const auto parameter = [](u32 flags, u32 type) {
    return Record{BrtBeginECParam}.U32(flags).U32(type).Text(u"p");
  };
  // The text has a spare bit of the flags set; the last cell has the volatile mark, whose unused
  // word holds 7.
  const Records parameters{parameter(0, 1).Text(u"Which?"),
                           parameter(1, 1).F64(2.5),
                           parameter(1, 0x800).F64(7),
                           parameter(0x101, 2).Text(u"x"),
                           parameter(1, 4).U8(1),
                           parameter(0xA, 0).Formula("3a 0000 01000000 0200"),
                           parameter(0xA, 0).Formula("19 01 0700 3a 0000 01000000 0200")};
  // The input is loose on purpose: the count is 0xFFFFFFFF, and the end records of the parameters
  // and of the web properties are absent. Reading must go by the parameter records themselves.
  const auto saved =
      SavedConnections(Records{Begin(kWeb, 1).Text(u"page"),
                               Record{BrtBeginECWebProps}.U32(0).U8(4).Text(u"http://h/"),
                               Record{BrtBeginECParams}.U32(0xFFFFFFFF)} +
                           parameters + Records{parameter(1, 4).U32(1), kEnd},
                       {Query(1, u"Sales_1"), {BrtEndQSI}});
  // Seven parameters from the list and the one added after them make 8.
  EXPECT_EQ(FirstOf(saved, BrtBeginECParams), Record{BrtBeginECParams}.U32(8));
  // The added parameter stores its truth value in four bytes; it is written back in one, like the
  // fifth.
  EXPECT_EQ(AllOf(saved, BrtBeginECParam), parameters + Records{parameter(1, 4).U8(1)});
}

TEST(QueryTables, OfASheetFindTheirRangeByNameAndTheirConnectionByItsId) {
  // A query table that is dropped leaves no part behind, so its absence is turned into empty
  // records that can be compared.
  const auto saved = [](const Records& query) {
    const auto package = Resave(PackageWith(Database(5) + Database(3), query));
    return package.parts.contains(kQueryPart) ? package.RecordsOf(kQueryPart) : Records();
  };
  const Record end{BrtEndQSI};
  // The defined name is Sales_1 and the query is called Sales-1: the lookup has to allow for the
  // character that a defined name cannot hold, and the query's own spelling is kept.
  EXPECT_EQ(saved({Query(3, u"Sales-1", 0x5A6), end}), (Records{Query(3, u"Sales-1", 0x5A6), end}));
  // No connection has id 4, and in the next case no range is called Nameless; either is enough to
  // drop the query table.
  EXPECT_EQ(saved({Query(4, u"Sales_1"), end}), Records());
  EXPECT_EQ(saved({Query(5, u"Nameless"), end}), Records());
}

// A field keeps its ids, gaps, order and all; the one that the host adds for the second column of
// the range, or whose id another field has, gets one above the others and the next of the file.
TEST(QueryTables, OfASheetKeepTheIdsOfTheirFields) {
  const auto resave = [](u32 nextId, const Records& fields) {
    return Resave(PackageWith(Database(5), WithFields(Query(5, u"Sales_1"), nextId, fields)))
        .RecordsOf(kQueryPart);
  };
  const auto a = [](u32 id, u32 columnId) { return Field(0x10, id, columnId, u"a"); };
  const auto b = [](u32 id, u32 columnId) { return Field(0x10, id, columnId, u"b"); };
  // In the first case the range has two columns and one field, so an unnamed field gets 9, which
  // is above 8 and also the file's next id, and the next becomes 10. In the second the ids 5 and 2
  // are unique and stay, as does 7. In the third both fields have 4: the first keeps it, the
  // second gets 5, because the stored next id of 2 is already passed, and 6 is saved as the next.
  const struct {
    u32 nextId;
    Records fields;
    u32 savedNextId;
    Records saved;
  } cases[] = {
      {9, a(8, 0), 10, a(8, 0) + Field(1, 9, 9, u"")},
      {7, a(5, 5) + b(2, 3), 7, a(5, 5) + b(2, 3)},
      {2, a(4, 4) + b(4, 4), 6, a(4, 4) + b(5, 5)},
  };
  for (const auto& [nextId, fields, savedNextId, saved] : cases) {
    EXPECT_EQ(resave(nextId, fields), WithFields(Query(5, u"Sales_1"), savedNextId, saved));
  }
}

// Both values differ from the default of Query, so flags rebuilt from defaults would fail here.
TEST(QueryTables, KeepThePartsOfTheirAutomaticFormatThatARefreshApplies) {
  // Alignment and protection, as a text import has them; then numbers, fonts, borders, patterns.
  for (const u32 flags : {0x49A89u, 0x3EA49u}) {
    const auto saved = Resave(PackageWith(Database(3), {Query(3, u"Sales_1", flags), {BrtEndQSI}}));
    EXPECT_EQ(saved.RecordsOf(kQueryPart), (Records{Query(3, u"Sales_1", flags), {BrtEndQSI}}));
  }
}

// As a real file has them, with automatic format 5, the refresh flag 0x4000, which no setting
// holds, a field that fills formulas down (0x20), unbound columns and a field that the user
// removed.
TEST(QueryTables, KeepTheirFormatRefreshSettingsAndRemovedFields) {
  const auto query = [](u32 connectionId) {
    return Record{BrtBeginQSI}.U32(0x101A41).U16(5).U32(connectionId).Text(u"Sales_1");
  };
  const auto stored = [&](u32 connectionId) {
    // After the flags come the next field id, 3, and the unbound columns, 1 on the left and 2 on
    // the right. Removed fields stand after the list of fields but still inside the refresh block.
    return Records{query(connectionId), Record{BrtBeginQSIR}.U16(0x4017).U32(3).U16(1).U16(2),
                   Record{BrtBeginQSIFs}.U32(2)} +
           Field(0x30, 1, 1, u"Target Currency") + Field(0x10, 2, 2, u"Rate") +
           Records{{BrtEndQSIFs},
                   Record{BrtBeginDeletedNames}.U32(1),
                   Record{BrtBeginDeletedName}.Text(u"Old Rate"),
                   {BrtEndDeletedName},
                   {BrtEndDeletedNames},
                   {BrtEndQSIR},
                   {BrtEndQSI}};
  };
  const auto book = Open(PackageWith(Database(3), stored(3)));
  const auto& read = book->Sheet(0).Get<IQueryTables>().All()[0];
  EXPECT_EQ(std::tuple(read.autoFormatId, read.deletedFields, read.unboundColumnsRight),
            std::tuple(u16{5}, std::vector<WStr>{u"Old Rate"}, u16{2}));
  EXPECT_EQ(Save(*book).RecordsOf(kQueryPart), stored(3));
}

// The query table of a real book, with both ways of growing set and the flag of column information
// cleared while the two that go with it stay set; then the same without fields.
TEST(QueryTables, KeepTheSettingsOfTheirLastRefreshWithOrWithoutFields) {
  const auto fields = Field(0x10, 1, 1, u"Target Currency") + Field(0x10, 2, 2, u"Exchange Rate");
  const auto withFields = [&](u32 connectionId) {
    // 0x101AC1 is 0x101A41 with 0x80 added, so 0x40 and 0x80 are set together. The refresh flags
    // 0x16 are 0x17 without the lowest bit; bits 1 and 2 must not be cleared along with it.
    return WithFields(Query(connectionId, u"Sales_1", 0x101AC1), 3, fields, 0x16);
  };
  const auto withoutFields = [](u32 connectionId) {
    // The range has two columns, but an empty list of fields stays empty, unlike a list that is
    // merely too short. The next id, 5, is kept although no field uses an id.
    return Records{Query(connectionId, u"Sales_1", 0x101A41),
                   Record{BrtBeginQSIR}.U16(0x4016).U32(5).U16(1).U16(2),
                   Record{BrtBeginQSIFs}.U32(0),
                   {BrtEndQSIFs},
                   Record{BrtBeginDeletedNames}.U32(1),
                   Record{BrtBeginDeletedName}.Text(u"Old Rate"),
                   {BrtEndDeletedName},
                   {BrtEndDeletedNames},
                   {BrtEndQSIR},
                   {BrtEndQSI}};
  };
  EXPECT_EQ(Resave(PackageWith(Database(3), withFields(3))).RecordsOf(kQueryPart), withFields(3));
  EXPECT_EQ(Resave(PackageWith(Database(3), withoutFields(3))).RecordsOf(kQueryPart),
            withoutFields(3));
}

TEST(QueryTables, AndTheirConnectionsKeepTheirUidsAndTheFlagsThatNoSettingHolds) {
  // The id is 16 bytes long, one given and 15 zeros. It stands in its own block directly before
  // the record it belongs to.
  const auto uid = [](const char* version, u8 first) {
    return Records{{BrtACBegin, Hex(version)}, Record{BrtUid}.U8(first).Zeros(15), {BrtACEnd}};
  };
  // As Excel writes them: each kind in a block of its own version. The flags of the query table
  // have bit 20 set, which no setting holds.
  const auto query = uid("0100 05110080", 0x16) + Records{Query(3, u"Sales_1", 0x101A41)};
  // The first bytes 0x15 and 0x16 differ, and so do the block versions, so an id saved with the
  // wrong kind of object is noticed.
  const auto connections = uid("0100 04110080", 0x15) + Database(3);
  const auto saved = Resave(PackageWith(connections, query + Records{{BrtEndQSI}}));
  EXPECT_EQ(saved.RecordsOf(kConnectionsPart), Part(uid("0100 04110080", 0x15) + Database(3)));
  const Records savedQuery{Query(3, u"Sales_1", 0x101A41), {BrtEndQSI}};
  EXPECT_EQ(saved.RecordsOf(kQueryPart), uid("0100 05110080", 0x16) + savedQuery);
}

TEST(QueryTables, OfATableAreWrittenOnceWithTheIdsOfItsColumns) {
  // The number after the range is the source of the table: 3 for a query table, 0 for plain cells.
  // The range covers rows 0 to 2 and columns 0 to 1.
  const auto list = [](u32 type) {
    auto record = Record{BrtBeginList}.Rfx(0, 2, 0, 1).U32(type).U32(1).U32(1).U32(0).U32(0);
    record.Raw(Bytes(24, 0xFF)).U32(0).Text(u"T").Text(u"T").Text(u"");
    return record.NoText().NoText().NoText();
  };
  // The column's own id and the id of its query field are separate numbers. A field id of 0 means
  // that the column has no field.
  const auto column = [](u32 id, u32 fieldId, WStrView source, WStrView name) {
    auto record = Record{BrtBeginListCol}.U32(id).U32(0).Raw(Bytes(12, 0xFF)).U32(fieldId);
    return Records{record.Text(source).Text(name).Raw(Bytes(16, 0xFF)), {BrtEndListCol}};
  };
  const auto resave = [&](u32 connectionId) {
    auto package = PackageWith(Database(1));
    const auto id =
        package.Add(kSheetPart, PartKind::Table, kTablePart,
                    Records{list(3), Record{BrtBeginListCols}.U32(2)} + column(7, 1, u"7", u"a") +
                        column(2, 2, u"2", u"b") + Records{{BrtEndListCols}, {BrtEndList}});
    auto sheet = package.RecordsOf(kSheetPart);
    // The sheet names the table part by relationship id, so the record needs the id that Add
    // returned. It goes before the sheet's last record, which has to stay last.
    sheet.insert(sheet.end() - 1, Record{BrtListPart}.Text(id));
    package.Set(kSheetPart, sheet);
    package.Add(kTablePart, PartKind::QueryTable, kQueryPart,
                WithFields(Query(connectionId, u"Sales_1"), 3,
                           Field(0x10, 1, 7, u"a") + Field(0x10, 2, 2, u"b"), 0x17));
    return Resave(package);
  };

  const auto saved = resave(1);
  // The query table belongs to the table part. Writing it for the sheet as well would give the
  // same query two owners.
  EXPECT_THAT(saved.Related(kSheetPart, PartKind::QueryTable), testing::IsEmpty());
  EXPECT_THAT(saved.Related(kTablePart, PartKind::QueryTable), testing::ElementsAre(kQueryPart));
  EXPECT_EQ(
      saved.RecordsOf(kQueryPart),
      WithFields(Query(1, u"Sales_1"), 3, Field(0x10, 1, 7, u"a") + Field(0x10, 2, 2, u"b"), 0x17));
  EXPECT_EQ(saved.RecordsOf(kTablePart).front(), list(3));
  EXPECT_EQ(FirstOf(saved.RecordsOf(kTablePart), BrtBeginListCol),
            column(7, 1, u"7", u"a").front());
  // Without its connection the query table cannot be kept, so the table turns into one of plain
  // cells and stays in the book.
  EXPECT_EQ(resave(/*unknown*/ 2).RecordsOf(kTablePart).front(), list(0));

  // A column without a field, whose own id is that of another's field, gets a field of a free id.
  auto package = PackageWith(Database(1));
  // Column b has id 1 and no field, while field 1 already belongs to column a, whose id is 7.
  // Reusing the column's id would give two fields the id 1.
  const auto id =
      package.Add(kSheetPart, PartKind::Table, kTablePart,
                  Records{list(3), Record{BrtBeginListCols}.U32(2)} + column(7, 1, u"7", u"a") +
                      column(1, 0, u"1", u"b") + Records{{BrtEndListCols}, {BrtEndList}});
  auto sheet = package.RecordsOf(kSheetPart);
  sheet.insert(sheet.end() - 1, Record{BrtListPart}.Text(id));
  package.Set(kSheetPart, sheet);
  package.Add(
      kTablePart, PartKind::QueryTable, kQueryPart,
      WithFields(Query(1, u"Sales_1"), 3, Field(0x10, 1, 7, u"a") + Field(0x10, 0, 1, u"b"), 0x17));
  // The new field takes 3, the next id of the file, which then becomes 4. The column record has to
  // receive the same 3, or column and field would no longer match.
  const auto withNewField = Resave(package);
  EXPECT_EQ(
      withNewField.RecordsOf(kQueryPart),
      WithFields(Query(1, u"Sales_1"), 4, Field(0x10, 1, 7, u"a") + Field(0x10, 3, 1, u"b"), 0x17));
  EXPECT_EQ(AllOf(withNewField.RecordsOf(kTablePart), BrtBeginListCol),
            (Records{column(7, 1, u"7", u"a").front(), column(1, 3, u"1", u"b").front()}));
}

Record VolatileCell(u32 row, u32 column, u32 sheet) {
  return Record{BrtVolRef}.U32(row).U32(column).U32(sheet);
}

TEST(VolatileDependencies, TellTheHostTheCellsThatExist) {
  // The book has one sheet, so sheet 1 does not exist; row 0x100000 and column 0x4000 are each one
  // past the end of the grid. The fifth record stops before its sheet number, and the last one
  // loses a byte below.
  auto package = MakePackage();
  package.Add(
      kWorkbookPart, PartKind::VolatileDependencies, kVolatilePart,
      Records{VolatileCell(4, 2, 0), VolatileCell(0, 0, 1), VolatileCell(0x100000, 0, 0),
              VolatileCell(0, 0x4000, 0), Record{BrtVolRef}.U32(1).U32(1), VolatileCell(5, 5, 0)});
  // A part that is cut inside its last record does not keep the book from opening.
  package.parts.at(kVolatilePart).pop_back();
  const auto book = Open(package);
  EXPECT_THAT(book->Get<host::RealTimeData>().VolatileCells(),
              testing::ElementsAre(SheetCell{0, {4, 2}}));
  // The cells read from the file are not written back: the part is made from topics, and this book
  // has none.
  EXPECT_FALSE(Save(*book).parts.contains(kVolatilePart));
}

TEST(VolatileDependencies, AreWrittenFromTheTopicsThatHaveAValue) {
  const auto book = Open(MakePackage());
  auto& data = book->Get<host::RealTimeData>();
  // The first string is the server and the others are subtopics, of which an empty one still
  // counts.
  data.AddTopic({{u"quotes", u"", u"ACME"}, 1.5, {{0, {4, 2}}, {0, {5, 2}}}});
  // A topic with no value yet is skipped on saving, whereas the empty scalar of the next one
  // counts as a value and is written as error 0x2A, #N/A.
  data.AddTopic({{u"silent"}, std::nullopt, {{0, {}}}});
  data.AddTopic({{u"blank"}, Scalar(), {{0, {}}}});
  const auto topic = [](WStrView server, const Records& content) {
    return Records{Record{BrtBeginVolMain}.Text(server), {BrtBeginVolTopic}} + content +
           Records{{BrtEndVolTopic}, {BrtEndVolMain}};
  };
  const auto expected =
      Records{{BrtBeginVolDeps}, Record{BrtBeginVolType}.U32(0)} +
      topic(u"quotes",
            {Record{BrtVolNum}.F64(1.5), Record{BrtVolSubtopic}.Text(u""),
             Record{BrtVolSubtopic}.Text(u"ACME"), VolatileCell(4, 2, 0), VolatileCell(5, 2, 0)}) +
      topic(u"blank", {Record{BrtVolErr}.U8(0x2A), VolatileCell(0, 0, 0)}) +
      Records{{BrtEndVolType}, {BrtEndVolDeps}};
  EXPECT_EQ(Save(*book).RecordsOf(kVolatilePart), expected);
}

}  // namespace
}  // namespace test
