/*
 * Checks that the protection and file-sharing records of a workbook survive opening and saving,
 * and that they decide whether the file may be replaced. Small builders spell out the records byte
 * for byte, a package is made around them and opened, and the locks of a fresh save are compared
 * with what went in. Where opening or replacing depends on an answer, a scripted user interface or
 * event sink stands in for the person at the screen.
 */
#include <gmock/gmock.h>

#include "host/application/application.h"
#include "host/application/book_file.h"
#include "host/workbook/book_settings.h"
#include "sdk/results.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

constexpr u16 kVerifierOfPassword = 0x83AF;

// Of "secret", after three rounds.
Bytes PasswordData(WStrView algorithm = u"SHA-256") {
  // Layout: the byte count of the hash, the hash, the byte count of the salt, the salt, then the
  // algorithm's name. Each count must match the bytes after it.
  return Record{}
      .U32(32)
      .Raw("746e3b3cae1c36f215cea465552fe0bab49aa12b2f0e38cdd71e0d9ff88fbd88")
      .U32(4)
      .Raw("01020304")
      .Text(algorithm)
      .body;
}

// The same layout with both counts zero and no algorithm.
Bytes NoPasswordData() { return Record{}.Zeros(8).NoText().body; }

Record Sharing(bool recommended, u16 verifier) {
  return Record{BrtFileSharing}.U16(recommended).U16(verifier).NoText();
}

// The round count of 3 must stay in step with the hash in PasswordData, or "secret" would no
// longer match. The plain record follows with verifier 0, since the password is held by the hash
// alone.
Records HashedSharing(bool recommended, const Bytes& password = PasswordData()) {
  return {Record{BrtFileSharingIso}.U32(3).U16(recommended).NoText().Raw(password),
          Sharing(recommended, 0)};
}

Record Locks(u16 verifier, u16 revisionsVerifier, u16 flags) {
  return Record{BrtBookProtection}.U16(verifier).U16(revisionsVerifier).U16(flags);
}

// Groups the records by type in a fixed order, so expected lists must name the hashed record
// before the plain one, and sharing before protection.
Records SavedLocks(host::Book& book) {
  const auto records = Save(book).RecordsOf(kWorkbookPart);
  return AllOf(records, BrtFileSharingIso) + AllOf(records, BrtFileSharing) +
         AllOf(records, BrtBookProtectionIso) + AllOf(records, BrtBookProtection);
}

class UserWithPassword final : public host::UserInterface {
 public:
  explicit UserWithPassword(std::optional<WStr> password) : password_(std::move(password)) {}

  std::optional<WStr> AskPassword(WStrView, host::PasswordPurpose) override { return password_; }

 private:
  std::optional<WStr> password_;
};

/// Gives one answer to every question about sharing, and notes the questions.
class ScriptedSink : public host::EventSink {
 public:
  ScriptedSink(const IBook& book, HRESULT answer)
      : EventSink(SharedApplication(), book), answer_(answer) {}

  // Only the two sharing questions are scripted and noted; other events take their usual course
  // through the base class.
  HRESULT FireEvent(FilterEvent event, i64 parameter, VARIANT* value) override {
    if (event != FilterEvent::ReadOnlyRecommended && event != FilterEvent::WriteReservation) {
      return EventSink::FireEvent(event, parameter, value);
    }
    questions.push_back(event);
    return answer_;
  }

  std::vector<FilterEvent> questions;

 private:
  HRESULT answer_;
};

FilterMedium MediumWith(const Records& records) {
  return FilterMedium::OfPath(FileOf(MakePackage({.beforeSheets = records})));
}

TEST(BookProtection, EachLockComesBackWithItsOwnPassword) {
  const auto hashed = [](u32 spins, u32 revisionsSpins, u16 flags) {
    return Record{BrtBookProtectionIso}.U32(spins).U32(revisionsSpins).U16(flags);
  };
  // Flag bits are 1 for structure, 2 for windows and 4 for revisions. The last case mixes both
  // kinds: flags 6, a 16-bit verifier for the first password and a hash of nine rounds for the
  // revisions.
  const Records cases[] = {
      {},
      {Locks(0x1234, 0, 1)},
      {Locks(0, 0x4321, 4)},
      {hashed(3, 0, 3).Raw(PasswordData(u"WHIRLPOOL")).Raw(NoPasswordData()), Locks(0, 0, 3)},
      {hashed(0, 9, 6).Raw(NoPasswordData()).Raw(PasswordData()), Locks(0x1234, 0, 6)},
  };
  for (const auto& records : cases) {
    EXPECT_EQ(SavedLocks(*Open(MakePackage({.beforeSheets = records}))), records);
  }
}

