/*
 * Runs the opening, saving and later rereading of one book through the filter, and turns its
 * result codes into exceptions. Open and Save make the path absolute, call the filter and, only
 * after success, let FollowOpen or FollowSave update the book, the sink and the remembered medium.
 * Pivot records are read from the medium that was opened, while history and users go through
 * OwnMedium. The sink carries the passwords, the write reservation and the cancel flag between
 * these calls.
 */
#include "host/application/book_file.h"

#include <numeric>

#include "host/application/application.h"
#include "host/pivot/pivot_caches.h"
#include "host/revision/change_history.h"
#include "host/workbook/book.h"
#include "platform/text.h"
#include "sdk/book_status.h"
#include "sdk/results.h"
#include "sdk/revision_file.h"

namespace host {
namespace {

/// Links to other workbooks are relative to the book's file, whatever the current folder is.
void MakeAbsolute(FilterMedium& medium) {
  // Other kinds of medium have no path to resolve and pass unchanged. An empty path is refused
  // before the book has taken it as its name.
  if (medium.kind != MediumKind::Path) return;
  if (medium.path.empty()) Throw(STG_E_FILENOTFOUND);
  medium.path = FromUtf8(std::filesystem::absolute(ToUtf8(medium.path)).string());
}

// Compares the files themselves, so another spelling or a link to the same file also matches. When
// either does not exist, the error code keeps this from throwing and the answer is false, as for a
// save under a new name.
bool IsFile(const FilterMedium& medium, WStrView path) {
  std::error_code noSuchFile;
  return medium.kind == MediumKind::Path &&
         std::filesystem::equivalent(ToUtf8(medium.path), ToUtf8(path), noSuchFile);
}

std::vector<u32> AllIndexes(const PivotCaches& caches) {
  std::vector<u32> indexes(caches.All().size());
  std::iota(indexes.begin(), indexes.end(), 0);
  return indexes;
}

/// The filter's lesser successes mean that it has not done the job.
void ThrowUnlessDone(HRESULT result) {
  // S_FALSE, for instance, is thrown as E_FAIL, because a success code would make no sense in an
  // exception. A real failure keeps its code.
  if (result != S_OK) Throw(Failed(result) ? result : E_FAIL);
}

}  // namespace

BookFile::BookFile(Application& application, Book& book, ComPtr<EventSink> sink)
    : application_(application),
      book_(book),
      sink_(sink ? std::move(sink) : MakeCom<EventSink>(application, book)) {}

void BookFile::Open(FilterMedium medium) {
  MakeAbsolute(medium);
  // Set before the import, because the sink names this file when it asks the user for a password.
  book_.SetFileName(medium.path);
  ThrowUnlessDone(application_.Filter().Import(*sink_, medium, book_));
  FollowOpen(medium);
}

void BookFile::Save(FilterMedium medium, const SaveOptions& options) {
  MakeAbsolute(medium);
  // Checked before the filter can touch the file. A reserved book may still be saved under another
  // path, and FollowSave then lifts the reservation.
  if (sink_->FileIsReserved() && IsFile(medium, book_.FileName())) Throw(kWriteReserved);
  SaveContext context(book_, application_.User(), options);
  ThrowUnlessDone(application_.Filter().Export(*sink_, medium, context));
  FollowSave(medium);
}

void BookFile::LoadPivotRows(u32 cacheIndex, bool withProgress) {
  auto& caches = book_.Get<PivotCaches>();
  // The span covers the parameter itself, which is enough because the reading ends before this
  // returns.
  ReadPivotRecords({&cacheIndex, 1}, [&](u32 index, IPivotCacheRecords& records) {
    caches.LoadRows(index, records, withProgress);
  });
}

void BookFile::LoadPivotRows(bool withProgress) {
  auto& caches = book_.Get<PivotCaches>();
  ReadPivotRecords(AllIndexes(caches), [&](u32 index, IPivotCacheRecords& records) {
    caches.LoadRows(index, records, withProgress);
  });
}

void BookFile::ReadPivotRecords(std::span<const u32> cacheIndexes,
                                const std::function<void(u32, IPivotCacheRecords&)>& use) const {
  const auto caches = book_.Get<IPivotCaches>().All();
  // Created at the first cache that has records, then moved on with SelectCache. If no cache has
  // any, no reader is made at all.
  ComPtr<IPivotCacheRecords> records;
  for (const auto index : cacheIndexes) {
    // The filter does not poll while it copies or reads a part, so a cancel counts between caches.
    if (sink_->IsCancelled()) Throw(kCancelled);
    // Indexes run from 0 to size - 1, so with three caches 3 is refused.
    if (index >= caches.size()) Throw(E_INVALIDARG);
    const auto& relationshipId = caches[index].records.relationshipId;
    // Such a cache has no records in the file; it is skipped without an error, and `use` is not
    // called for it.
    if (relationshipId.empty()) continue;
    if (records) {
      ThrowIfFailed(records->SelectCache(relationshipId));
    } else {
      records =
          application_.Filter().CreateObject<IPivotCacheRecords>(IPivotCacheRecords::kClassId);
      // This takes opened_ and not OwnMedium(), even after a save has given the book another file
      // name.
      ThrowIfFailed(records->Init(opened_, relationshipId, sink_.Get()));
    }
    // Every call gets the same object, which the next SelectCache moves on, so `use` must take
    // what it needs before it returns.
    use(index, *records);
  }
}

void BookFile::ReloadHistory() { ReadHistory(ImportMode::Merge); }

void BookFile::ReloadUsers() {
  HistorySink sink(book_.Get<ChangeHistory>());
  ThrowIfFailed(CreateRevisionFile()->ReadUsernames(OwnMedium(), sink));
}

void BookFile::SaveUsers() {
  // No path is compared here as in Save, since the users go to the book's own file.
  if (sink_->FileIsReserved()) Throw(kWriteReserved);
  const auto users = book_.Get<ChangeHistory>().Users();
  ThrowIfFailed(CreateRevisionFile()->RewriteUsernames(OwnMedium(), users));
  // An encrypted file has the password of saves now.
  sink_->OnSavedToFile();
}

void BookFile::ReadHistory(ImportMode mode) {
  const auto file = CreateRevisionFile();
  HistorySink sink(book_.Get<ChangeHistory>());
  // The headers fill the history first; the revisions are then read into the book through the same
  // file object.
  const auto result = file->ReadRevisionHeaders(OwnMedium(), sink);
  // Without that part nobody has the workbook open, and the history is whole.
  if (result != kUsernamesMissing) ThrowIfFailed(result);
  ThrowIfFailed(file->ReadRevisionsWithComments(OwnMedium(), book_, mode));
}

ComPtr<IYQFileRW> BookFile::CreateRevisionFile() const {
  auto file = application_.Filter().CreateObject<IYQFileRW>(IYQFileRW::kClassId);
  // The sink is set before the object is handed out, so no caller can read or write without it.
  ThrowIfFailed(file->SetSink(sink_.Get()));
  return file;
}

FilterMedium BookFile::OwnMedium() const {
  return book_.FileName().empty() ? opened_ : FilterMedium::OfPath(book_.FileName());
}

void BookFile::FollowOpen(const FilterMedium& medium) {
  sink_->OnOpened();
  // Must come before the two reads below: ReadHistory may fall back on opened_ through OwnMedium,
  // and ReadPivotRecords starts from it.
  opened_ = medium;
  if (book_.Get<IBookStatus>().Has(BookFlag::HasRevisionHeaders)) ReadHistory(ImportMode::Replace);
  // Now, because the file may be temporary, or be replaced, before the book is saved.
  auto& caches = book_.Get<PivotCaches>();
  ReadPivotRecords(AllIndexes(caches), [&](u32 index, IPivotCacheRecords& records) {
    caches.KeepRecordsPart(index, records);
  });
}

void BookFile::FollowSave(const FilterMedium& medium) {
  // A save to another kind of medium is only a copy: the book keeps its file name, its file
  // password and its reservation.
  if (medium.kind != MediumKind::Path) return;
  book_.SetFileName(medium.path);
  book_.Get<ChangeHistory>().OnSavedToFile();
  sink_->OnSavedToFile();
}

}  // namespace host
