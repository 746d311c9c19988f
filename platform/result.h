// Result codes, and the exceptions that carry them between the boundaries where they are returned.
#pragma once

#include <exception>
#include <type_traits>

#include "platform/types.h"

using HRESULT = i32;

constexpr HRESULT MakeResult(u32 code) { return static_cast<HRESULT>(code); }
constexpr bool Failed(HRESULT result) { return result < 0; }
constexpr bool Succeeded(HRESULT result) { return result >= 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002);
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeResult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057);

inline constexpr HRESULT STG_E_FILENOTFOUND = MakeResult(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeResult(0x80030003);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeResult(0x80030005);
inline constexpr HRESULT STG_E_SEEKERROR = MakeResult(0x80030019);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeResult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeResult(0x8003001E);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeResult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeResult(0x800300FB);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeResult(0x80030109);

/// The system would start no more threads.
inline constexpr HRESULT kThreadsUnavailable = MakeResult(0x8FE40009);

/// A failed call or a cancel.
class yx_exception : public std::exception {
 public:
  explicit yx_exception(HRESULT code) : code_(code) {}

  HRESULT Code() const { return code_; }
  const char* what() const noexcept override;

 private:
  HRESULT code_;
};

/// A failed write to a stream.
class UbfException : public yx_exception {
 public:
  using yx_exception::yx_exception;

  const char* what() const noexcept override;
};

[[noreturn]] void Throw(HRESULT code);

inline void ThrowIfFailed(HRESULT result) {
  if (Failed(result)) Throw(result);
}

/// The code of the exception being handled: its own, E_OUTOFMEMORY, or else E_UNEXPECTED.
HRESULT CurrentExceptionResult() noexcept;

/// Runs `action` at a boundary that no exception may cross. An action without a result gives S_OK.
template <class Action>
[[nodiscard]] HRESULT ResultOf(Action&& action) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Action>>) {
      action();
      return S_OK;
    } else {
      return action();
    }
  } catch (...) {
    return CurrentExceptionResult();
  }
}
