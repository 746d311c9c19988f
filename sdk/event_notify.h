// The host's event sink: how a request tells the host what happens, and asks it questions.
#pragma once

#include <variant>

#include "platform/com.h"
#include "sdk/host_api.h"

/// The value that goes with an event, or comes back as its answer.
using VARIANT = std::variant<std::monostate, bool, u16, WStr, ComPtr<IUnknown>, Interface*>;

/// Unless it says otherwise, an event has no value and the parameter 0. A question is answered with
/// S_OK for yes, a positive result for no and a failure to cancel the request.
enum class FilterEvent : u32 {
  /// Asks for the password of an encrypted file. The value may come as an IPasswordVerifier; S_OK
  /// leaves the password in it as a text.
  Password = 0,

  /// Asks whether the user knows the password that reserves writing. The value is its legacy u16
  /// verifier, or the book's protection service when that holds a hash.
  WriteReservation = 1,

  /// The file being opened is not encrypted. The value is an empty text.
  NotEncrypted = 5,

  /// Asks whether to open read-only, as the file recommends.
  ReadOnlyRecommended = 28,

  /// Asks for an object that answers IHostProgress, to be left in the value.
  QueryProgress = 30,

  // Of a file with per-user rights: their list, the user, a text of the host's, the check itself.
  DocumentRights = 32,
  RightsUserName = 35,
  QueryRightsText = 37,
  RightsCheck = 53,

  /// Follows the RequestEnd of a foreground save that was cancelled.
  SaveCancelled = 71,

  /// The file holds data types.
  DataTypesFound = 98,

  /// The worker thread is about to start. The parameter is made of the request_flags.
  RequestBegin = 99,

  /// The worker thread has ended. The parameter is 1 when it saw a cancel, else 0.
  RequestEnd = 100,

  /// Asks whether a decrypted package must stay off the disk; S_OK leaves a bool in the value.
  DecryptInMemory = 106,

  /// The text in the value has opened the file, be it the user's password or the default one.
  PasswordAccepted = 1000,

  /// Asks for the password that a save is to be encrypted with; S_OK leaves it in the value as a
  /// text, S_FALSE means a plain save, and a failure fails the save.
  QuerySavePassword = 1001,
};

/// The parameter of FilterEvent::RequestBegin: one kind of request and one run mode.
namespace request_flags {

inline constexpr u32 kOpen = 0x10000000;
inline constexpr u32 kForegroundSave = 0x20000000;
inline constexpr u32 kBackgroundSave = 0x40000000;

inline constexpr u32 kNoCancel = 1;
inline constexpr u32 kEscapeCancels = 2;
inline constexpr u32 kAnyInputCancels = 4;

}  // namespace request_flags

/// Events come on the thread that made the request or on its worker, never on both at once.
class IKFilterEventNotify : public IUnknown {
 public:
  static constexpr GUID kIid = "7C1D52B4-93E0-4A6F-8B27-5D0E4F6A1C38"_guid;

  virtual HRESULT FireEvent(FilterEvent event, i64 parameter = 0, VARIANT* value = nullptr) = 0;
};
