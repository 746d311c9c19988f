// A host that records what a request tells it, and a private folder for temporary files.
#pragma once

#include <functional>

#include <gmock/gmock.h>

#include "host/application/application.h"
#include "host/application/book_file.h"
#include "host/crypto/agile_encryption.h"
#include "host/crypto/data_spaces.h"
#include "host/workbook/book.h"
#include "platform/file.h"
#include "platform/text.h"
#include "sdk/crypto.h"
#include "sdk/results.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_fixture.h"

namespace test {

using SeenEvent = std::pair<u32, i64>;

class RecordingUser : public host::UserInterface, public IDiagnostics {
 public:
  // The answer to every request for a password; without a value it stands for a user who gives
  // none.
  std::optional<WStr> password;
  int passwordRequests = 0;
  std::vector<host::ProgressReport> reports;
  std::map<WStr, std::map<WStr, WStr>> diagnostics;

  std::optional<WStr> AskPassword(WStrView, host::PasswordPurpose) override {
    ++passwordRequests;
    return password;
  }
  void ShowProgress(const host::ProgressReport& report) override { reports.push_back(report); }
  IDiagnostics* Diagnostics() override { return this; }
  void Trace(WStrView) override {}
  void ReportEvent(WStrView name, const std::map<WStr, WStr>& fields) noexcept override {
    // A later report of the same name replaces the earlier one, so tests see the last.
    diagnostics[WStr(name)] = fields;
  }
};

class RecordingSink : public host::EventSink {
 public:
  using EventSink::EventSink;

  /// Without those of the host's own cryptography.
  std::vector<SeenEvent> events;

  /// These answer in place of the host.
  std::map<FilterEvent, std::function<HRESULT(VARIANT*)>> answers;

  HRESULT FireEvent(FilterEvent event, i64 parameter, VARIANT* value) override {
    // Recorded before the answer runs, so an event is listed even if its answer cancels or fails.
    if (event < FilterEvent::PasswordAccepted) events.emplace_back(u32(event), parameter);
    const auto answer = answers.find(event);
    // A test's answer replaces the host's handling completely; the base class does not hear of the
    // event.
    return answer == answers.end() ? EventSink::FireEvent(event, parameter, value)
                                   : answer->second(value);
  }

  // Cancels through the scheduler of the running request, so the event must be one that is fired
  // while GetBreakIO() has an object. The answer itself succeeds, so a failure can come only from
  // the cancel.
  void CancelOn(FilterEvent event) {
    answers[event] = [this](VARIANT*) {
      GetBreakIO()->GetSink().Cancel();
      return S_OK;
    };
  }
};

/// A book with its file and its sink.
struct RecordedBook {
  explicit RecordedBook(host::Application& application)
      : sink(MakeCom<RecordingSink>(application, book)), file(application, book, sink) {}

  HRESULT Open(const FilterMedium& medium) {
    // The call returns nothing, so a failure arrives as an exception, which is turned into its
    // result here. Code that uses file directly gets the exception.
    return ResultOf([&] { file.Open(medium); });
  }

  HRESULT Save(const FilterMedium& medium, const host::SaveOptions& options = {}) {
    // The list then holds one save only. The answers stay, so one that was set for an earlier save
    // also applies to this one.
    sink->events.clear();
    return ResultOf([&] { file.Save(medium, options); });
  }

  // These are built in this order and destroyed in reverse: the sink is given the book, and the
  // file is given both.
  host::Book book;
  ComPtr<RecordingSink> sink;
  host::BookFile file;
};

/// Every test also checks that it leaves no temporary file and no counted object.
class RequestTest : public testing::Test {
 protected:
  static constexpr WStrView kSheetName = u"Umsätze";

  // The members are initialised before this body, so formerTemp_ still holds the folder from
  // before the change.
  RequestTest() { UseTempFolder(temp_.PathOf(u"")); }

  ~RequestTest() override {
    // An injected fault would outlive the test, since it is not tied to any object of the fixture.
    InjectFileFault({});
    UseTempFolder(FromUtf8(formerTemp_.string()));
    EXPECT_THAT(temp_.Names(), testing::IsEmpty());
    // The locals of the test are gone by now but application_ still exists, so the application may
    // not hold a counted object of its own.
    EXPECT_EQ(ModuleLockCount(), objects_);
  }

  // Changes the environment of the whole process, which is why the destructor puts the former
  // folder back.
  static void UseTempFolder(WStrView path) { setenv("TMPDIR", ToUtf8(path).c_str(), 1); }

  // One sheet with the number 1.5 in its first cell; the given records go in ahead of the sheets.
  static Bytes PlainPackage(const Records& beforeSheets = {}) {
    const Records cells{RowHeader(0), CellRecord(BrtCellReal, 0).F64(1.5)};
    return MakePackage({.sheets = {{.name = WStr(kSheetName), .cells = cells}},
                        .beforeSheets = beforeSheets})
        .ToZip();
  }

  static ComPtr<IStorage> StorageWith(WStrView streamName, ByteView content) {
    auto storage = StgCreateDocfile();
    WriteAll(*storage->CreateStream(streamName), content);
    return storage;
  }

  // Every file of a test goes to the same path, so a medium made earlier then stands for the new
  // content.
  FilterMedium FileWith(ByteView content) const {
    WriteFile(path_, content);
    return FilterMedium::OfPath(path_);
  }

  /// The package in an encrypted container, as a file.
  static Bytes Encrypted(ByteView package, WStrView password, u32 spinCount) {
    constexpr auto kAgileVersionAndFlags = "0400 0400 40000000";
    const auto encrypted = host::AgileEncrypt(
        *CreateMemoryStream(Bytes(package.begin(), package.end())), password, spinCount);
    const auto container = StgCreateDocfile();
    host::WriteDataSpaces(*container);
    const auto info = container->CreateStream(kEncryptionInfoName);
    // These eight bytes and the encryption's description share one stream, so the order of the two
    // writes is its layout.
    WriteAll(*info, Hex(kAgileVersionAndFlags));
    WriteAll(*info, encrypted.info);
    WriteAll(*container->CreateStream(kEncryptedPackageName), encrypted.package);
    const auto file = CreateMemoryStream();
    WriteCompoundFile(*container, *file);
    return ReadAll(*file);
  }

  // Made by the host's own save and not by Encrypted. That save is called without ResultOf, so if
  // it fails the exception ends the test.
  FilterMedium EncryptedFile(WStrView password) {
    RecordedBook source(application_);
    source.book.AddSheet(kSheetName, 1);
    source.sink->SetSavePassword(WStr(password));
    source.file.Save(FilterMedium::OfPath(path_));
    return FilterMedium::OfPath(path_);
  }

  /// Whether the medium opens as the workbook of this fixture.
  bool HoldsTheBook(const FilterMedium& medium) {
    // Compares the sheet's name only, not its cells. For an encrypted medium user_.password must
    // be set first.
    RecordedBook opened(application_);
    return opened.Open(medium) == S_OK && opened.book.FindSheet(kSheetName);
  }

  // The order of these members matters: the count is taken before anything else is made, path_
  // needs folder_, and application_ needs user_.
  const i32 objects_ = ModuleLockCount();
  const std::filesystem::path formerTemp_ = std::filesystem::temp_directory_path();
  const TempFolder folder_;
  const TempFolder temp_;
  // The space and the letters outside ASCII take each test through the conversion of file names.
  const WStr path_ = folder_.PathOf(u"Bücher 表.xlsb");
  RecordingUser user_;
  host::Application application_{user_};
};

}  // namespace test
