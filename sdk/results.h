// The result codes of a request, beyond those of the platform.
#pragma once

#include "platform/result.h"

inline constexpr HRESULT kCancelled = MakeResult(0xFFF40009);

/// The file holds ranges that the user may not see, and the host cannot hide them.
inline constexpr HRESULT kInvisibleRanges = MakeResult(0xFFF40001);

inline constexpr HRESULT kWorkbookPartMissing = MakeResult(0x8FE31C14);
inline constexpr HRESULT kRevisionHeadersMissing = MakeResult(0x8FE3002B);
inline constexpr HRESULT kUsernamesMissing = MakeResult(0x8FE3002C);

/// A part is cut short, fails its checksum, is malformed or lacks its end.
inline constexpr HRESULT kDamagedPart = MakeResult(0x8FE40001);

/// The file asks for an absurd amount of memory, nesting or work.
inline constexpr HRESULT kLimitExceeded = MakeResult(0x8FE40002);

inline constexpr HRESULT kPasswordRequired = MakeResult(0x8FE40003);
inline constexpr HRESULT kWrongPassword = MakeResult(0x8FE40004);
inline constexpr HRESULT kUnsupportedEncryption = MakeResult(0x8FE40005);

/// An encrypted container is malformed or fails its integrity check.
inline constexpr HRESULT kDamagedEncryption = MakeResult(0x8FE40006);

/// A formula is not one whole expression, or the file format cannot hold it.
inline constexpr HRESULT kFormulaNotSaved = MakeResult(0x8FE40020);

/// The file may be replaced only by those who know its write-reservation password.
inline constexpr HRESULT kWriteReserved = MakeResult(0x8FE40007);

/// No file can be made in the folder for temporary files (TMPDIR).
inline constexpr HRESULT kTempFileFailed = MakeResult(0x8FE40008);
