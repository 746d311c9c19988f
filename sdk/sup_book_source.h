// The host refreshes its external references by reading values and names from a file that it does
// not open, through an object of the filter's.
#pragma once

#include <functional>
#include <map>

#include "platform/stream.h"
#include "sdk/event_notify.h"
#include "sdk/token.h"

struct SourceCell {
  i32 column = 0;
  Scalar value;
  /// The key of its number format, when those were asked for.
  u32 style = 0;
};

/// The host's memory of the file. An exception ends the source's call with its code.
class ISupBookDefinitions : public Interface {
 public:
  /// Load has failed, and the source will find no sheet and no name.
  virtual void OnSourceUnavailable(HRESULT cause) = 0;

  virtual void SetSheetNames(std::span<const WStr> names) = 0;

  /// By style.
  virtual void SetNumberFormats(std::map<u32, WStr> formats) = 0;

  /// The whole row, which replaces what was known of it. `mode` is the request's.
  virtual void StoreRow(i32 sheet, i32 row, std::span<const SourceCell> cells, u32 mode) = 0;
  virtual void StoreEmptyRows(i32 sheet, i32 firstRow, i32 lastRow) = 0;

  /// `index` and `scope` are those that the name was asked for with.
  virtual void DefineName(i32 index, i32 scope, const Token& value) = 0;
};

/// Lets a password dialog ask again until the password fits.
class IRepeatablePwdDlgVerifier : public IUnknown {
 public:
  static constexpr GUID kIid = "41ADBB1B-C2C6-4EF4-B3EE-7BB421D38CE7"_guid;

  /// S_OK when it opens the file. The last one that is set is used.
  [[nodiscard]] virtual HRESULT SetPassword(WStrView password) = 0;
};

/// How the host asks its user about a protected file. Both requests give S_OK with a password,
/// S_FALSE without one, and kCancelled when the user gives up.
class IPasswordService : public Interface {
 public:
  /// The verifier is not used after the call.
  virtual HRESULT ShowPasswordDialog(WStrView fileName, IRepeatablePwdDlgVerifier& verifier) = 0;

  /// For a password that cannot be checked at once; it is left in `answer`.
  virtual HRESULT RequestPassword(WStrView fileName, VARIANT& answer) = 0;

  /// The answer to FilterEvent::QueryRightsText; none when the host has no rights management.
  virtual std::optional<WStr> RightsText() = 0;
};

/// The two objects of the host's are borrowed for the life of the source, and may be null.
struct SupBookSrcParameters {
  /// Without it, the stream is read.
  WStr fileName{};
  ComPtr<IStream> stream{};
  bool withNumberFormats = false;
  ISupBookDefinitions* definitions = nullptr;
  IPasswordService* passwords = nullptr;
};

struct SheetRangesRequest {
  i32 sheet = 0;
  /// Only their rows matter: a row is read whole.
  RangeList ranges;
  u32 rowMode = 0;
  /// Told the last row that the file gave, or -1, before the empty rows after it are stored.
  std::function<void(i32 sheet, i32 lastRow)> onSheetRead{};
};

/// Init, Load, then any number of requests, from one thread at a time.
class ISupBookSrc : public IUnknown {
 public:
  static constexpr GUID kIid = "9A3103EC-3F85-4020-B67C-04D430FD2098"_guid;

  /// For CreateYQObject.
  static constexpr GUID kClassId = "FD45960F-DBC5-446B-9BB9-9EB9E953954A"_guid;

  [[nodiscard]] virtual HRESULT Init(const SupBookSrcParameters& parameters) = 0;

  /// Every failure is told to OnSourceUnavailable. A file that is missing or stays locked is an
  /// everyday state of a link and gives S_OK; one that is no sound workbook gives the failure.
  [[nodiscard]] virtual HRESULT Load() = 0;

  /// Stores every row of the ranges, and the empty rows above them. Does nothing for a sheet that
  /// the file lacks; a sheet that is no worksheet has only empty rows.
  [[nodiscard]] virtual HRESULT ReadSheetRanges(const SheetRangesRequest& request) = 0;

  /// Defines the name and gives its value: a constant or a reference into the file, #REF! for any
  /// other formula, #NAME? when neither the sheet `scope` nor the book has the name.
  [[nodiscard]] virtual HRESULT GetNameFormula(i32 index, i32 scope, WStrView text,
                                               Token& value) = 0;

  /// The password that the user gave during Load; empty when none was asked for.
  virtual const WStr& GetSourceText() const = 0;

  /// True when Load failed after a password dialog that neither succeeded nor was cancelled.
  virtual bool GetOpenStatus() const = 0;

  /// Whether the file's rights list names the user, with rights that have not expired and that do
  /// not let the user edit it.
  virtual bool GetRightsMatch() const = 0;
};
