// The change history of a shared workbook. Each save adds a log of changes under a header.
// A sheet is named by its tab id, and a date is an OLE date.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/guid.h"
#include "sdk/format.h"
#include "sdk/token.h"

/// The tab id of a change that is on no sheet, and of a name that belongs to the whole book.
inline constexpr u16 kNoTabId = 0xFFFF;

/// What holds for the history as a whole.
struct HeadersInfo {
  /// The GUIDs of the latest header, and of the one that the book's content agrees with.
  GUID lastHeader{};
  GUID rootHeader{};
  u32 lastRevisionId = 0;
  u32 version = 0;
  bool hasDiskRevisions = true;
  /// Logs are dropped as soon as every user has seen them.
  bool discardsHistory = false;
  bool isProtected = false;
  u16 daysKept = 30;
  /// The file's two words of flags, whose bits the members above do not name; empty for a history
  /// that the host began.
  std::optional<u16> flagsAsRead{};
  std::optional<u16> optionsAsRead{};
};

/// Somebody who has the workbook open.
struct SharedUser {
  u32 id = 0;
  /// The last header that the user has seen.
  GUID header{};
  double date = 0;
  WStr name{};
};

struct RevisionPrefix {
  /// 0 for a change that is not numbered.
  u32 id = 0;
  u16 sheetId = kNoTabId;
  bool reviewed = false;
  /// The change was made by rejecting another.
  bool undoAction = false;
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u16> flagsAsRead{};
  /// The word that the record begins with, which the format leaves unused, as the file had it.
  std::optional<u32> reservedAsRead{};
};

struct RevisionHeader {
  /// As the file had it; a header that the host makes has none of its own.
  RevisionPrefix prefix{};
  GUID guid{};
  double date = 0;
  /// The tab id that the next new sheet would get.
  u16 maxSheetId = 0;
  WStr userName{};
  /// The tab ids of the book's sheets at that time, in their order.
  std::vector<u16> sheetIds{};
};

/// What a cell holds: std::monostate is a blank, and tokens are a formula.
using RevisionValue = std::variant<std::monostate, double, bool, WStr, ErrorCode, TokenVector>;

/// A cell before or after a change.
struct CellState {
  RevisionValue value{};
  /// The format takes part in the change; without `format` it is then the default one.
  bool formatTracked = false;
  std::optional<Dxf> format{};
  bool showsPhonetic = false;
};

struct CellChange {
  RevisionPrefix prefix{};
  CellAddress cell{};
  CellState before{};
  CellState after{};
  /// The new text was entered with a leading apostrophe.
  bool quotePrefix = false;
  /// The new format is laid over the default format, or over the cell's style.
  bool resetsFormat = false;
  bool resetsToStyle = false;
  /// The built-in number format in which the new value is shown in a list of changes.
  u8 displayFormat = 0;
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u32> flagsAsRead{};
  /// The eight bytes after it, which the format leaves unused, as the file had them.
  std::optional<u64> reservedAsRead{};
};

/// As a count of characters: as many as there are.
inline constexpr u32 kAllCharacters = 0x7FFFFFFF;

struct FormatChange {
  RevisionPrefix prefix{};
  RangeList ranges{};
  std::optional<Dxf> format{};
  /// As in CellChange.
  bool resetsFormat = false;
  bool resetsToStyle = false;
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u8> flagsAsRead{};
  /// Of the characters of the cells' texts, the first that is formatted and how many are.
  u32 firstCharacter = 0;
  u32 characterCount = kAllCharacters;
};

/// A reference that a move or a deletion has destroyed.
struct UndoInfo {
  /// The place of its token in the formula, and the file's id of that token.
  u16 tokenIndex = 0;
  u8 tokenId = 0;
  CellRange range{};
  /// The formula is that of the defined name `name`, or else that of `cell`.
  bool inName = false;
  WStr name{};
  CellAddress cell{};
  /// The formula is on the sheet `sheetId`, which is not that of the change.
  bool onOtherSheet = false;
  u16 sheetId = 0;
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u8> flagsAsRead{};
  /// The word after it, which the format leaves unused, as the file had it.
  std::optional<u32> reservedAsRead{};
};

/// Rows when the range spans all columns and not all rows; else columns.
struct InsertDelete {
  RevisionPrefix prefix{};
  bool inserts = false;
  CellRange range{};
  std::vector<UndoInfo> undo{};
  /// The byte before the range, which the format leaves unused, as the file had it.
  std::optional<u8> reservedAsRead{};
};

struct CellMove {
  RevisionPrefix prefix{};
  CellRange source{};
  CellRange destination{};
  /// The sheet at the other end of the move.
  u16 otherSheetId = 0;
  std::vector<UndoInfo> undo{};
};

struct SheetInsertion {
  RevisionPrefix prefix{};
  u16 position = 0;
  WStr name{};
};

struct SheetRename {
  RevisionPrefix prefix{};
  WStr oldName{};
  WStr newName{};
};

/// A defined name before or after a change.
struct NameState {
  /// Empty while the name does not exist.
  TokenVector formula{};
  bool hidden = false;
  bool macro = false;
  bool function = false;
  u8 functionGroup = 0;
  u8 shortcutKey = 0;
  WStr menuText{};
  WStr description{};
  WStr helpTopic{};
  WStr statusText{};
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u32> flagsAsRead{};
  /// The two bytes before it, which the format leaves unused, as the file had them.
  std::optional<u16> reservedAsRead{};
};

struct NameChange {
  RevisionPrefix prefix{};
  WStr name{};
  u16 scopeSheetId = kNoTabId;
  bool ofCustomView = false;
  NameState before{};
  NameState after{};
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u8> flagsAsRead{};
};

enum class NoteAction : u16 { Edited = 0, Deleted = 1, Added = 2 };

/// Its text is that of the comment with its GUID.
struct NoteChange {
  RevisionPrefix prefix{};
  NoteAction action = NoteAction::Edited;
  CellAddress cell{};
  GUID guid{};
  bool alwaysShown = false;
  bool rowHidden = false;
  bool columnHidden = false;
  /// The length of the text before the change, and of what the change has added.
  u32 oldLength = 0;
  u32 addedLength = 0;
  WStr author{};
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u32> flagsAsRead{};
};

struct CustomViewChange {
  RevisionPrefix prefix{};
  GUID view{};
  bool added = false;
};

/// The change with this id lost against another user's.
struct Conflict {
  RevisionPrefix prefix{};
};

struct AutoFormatChange {
  RevisionPrefix prefix{};
  CellRange range{};
  u32 formatId = 0;
  /// What is taken from that format.
  bool numberFormats = false;
  bool borders = false;
  bool fonts = false;
  bool patterns = false;
  bool alignment = false;
  bool sizes = false;
  /// The file's word of flags, whose other bits the members do not name.
  std::optional<u32> flagsAsRead{};
};

/// A change that holds no others.
using SingleChange = std::variant<CellChange, FormatChange, SheetInsertion, SheetRename, NameChange,
                                  NoteChange, CustomViewChange, Conflict, AutoFormatChange>;
