// A history on its way from file to file, and the requests that read or rewrite one on its own.
#include "host/revision/change_history.h"
#include "sdk/revision_file.h"
#include "tests/filter/core/request_fixture.h"
#include "tests/support/history_fixture.h"

namespace test {
namespace {

using host::ChangeHistory;

/// A replay would lose the first record, and write the text in another form.
const Records kOldChanges{Revision(BrtRRTQSIF, 0, 46),
                          Revision(BrtRRChgCell, 2, 8).U32(0).U32(0).U32(3).Zeros(8),
                          CellRecord(BrtCellRString, 0).U8(0).Text(u"old"),
                          {BrtRREndChgCell}};

// Two ways lead to a history here: RecordedBook opens, saves and reloads through a whole host, and
// IYQFileRW is called on a medium directly. Tests change package_ first and then write it to path_
// with FileWith or SharedFile; a later change does not reach the file.
class History : public RequestTest {
 protected:
  static void AddRename(RecordedBook& host) {
    host.book.Get<ChangeHistory>().AddLog(u"Cy", 45000,
                                          {SheetRename{{.sheetId = 1}, u"A", u"Jan"}});
  }

  /// The plain package in the file, by way of a save without a password.
  Package PlainCopy() {
    RecordedBook host(application_);
    host.file.Open(FilterMedium::OfPath(path_));
    // Package::FromZip reads a bare zip, so the copy must have no password even where the file at
    // path_ has one.
    host.sink->SetSavePassword(std::nullopt);
    const auto copy = folder_.PathOf(u"copy.xlsb");
    host.file.Save(FilterMedium::OfPath(copy));
    return Package::FromZip(ReadFile(copy));
  }

  // With a password, the plain package is written first and a host then saves it over itself.
  // Without one, user_.password stays as an earlier call left it, so a test that needs both kinds
  // takes the plain one first.
  FilterMedium SharedFile(const std::optional<WStr>& password = std::nullopt) {
    auto file = FileWith(package_.ToZip());
    if (!password) return file;
    RecordedBook host(application_);
    host.file.Open(file);
    host.sink->SetSavePassword(user_.password = password);
    host.file.Save(file);
    return file;
  }

  ComPtr<IYQFileRW> RevisionFile() const {
    return application_.Filter().CreateObject<IYQFileRW>(IYQFileRW::kClassId);
  }

