#pragma once

#include <functional>
#include <span>

#include "host/application/event_sink.h"
#include "host/application/save_context.h"
#include "sdk/filter_medium.h"

class IPivotCacheRecords;
class IYQFileRW;
enum class ImportMode;

namespace host {

class Book;

/// A book and its file: the host's side of opening and saving it. A failure is thrown.
class BookFile {
 public:
  /// Both are borrowed. Without a sink, it makes its own.
  BookFile(Application& application, Book& book, ComPtr<EventSink> sink = nullptr);

  /// Fills the empty book, which is of no use after a failure.
  void Open(FilterMedium medium);

  /// A book that was opened encrypted is saved encrypted. A path becomes the book's file. A file
  /// whose write reservation the user has not lifted is not replaced.
  void Save(FilterMedium medium, const SaveOptions& options = {});

  /// Gives a pivot cache, or all of them, their rows, from the file that the book has been opened
  /// from, which is opened once for all. That file must be as it was then. A cancel of the sink
  /// ends it, as it ends the keeping of the records parts after an open, before the next cache.
  void LoadPivotRows(u32 cacheIndex, bool withProgress);
  void LoadPivotRows(bool withProgress);

  /// Of a shared workbook: these take in the logs, or the users, that others have written to the
  /// book's file since it was read. A log of the book's own must have been saved before.
  void ReloadHistory();
  void ReloadUsers();

  /// Writes the book's users to its file, and nothing else.
  void SaveUsers();

  EventSink& Sink() const { return *sink_; }

 private:
  void FollowOpen(const FilterMedium& medium);
  void FollowSave(const FilterMedium& medium);

  void ReadHistory(ImportMode mode);
  ComPtr<IYQFileRW> CreateRevisionFile() const;

  /// Where the book was last saved as a file, or else opened from.
  FilterMedium OwnMedium() const;

  /// Calls `use` for each of the caches that the file has records for.
  void ReadPivotRecords(std::span<const u32> cacheIndexes,
                        const std::function<void(u32, IPivotCacheRecords&)>& use) const;

  Application& application_;
  Book& book_;
  ComPtr<EventSink> sink_;
  FilterMedium opened_;
};

}  // namespace host
