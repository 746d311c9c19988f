#pragma once

#include <deque>
#include <map>
#include <unordered_map>

#include "filter/core/biff12/formula_buffer.h"
#include "filter/formula/xti.h"
#include "sdk/external_books.h"
#include "sdk/token.h"

namespace xlsb {

class KXlsbRecordWriter;
class KXlsbWriterEnv;

/// A name of another book, a function of an add-in or an item of an OLE link.
struct KExternName {
  WStr text;
  /// Its one token; empty for a name without a value.
  XlsbFormulaBuffer formula{};
  /// The sheet's index plus 1, or 0 for a name of the whole book.
  u32 sheetNumber = 0;
  bool builtin = false;
  /// Of an OLE item: it is updated automatically, it is a picture, and the opened file had it.
  bool advise = false;
  bool picture = false;
  bool fromHost = false;
  std::optional<u16> flagsAsRead{};
  u8 lastByte = 0;
};

/// A supporting link of the file being saved.
struct KSupBook {
  enum class Kind : u16 {
    Workbook = 0,
    DdeLink = 1,
    OleLink = 2,
    Self = 3,
    SameBook = 4,
    AddIn = 5
  };

  Kind kind = Kind::Workbook;
  /// The book in IExternalBooks, when it is there.
  std::optional<i32> hostNumber{};
  /// A workbook's path, an OLE link's source and class, or a DDE link's topic and application.
  WStr key{};
  WStr className{};
  /// Of its part, once that is written.
  WStr relationshipId{};
  std::vector<KExternName> names{};
};

/// The fields of a PtgNameX.
struct ExternNameRef {
  u16 xti = 0;
  u32 nameIndex = 0;
};

/// The supporting links, their names and the XTI table of a save. What a formula asks for is added
/// when it is missing; a table that overflows throws kFormulaNotSaved.
class KExternBookExporter {
 public:
  explicit KExternBookExporter(KXlsbWriterEnv& env);

  /// Lists every external book, and tells the host the `[n]` that formula texts have for each.
  void Prepare();

  /// `book` is kThisBook or a number in IExternalBooks.
  u16 GetXti(i32 book, SheetSpan sheets);

  /// A name of an external book, by its index in the host.
  ExternNameRef GetExternName(i32 book, i32 index);

  /// A name that is looked for on the calling sheet: `!Total`.
  ExternNameRef AddSameBookName(WStrView text);
  ExternNameRef AddAddInBookName(WStrView text);
  ExternNameRef AddOleLinkItem(WStrView className, WStrView source, WStrView item, bool advise);

  /// A part for each other workbook and each OLE link. It follows every formula.
  void WriteExternalLinkParts();

  /// The block of the workbook part. It follows every formula and the links' own parts.
  /// A book that refers to no sheet and no other book gets none, unless its file had one.
  void WriteExternals(KXlsbRecordWriter& out) const;

 private:
  /// The book's own link, in the place where the opened file had it: after as many of the host's
  /// books as came before it there. Where the file had none, it is made when first asked for.
  u32 SelfSupBook();
  /// The book's own link and that of the calling sheet's names, each where the opened file had it.
  void PlaceOwnLinks(i32 booksBefore);
  /// The link of a host's book, which is made when it is first asked for.
  u32 MapHostSupBook(i32 book);
  u32 AddSupBook(i32 book);
  void CollectExternNames(std::span<const ExternalName> names, u32 supBook);
  KExternName MakeExternName(const ExternalName& name, KSupBook::Kind kind);
  u32 FindOrAddSupBook(KSupBook::Kind kind, WStrView key = {}, WStrView className = {});
  ExternNameRef FindOrAddName(u32 supBook, KExternName name);
  u16 FindOrAddXti(u32 supBook, SheetSpan sheets);
  /// Appends the entry even where the table has an equal one.
  u16 AddXti(u32 supBook, SheetSpan sheets);

  KXlsbWriterEnv& env_;
  const IExternalBooks& externalBooks_;
  const LinkOfThisBook ownLink_;
  std::deque<KSupBook> supBooks_;
  std::optional<u32> selfSupBook_{};
  std::unordered_map<i32, u32> supBooksOfHostBooks_;
  std::map<std::pair<KSupBook::Kind, WStr>, u32> supBooksByKey_;
  /// By link and text in capitals.
  std::map<std::pair<u32, WStr>, u32> nameIndexes_;
  std::vector<XtiEntry> xtis_;
  std::map<XtiEntry, u16> xtiIndexes_;
};

}  // namespace xlsb