  // Change 2 closes the first log and is marked as reviewed; change 9 closes the second, so the
  // next one that a host logs is number 10.
  Package package_ =
      MakeSharedPackage({{kOldChanges, 2, 2, {2}}, {{Revision(BrtRRConflict, 2, 37)}, 3, 9}});
};

TEST_F(History, OldLogsAreCopiedAndANewOneIsWrittenOnce) {
  for (const auto& password : {std::optional<WStr>(), std::optional<WStr>(u"secret")}) {
    const auto file = SharedFile(password);
    RecordedBook host(application_);
    ASSERT_EQ(host.Open(file), S_OK);
    AddRename(host);
    ASSERT_EQ(host.Save(file), S_OK);
    // The second save must see that the rename is in the file already; written again, it would
    // make four logs instead of three.
    ASSERT_EQ(host.Save(file), S_OK);

    const auto saved = PlainCopy();
    auto logs = LogsOf(package_);
    logs.push_back({Revision(BrtRRRenSheet, 10, 9).Text(u"A").Text(u"Jan"), {BrtEOF}});
    EXPECT_EQ(LogsOf(saved), logs);
    auto headers = AllOf(saved.RecordsOf(kHeadersPart), BrtRRHeader);
    headers.pop_back();
    EXPECT_EQ(headers, AllOf(package_.RecordsOf(kHeadersPart), BrtRRHeader));
  }
}

TEST_F(History, AnOldLogIsFoundByItsGuid) {
  auto headers = package_.RecordsOf(kHeadersPart);
  // The fixed fields of a header take 48 bytes. The cut keeps those, and the calls below append a
  // name, a relation id and the counts of sheets and reviewed ids, both zero.
  auto withoutSheets = headers[1];
  withoutSheets.body.resize(48);
  withoutSheets.body[14] = 0x77;
  withoutSheets.Text(u"Bob").Text(u"rId9").U32(0).U32(0);
  // The extra header pushes the real ones back by one, so logs matched to headers by position
  // would be mixed up.
  headers.insert(headers.begin() + 1, withoutSheets);
  const auto logs = LogsOf(package_);
  package_.Set(kHeadersPart, headers);
  SharedFile();

  EXPECT_EQ(LogsOf(PlainCopy()), logs);
}

TEST_F(History, ASaveFailsRatherThanDropIt) {
  auto withoutLog = package_;
  withoutLog.parts.erase("xl/revisions/revisionLog1.bin");
  const auto target = folder_.PathOf(u"target.xlsb");
  for (const auto& replacement : {withoutLog.ToZip(), PlainPackage(), BytesOf("no package")}) {
    RecordedBook host(application_);
    ASSERT_EQ(host.Open(SharedFile()), S_OK);
    // The source is replaced between opening and saving. The save still needs the old logs from
    // it, so it has to fail and leave no target behind.
    FileWith(replacement);
    EXPECT_EQ(host.Save(FilterMedium::OfPath(target)), E_FAIL);
    EXPECT_FALSE(FileExists(target));
  }
}

TEST_F(History, AFileThatLacksALogOrItsUsersCanStillBeSaved) {
  package_.parts.erase("xl/revisions/revisionLog1.bin");
  package_.parts.erase(kUsersPart);
  SharedFile();

  // This log was gone before the file was opened, which is no error: the second log is written
  // with nothing but its BrtEOF.
  EXPECT_EQ(LogsOf(PlainCopy()), (std::vector{kOldChanges + Records{{BrtEOF}}, Records{{BrtEOF}}}));
}

TEST_F(History, AReloadAddsOnlyTheNewLogsAndMarks) {
  const Records rename{Revision(BrtRRRenSheet, 4, 9).Text(u"A").Text(u"Jan")};
  RecordedBook host(application_);
  ASSERT_EQ(host.Open(FileWith(MakeSharedPackage({{rename, 4, 4}}).ToZip())), S_OK);
  // The file now repeats the log already read, with change 4 marked as reviewed, and adds another.
  // The reload must recognise the first and take over its mark, which gives two logs and not
  // three.
  FileWith(MakeSharedPackage({{rename, 4, 4, {4}}, {kOldChanges, 5, 5}}).ToZip());
  host.file.ReloadHistory();

  const auto logs = host.book.Get<ChangeHistory>().Logs();
  ASSERT_EQ(logs.size(), 2);
  ASSERT_EQ(logs[0].changes.size(), 1);
  EXPECT_TRUE(PrefixOf(logs[0].changes[0]).reviewed);
}

TEST_F(History, MissingAndDamagedPartsGiveTheirCodes) {
  // Without content the part is left out. The results belong to ReadRevisionHeaders, ReadUsernames
  // and ReadRevisionsWithComments, in that order.
  struct Case {
    std::string part;
    std::optional<Bytes> content;
    std::array<HRESULT, 3> results;
  };
  const auto cutRecord = Hex("9003 7f 00");
  // A header that does not read whole would lose its log without a word.
  const auto withFirstHeader = [this](const std::function<void(Bytes&)>& damage) {
    auto headers = package_.RecordsOf(kHeadersPart);
    damage(headers[1].body);
    return Serialize(headers);
  };
  // The name starts with its length in bytes 48 to 51. With 0x7F in the highest, it claims over
  // two thousand million characters.
  const auto longName = withFirstHeader([](Bytes& body) { body[51] = 0x7F; });
  const auto cutHeader = withFirstHeader([](Bytes& body) { body.resize(40); });
  auto headers = package_.RecordsOf(kHeadersPart);
  headers.front().body.resize(40);
  const auto cutInfo = Serialize(headers);
  const auto manySheets = withFirstHeader([](Bytes& body) {
    // Before three sheets and one reviewed id with its count.
    const auto sheetCount = body.size() - 3 * sizeof(u16) - 2 * sizeof(u32) - sizeof(u32);
    // Three sheets take 6 bytes, the reviewed id and its count 8, and the sheet count itself 4, so
    // its low byte lies 18 from the end. It now claims 200 sheets where three follow.
    body[sheetCount] = 200;
  });
  // Damage within a single header shows only in ReadRevisionsWithComments; ReadRevisionHeaders
  // still succeeds there, but fails when the leading record of the part is cut.
  const Case cases[] = {
      {kWorkbookPart, {}, {kWorkbookPartMissing, kWorkbookPartMissing, kWorkbookPartMissing}},
      {kHeadersPart, {}, {kRevisionHeadersMissing, S_OK, kRevisionHeadersMissing}},
      {kUsersPart, {}, {kUsernamesMissing, kRevisionHeadersMissing, S_OK}},
      {kHeadersPart, cutRecord, {kDamagedPart, S_OK, kDamagedPart}},
      {kUsersPart, cutRecord, {kDamagedPart, kDamagedPart, S_OK}},
      {kHeadersPart, longName, {S_OK, S_OK, kDamagedPart}},
      {kHeadersPart, cutHeader, {S_OK, S_OK, kDamagedPart}},
      {kHeadersPart, manySheets, {S_OK, S_OK, kDamagedPart}},
      {kHeadersPart, cutInfo, {kDamagedPart, S_OK, kDamagedPart}},
      {"xl/revisions/revisionLog1.bin", Serialize({kOldChanges[1]}), {S_OK, S_OK, kDamagedPart}},
  };
  for (const auto& [part, content, results] : cases) {
    auto package = package_;
    package.parts.erase(part);
    if (content) package.parts[part] = *content;
    const auto file = FileWith(package.ToZip());
    host::Book book;
    host::HistorySink sink(book.Get<ChangeHistory>());
    const auto requests = RevisionFile();
    EXPECT_EQ(
        (std::array{requests->ReadRevisionHeaders(file, sink), requests->ReadUsernames(file, sink),
                    requests->ReadRevisionsWithComments(file, book, ImportMode::Replace)}),
        results)
        << part;
  }
  EXPECT_EQ(RevisionFile()->RewriteUsernames(FilterMedium::OfPath(folder_.PathOf(u"none")), {}),
            E_FAIL);
  EXPECT_EQ(RevisionFile()->SetSink(nullptr), E_FAIL);
}

TEST_F(History, RewritingTheUsersChangesOnlyTheirPart) {
  // The time is a fraction of a day: 45296 of 86400 seconds is 12:34:56. It and the guid must
  // agree with what UserRecord writes, since whole parts are compared.
  const SharedUser users[] = {{9, GUID{1}, 45351 + 45296.0 / 86400, u"Zoë"}};
  auto expected = Unzip(package_.ToZip());
  expected[kUsersPart] =
      Serialize({Record{BrtCUsr}.U16(1), {BrtBeginUsers}, UserRecord(9, u"Zoë"), {BrtEOF}});
  const auto stream = CreateMemoryStream(package_.ToZip());
  const auto storage = StorageWith(u"package", package_.ToZip());

  for (const auto& medium :
       {SharedFile(), FilterMedium::OfStream(*stream), FilterMedium::OfStorage(*storage)}) {
    EXPECT_EQ(RevisionFile()->RewriteUsernames(medium, users), S_OK);
  }
  // Packages are compared unpacked, because equal parts can be zipped into different bytes.
  EXPECT_EQ(Unzip(ReadFile(path_)), expected);
  EXPECT_EQ(Unzip(ReadAll(*stream)), expected);
  EXPECT_EQ(Unzip(ReadAll(*storage->OpenStream(u"package"))), expected);
}

TEST_F(History, TheUsersOfAnEncryptedFileAreRewrittenWhollyOrNotAtAll) {
  RecordedBook host(application_);
  ASSERT_EQ(host.Open(SharedFile(u"secret")), S_OK);
  auto& history = host.book.Get<ChangeHistory>();
  const auto before = ReadFile(path_);
  history.SetUsers({{.name = u"Cy"}});

  // The host gives no password for the save, so SaveUsers must fail with the file still untouched.
  host.sink->answers[FilterEvent::QuerySavePassword] = [](VARIANT*) { return S_FALSE; };
  EXPECT_TRUE(Failed(ResultOf([&] { host.file.SaveUsers(); })));
  EXPECT_EQ(ReadFile(path_), before);

  host.sink->answers.clear();
  host.file.SaveUsers();
  // An encrypted package sits in a compound file and a plain one is a zip, so this shows that the
  // rewrite kept the encryption.
  EXPECT_TRUE(StgOpenStorage(path_));
  // With the list emptied first, Cy can only come from the file.
  history.SetUsers({});
  host.file.ReloadUsers();
  ASSERT_EQ(history.Users().size(), 1);
  EXPECT_EQ(history.Users()[0].name, u"Cy");

  host::HistorySink sink(history);
  const auto requests = RevisionFile();
  const auto storage = FilterMedium::OfStorage(*StgOpenStorage(path_));
  ASSERT_EQ(requests->SetSink(host.sink.Get()), S_OK);
  EXPECT_EQ(requests->RewriteUsernames(storage, {}), S_OK);
  EXPECT_EQ(requests->ReadUsernames(storage, sink), S_OK);
  EXPECT_TRUE(history.Users().empty());

  // In a stream, the encrypted bytes can be read but not rewritten, unlike the storage above.
  auto stream = FilterMedium::OfStream(*CreateMemoryStream(before));
  EXPECT_EQ(requests->ReadUsernames(stream, sink), S_OK);
  EXPECT_EQ(requests->RewriteUsernames(stream, {}), E_FAIL);
}

}  // namespace
}  // namespace test
