/*
 * Answers the filter's events from the user interface and from the passwords kept for one book,
 * and carries a cancel to the I/O that is running. FireEvent is the entry for the filter and
 * leaves the answers to Answer. An accepted password becomes the file's, and OnOpened later makes
 * it the one for saves. Cancel and SetBreakIO work under one mutex, as a cancel may come from any
 * thread.
 */
#include "host/application/event_sink.h"

#include "host/application/application.h"
#include "host/application/host_progress.h"
#include "host/crypto/protection_password.h"
#include "sdk/book_protection.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace host {
namespace {

// Without a password the value stays untouched, and S_FALSE tells the filter that there is none.
HRESULT Give(const std::optional<WStr>& password, VARIANT& value) {
  if (!password) return S_FALSE;
  value = *password;
  return S_OK;
}

// The reservation holds either a 16-bit legacy verifier or an object whose sharing settings carry
// the hash.
bool LiftsReservation(WStrView password, const VARIANT& reservation) {
  if (const auto* verifier = std::get_if<u16>(&reservation)) {
    return LegacyVerifierOf(password) == *verifier;
  }
  const auto& hash =
      dynamic_cast<IBookProtection&>(*std::get<Interface*>(reservation)).Sharing().hash;
  // A hash that cannot be computed leaves the book readable, like a wrong password.
  return ResultOf([&] { return MatchesProtectionHash(password, hash) ? S_OK : S_FALSE; }) == S_OK;
}

}  // namespace

HRESULT EventSink::FireEvent(FilterEvent event, i64 /*parameter*/, VARIANT* value) {
  // Stands in when the filter passes no value, so that Answer can write to it; that answer is
  // dropped.
  VARIANT none;
  return ResultOf([&] { return Answer(event, value ? *value : none); });
}

HRESULT EventSink::Answer(FilterEvent event, VARIANT& value) {
  auto& user = application_.User();
  switch (event) {
    case FilterEvent::Password:
      // Once accepted, the password is given again without asking, for example when pivot rows are
      // loaded later.
      if (filePassword_) return Give(filePassword_, value);
      return Give(user.AskPassword(book_.FileName(), PasswordPurpose::Open), value);
    case FilterEvent::PasswordAccepted: filePassword_ = std::get<WStr>(value); return S_OK;
    case FilterEvent::QuerySavePassword:
      // The encryption follows the worker's end, so only here can it be stopped.
      return cancelled_ ? kCancelled : Give(savePassword_, value);
    case FilterEvent::WriteReservation: {
      const auto password = user.AskPassword(book_.FileName(), PasswordPurpose::Modify);
      // No password at all leaves the file reserved, without a check.
      fileIsReserved_ = !password || !LiftsReservation(*password, value);
      return fileIsReserved_ ? S_FALSE : S_OK;
    }
    case FilterEvent::QueryProgress:
      value = ComPtr<IUnknown>(MakeCom<HostProgress>(user));
      return S_OK;
    default: return S_FALSE;
  }
}

void EventSink::Cancel() {
  const std::lock_guard lock(breakMutex_);
  // Set under the lock, so that no order loses the cancel: either breakIO_ is already there and is
  // told below, or SetBreakIO finds the flag.
  cancelled_ = true;
  if (breakIO_) breakIO_->GetSink().Cancel();
}

void EventSink::SetBreakIO(IBreakIO* breakIO) {
  const std::lock_guard lock(breakMutex_);
  breakIO_ = breakIO;
  if (breakIO_ && cancelled_) breakIO_->GetSink().Cancel();
}

ComPtr<IBreakIO> EventSink::GetBreakIO() {
  const std::lock_guard lock(breakMutex_);
  return breakIO_;
}

ThreadLiteLib::ThreadPoolManager& EventSink::GetThreadPool() { return application_.ThreadPool(); }

}  // namespace host