// The records of real books, with a bit set that no lock stands for or a recommendation spelt
// otherwise than 1.
TEST(BookProtection, FlagsAndRecommendationsComeBackAsSpelt) {
  const Records cases[] = {
      {{BrtBookProtection, Hex("af83 0000 1100")}},
      {{BrtBookProtection, Hex("af83 0000 0180")}},
      {{BrtFileSharing, Hex("1100 0000 ffffffff")}},
      {{BrtFileSharing, Hex("0180 0000 ffffffff")}},
      HashedSharing(true),
  };
  for (const auto& records : cases) {
    EXPECT_EQ(SavedLocks(*Open(MakePackage({.beforeSheets = records}))), records);
  }
  // The word 0x0011 locks the structure and carries the stray bit 0x10. Locking the windows adds
  // 2, giving 0x0013, so the stray bit outlives a change made by the host.
  auto book = Open(MakePackage({.beforeSheets = cases[0]}));
  auto protection = book->Get<IBookProtection>().Protection();
  protection.lockWindows = true;
  book->Get<IBookProtection>().SetProtection(protection);
  EXPECT_EQ(SavedLocks(*book), (Records{{BrtBookProtection, Hex("af83 0000 1300")}}));
}

TEST(BookProtection, AHashThatOverrunsItsRecordIsNoPassword) {
  // The hash claims 0xFFFFFFF0 bytes where 40 follow. The flags before it still count: 5 is 1 + 4,
  // structure and revisions.
  const auto book = Open(MakePackage(
      {.beforeSheets = {
           Record{BrtBookProtectionIso}.U32(3).U32(0).U16(5).U32(0xFFFFFFF0).Zeros(40)}}));
  EXPECT_EQ(
      book->Get<IBookProtection>().Protection(),
      (BookProtection{
          .isProtected = true, .lockStructure = true, .lockRevisions = true, .flagsAsRead = 5}));
}

TEST(FileSharing, OnlyTheRightPasswordLetsTheFileBeReplaced) {
  const Records legacy{Sharing(false, kVerifierOfPassword)};
  const auto hashed = HashedSharing(false);
  const auto exotic = HashedSharing(false, PasswordData(u"Unheard-of"));
  const struct {
    Records stored;
    std::optional<WStr> password;
    HRESULT replacing;
    Records inCopy;
  } cases[] = {
      {legacy, u"password", S_OK, legacy},
      {legacy, u"Password", kWriteReserved, {}},
      {hashed, u"secret", S_OK, hashed},
      {hashed, u"secreT", kWriteReserved, hashed},
      {hashed, std::nullopt, kWriteReserved, hashed},
      {exotic, u"secret", kWriteReserved, exotic},
  };
  // Saving to the medium that was opened is what needs the password. The locks are then read from
  // a separate save of the book: after a wrong answer a hashed lock is still there, while the
  // 16-bit one is gone. An unknown algorithm can't confirm even the right password.
  for (const auto& [stored, password, replacing, inCopy] : cases) {
    UserWithPassword user(password);
    host::Application application(user);
    host::Book book;
    host::BookFile file(application, book);
    const auto medium = MediumWith(stored);
    file.Open(medium);
    EXPECT_EQ(ResultOf([&] { file.Save(medium); }), replacing);
    EXPECT_EQ(SavedLocks(book), inCopy);
  }
}

TEST(FileSharing, ReadOnlyIsRecommendedOnceAndTheAnswerKept) {
  for (const auto answer : {S_OK, S_FALSE}) {
    host::Book book;
    const auto sink = MakeCom<ScriptedSink>(book, answer);
    host::BookFile(SharedApplication(), book, sink).Open(MediumWith(HashedSharing(true)));
    // Agreeing to read-only does not spare the second question, as the records also hold a
    // password.
    EXPECT_THAT(sink->questions, testing::ElementsAre(FilterEvent::ReadOnlyRecommended,
                                                      FilterEvent::WriteReservation));
    EXPECT_EQ(book.Get<IBookProtection>().Sharing().openedReadOnly, answer == S_OK);
    EXPECT_EQ(SavedLocks(book), HashedSharing(true));
  }
}

TEST(FileSharing, IsSavedInTheNameOfThePresentUser) {
  const auto by = [](WStrView name) { return Record{BrtFileSharing}.U16(1).U16(0).Text(name); };
  const auto book = Open(MakePackage({.beforeSheets = {by(u"Ann")}}));
  book->Get<host::BookSettings>().SetUserName(u"Ben");
  EXPECT_EQ(SavedLocks(*book), Records{by(u"Ben")});
}

TEST(FileSharing, CancellingAQuestionCancelsTheOpen) {
  // One case each for a recommendation, a 16-bit verifier and a hash, as any of them alone must
  // raise a question that can be cancelled.
  for (const auto& records :
       {Records{Sharing(true, 0)}, {Sharing(false, 1)}, HashedSharing(false)}) {
    host::Book book;
    host::BookFile file(SharedApplication(), book, MakeCom<ScriptedSink>(book, E_FAIL));
    EXPECT_EQ(ResultOf([&] { file.Open(MediumWith(records)); }), kCancelled);
  }
}

}  // namespace
}  // namespace test
