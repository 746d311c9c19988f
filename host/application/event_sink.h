#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "sdk/break_notify.h"
#include "sdk/event_notify.h"

class IBook;

namespace host {

class Application;

/// Answers the filter during the requests for one book, and remembers that book's password.
class EventSink : public Implements<IKFilterEventNotify, IKBreakIONotify> {
 public:
  /// Both are borrowed.
  EventSink(Application& application, const IBook& book) : application_(application), book_(book) {}

  /// The password that saves encrypt with: that of the book's file until another, or none, is set.
  void SetSavePassword(std::optional<WStr> password) { savePassword_ = std::move(password); }

  /// Whether writing to the book's file takes a password that the user has not given.
  bool FileIsReserved() const { return fileIsReserved_; }

  /// To be called when the book has been read from its file, or has been saved as a new one.
  void OnOpened() { savePassword_ = filePassword_; }
  void OnSavedToFile() {
    filePassword_ = savePassword_;
    fileIsReserved_ = false;
  }

  /// Cancels the running request at once, and every later one until Resume. Any thread may call it.
  void Cancel();
  void Resume() { cancelled_ = false; }
  bool IsCancelled() const { return cancelled_; }

  HRESULT FireEvent(FilterEvent event, i64 parameter, VARIANT* value) override;

  void SetBreakIO(IBreakIO* breakIO) override;
  ComPtr<IBreakIO> GetBreakIO() override;
  HRESULT OnMainThreadCall(u32 /*code*/, u64 /*first*/, u64 /*second*/) override { return S_FALSE; }
  ThreadLiteLib::ThreadPoolManager& GetThreadPool() override;

 private:
  HRESULT Answer(FilterEvent event, VARIANT& value);

  Application& application_;
  const IBook& book_;

  // Held by Cancel, so that the request cannot end under it.
  std::mutex breakMutex_;
  IBreakIO* breakIO_ = nullptr;
  std::atomic<bool> cancelled_ = false;

  std::optional<WStr> filePassword_;
  std::optional<WStr> savePassword_;
  bool fileIsReserved_ = false;
};

}  // namespace host
