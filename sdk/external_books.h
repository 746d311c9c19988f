// The other books that formulas refer to, with what is remembered of them. None is ever opened.
#pragma once

#include <memory>

#include "sdk/service.h"
#include "sdk/token.h"

enum class ExternalBookKind : u32 {
  Workbook = 0,
  /// Stands for every add-in, and has only the names of their functions.
  AddIn = 1,
  /// A topic of an application that serves it by dynamic data exchange; its names are its items.
  DdeLink = 2,
  OleLink = 3,
};

/// A defined name of a workbook, a function of an add-in or an item of an OLE or DDE link.
struct ExternalName {
  WStr text;
  /// A sheet of that book, or kBookScope.
  i32 scope = kBookScope;
  /// An error, or a reference whose sheets are that book's; none when it is not known.
  std::optional<Token> value{};
  /// Of an OLE or DDE item: it is updated automatically, and it is a picture.
  bool advise = true;
  bool picture = false;
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u16> flagsAsRead{};
  /// The byte that the file has after the flags and the sheet, which a save gives back.
  u8 lastByteAsRead = 0;
};

struct ExternalCell {
  i32 column = 0;
  Scalar value;
};

struct ExternalRow {
  i32 row = 0;
  std::vector<ExternalCell> cells;
};

struct ExternalSheet {
  WStr name;
  /// The last attempt to read its values succeeded.
  bool refreshed = false;
  std::vector<ExternalRow> rows{};
  /// The flags of its values as the file had them, whose other bits a save gives back.
  std::optional<u8> flagsAsRead{};
};

/// What the path that a file gives for another workbook is relative to.
enum class FolderKind : u32 {
  Document = 0,
  /// The program that made the link could not find the workbook.
  PathMissing = 1,
  Startup = 2,
  AlternateStartup = 3,
  Library = 4,
};

/// How the opened file spelt a link. A relative one is saved as it was while the book is saved in
/// the same folder; saved elsewhere, the link is made anew to lead to the same book.
struct LinkAnchor {
  FolderKind folder = FolderKind::Document;
  /// Empty for a link that is absolute or begins at a root.
  WStr relativePath{};
};

/// A workbook on a cloud disk; its id is empty for any other.
struct CloudFile {
  WStr id;
  WStr diskName;
};

class PackedContent;

/// A record of later versions that stands beside the path of a book and names a relationship of
/// its own. No description of it is published, so it is given back as it stands, with where its
/// relationship leads; only the relationship's id is new.
struct KeptPathRecord {
  /// The version of the block of alternate content that holds it.
  u32 blockVersion = 0;
  /// The record's bytes before the relationship's id, and after it.
  Bytes before{};
  Bytes after{};
  WStr relationshipType{};
  /// Of a relationship that leads out of the package.
  WStr target{};
  /// Of one that leads to a part: its content as the package stores it, its type and its name.
  std::shared_ptr<const PackedContent> part{};
  WStr contentType{};
  WStr partName{};
};

struct ExternalBook {
  ExternalBookKind kind = ExternalBookKind::Workbook;
  /// A workbook's full path in Windows syntax or its URL; an OLE link's source; a DDE link's topic.
  WStr path{};
  LinkAnchor anchor{};
  /// The ProgID of an OLE link; the application that serves a DDE link.
  WStr className{};
  std::vector<ExternalSheet> sheets{};
  std::vector<ExternalName> names{};
  /// The user may not see its values, so each is saved as #REF!.
  bool valuesWithheld = false;
  CloudFile cloudFile{};
  /// Only the change history refers to it, by its path, so it is no link of the book.
  bool onlyInHistory = false;
  std::optional<KeptPathRecord> keptPathRecord{};
};

/// Some sheets of this book or of an external one, as the formulas of a file refer to them.
struct SheetsOfBook {
  i32 book = kThisBook;
  /// As the file gives them.
  SheetSpan sheets{};
  bool operator==(const SheetsOfBook&) const = default;
};

/// Where the opened file listed the book's own link among its links, which a save keeps.
struct LinkOfThisBook {
  /// How many of the books came before it. None when the file listed no link of this book: a save
  /// then makes one only for a formula that needs it, after the others.
  std::optional<i32> booksBefore = 0;
  /// False for a book without a file behind it, whose own link comes first and whose entry for the
  /// whole book comes before that of any other book. A book from a file gets no entry that no
  /// formula uses.
  bool asRead = false;
  /// How many of the books came before the link of the names that are looked for on the calling
  /// sheet (`!Total`). None when the file listed no such link: a save then makes one for a formula
  /// that needs it, after the others.
  std::optional<i32> sameBookBefore{};
  /// That link came before the book's own one where as many books precede both.
  bool sameBookFirst = false;
  bool operator==(const LinkOfThisBook&) const = default;
};

/// Books are numbered from 1, for kThisBook is 0. A book keeps its number.
class IExternalBooks : public Service<BookService::ExternalBooks> {
 public:
  /// The sheets that the formulas of the book's file referred to, in the file's order, which a save
  /// keeps. Empty for a book without a file behind it.
  virtual std::span<const SheetsOfBook> ReferenceOrder() const = 0;
  virtual void SetReferenceOrder(std::vector<SheetsOfBook> order) = 0;

  /// The highest number; 0 without external books.
  virtual i32 Count() const = 0;

  /// Throws E_INVALIDARG for a number that is no external book's. The reference lasts as long as
  /// the book that has the link.
  virtual const ExternalBook& At(i32 number) const = 0;

  /// Always appends, so that two links to one path keep their own sheets and names.
  virtual i32 Add(ExternalBook book) = 0;

  /// The index of a book's name of that scope and text, without regard to case; it is added,
  /// without a value, when there is none.
  virtual i32 FindOrAddName(i32 number, i32 scope, WStrView text) = 0;

  /// Says that the book lies on a cloud disk. Throws as At does.
  virtual void SetCloudFile(i32 number, const CloudFile& file) = 0;

  virtual LinkOfThisBook OwnLink() const = 0;
  virtual void SetOwnLink(LinkOfThisBook link) = 0;
};
