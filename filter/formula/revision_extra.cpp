/*
 * Turns the books, sheets and names that a formula's tokens point to into texts and tab ids, and
 * back. The reader takes a book, sheet items and a name in the order in which they lie, then hands
 * their texts to the binder, which gives the token its indexes. The writer looks up the same
 * things in the workbook's tables and writes them in the layout that the reader expects, so both
 * halves have to change together. It also tracks where the data of the operands begins: EndToken
 * has to follow each token, and MoveBeforeArguments comes before the EndToken of its call.
 */
#include "filter/formula/revision_extra.h"

#include <algorithm>

#include "filter/core/import_context.h"
#include "filter/core/virtual_path.h"
#include "filter/formula/name_rules.h"
#include "filter/formula/reference_resolver.h"
#include "filter/writer/writer_env.h"
#include "platform/bits.h"
#include "platform/text.h"
#include "sdk/formulas.h"
#include "sdk/names.h"
#include "sdk/results.h"
#include "sdk/revisions.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// Stands where the count of another book's path would.
constexpr u16 kThisBookMark = 0x0201;

/// The path in a reference to the calling sheet.
constexpr WStrView kNoBookPath(u"\0", 1);

constexpr Flag kWideCharacters{0};
constexpr u8 kNotBuiltIn = 0;

/// The types of the item that names a sheet.
enum SheetItem : u8 { kByTabId = 0, kByName = 1, kSameSheet = 2, kLostSheet = 3, kAnySheet = 4 };

// The text is cut at its first null only after all counted characters were taken, so the cursor
// still ends up behind the string. A path of a single null, as in kNoBookPath, therefore reads as
// empty. In the narrow form, one byte gives one 16-bit character.
WStr ReadXLUnicodeString(FieldCursor& fields) {
  const auto count = fields.U16();
  WStr text;
  if (kWideCharacters.In(fields.U8())) {
    text = fields.Chars(count);
  } else {
    const auto bytes = fields.Take(count);
    text.assign(bytes.begin(), bytes.end());
  }
  return text.substr(0, text.find(u'\0'));
}

// An index whose text is not a known built-in name adds nothing, and the string that follows is
// then the whole name.
WStr ReadNameItem(FieldCursor& fields) {
  const auto builtinIndex = fields.U8();
  const auto builtin = GetBuiltinNameText(builtinIndex);
  return (FindBuiltinName(builtin) ? builtin : WStr()) + ReadXLUnicodeString(fields);
}

bool IsSamePath(WStrView a, WStrView b) {
  return EqualsNoCase(ReplaceAll(a, u"/", u"\\"), ReplaceAll(b, u"/", u"\\"));
}

}  // namespace

void AppendXLUnicodeString(FieldWriter& out, WStrView text) {
  // The count has 16 bits, so longer text is cut to 65535 units, which keeps the count in step
  // with the characters.
  text = text.substr(0, UINT16_MAX);
  const bool wide = std::ranges::any_of(text, [](char16_t unit) { return unit > UINT8_MAX; });
  out.U16(text.size()).U8(kWideCharacters.If(wide));
  for (const auto unit : text) wide ? out.U16(unit) : out.U8(unit);
}

ReferenceNames KRevisionExtraReader::ReadBook(FieldCursor& rgcb) const {
  // Peeks through a copy of the cursor: when the mark is not there, the same two bytes are the
  // count of a path and have to be read again.
  if (FieldCursor(rgcb).U16() == kThisBookMark) {
    rgcb.Skip(sizeof kThisBookMark);
    return {};
  }
  const auto encoded = ReadXLUnicodeString(rgcb);
  if (encoded == kAddInBookPath) return {ExternalBookKind::AddIn, encoded};
  if (encoded.empty()) return {};
  const auto path = DecodeEncodedBookPath(encoded, context_.FilePath());
  // A path to the file being imported gives no book, just as the mark does. Letter case and the
  // direction of slashes make no difference.
  return {.book = IsSamePath(path, context_.FilePath()) ? WStr() : path};
}

// None means malformed data, while an empty text means a sheet that is lost or left open.
// kSameSheet ends up as none here, because it has a meaning only for a last sheet, which
// ReadSheets settles by itself.
std::optional<WStr> KRevisionExtraReader::ReadSheetName(FieldCursor& rgcb, u8 itemType) const {
  switch (itemType) {
    case kByTabId: return binder_.SheetNameOf(rgcb.U16());
    case kByName: return ReadXLUnicodeString(rgcb);
    case kLostSheet:
    case kAnySheet: return WStr();
    default: return std::nullopt;
  }
}

bool KRevisionExtraReader::ReadSheets(FieldCursor& rgcb, RefToken& ref) {
  auto place = ReadBook(rgcb);
  const auto firstType = rgcb.U8();
  const auto first = ReadSheetName(rgcb, firstType);
  const auto lastType = rgcb.U8();
  // After a lost first sheet, nothing but the type of the last one is taken from the data.
  const auto last =
      lastType == kSameSheet || firstType == kLostSheet ? first : ReadSheetName(rgcb, lastType);
  if (!first || !last) return false;

  // Both items have been read by now, so the cursor stands behind them whichever branch is taken.
  // Only the last branch binds; the other two leave the book of `ref` as it was.
  if (firstType == kAnySheet) {
    ref.sheets = {kCallingSheet, kCallingSheet};
  } else if (first->empty() || last->empty()) {
    ref.sheets = {kNoSheet, kNoSheet};
  } else {
    place.firstSheet = *first;
    place.lastSheet = *last;
    binder_.BindReference(ref, place);
  }
  return true;
}

std::optional<NameToken> KRevisionExtraReader::ReadName(FieldCursor& rgcb) {
  const auto sheet = binder_.SheetNameOf(rgcb.U16());
  const auto text = ReadNameItem(rgcb);
  if (text.empty()) return std::nullopt;
  const auto name = binder_.BindName({.firstSheet = sheet, .lastSheet = sheet}, text);
  auto& references = context_.References();
  // A function can be written as a name with a prefix, as AddFunctionName does. Recording the
  // function under the name's index lets the two be matched later.
  if (const auto function = ResolvePrefixedFunctionName(references.Formulas(), text)) {
    references.AddFunctionName(name.index, *function);
  }
  return name;
}

std::optional<NameToken> KRevisionExtraReader::ReadExternName(FieldCursor& rgcb) {
  auto scope = ReadBook(rgcb);
  const auto sheet = ReadSheetName(rgcb, rgcb.U8());
  const auto text = ReadNameItem(rgcb);
  if (!sheet || text.empty()) return std::nullopt;
  scope.firstSheet = scope.lastSheet = *sheet;
  auto name = binder_.BindName(scope, text);
  // Keeps the form of the token: IsExternName holds for a qualified name even when it belongs to
  // this book.
  name.qualified = true;
  return name;
}

NameToken KRevisionExtraReader::CalleeOf(const NameToken& name) {
  if (name.book == kThisBook) return name;
  const auto& book = context_.Book().Get<IExternalBooks>().At(name.book);
  const auto text = book.names[name.index].text;
  if (const auto own = context_.Book().Get<INames>().Find(kBookScope, text)) return {*own};
  if (!IsAnalysisToolPakPath(book.path)) return name;
  return binder_.BindName({ExternalBookKind::AddIn, WStr(kAddInBookPath)}, text);
}

void KRevisionExtraWriter::EndToken(size_t operandCount) {
  // Growing gives a new operand the start of this token's data; shrinking keeps the start of the
  // first operand that was taken. With 10 and 8 bytes for two references, the starts become {0},
  // then {0, 10}; an operator then leaves {0}, which covers all 18 bytes.
  operandStarts_.resize(operandCount, tokenStart_);
  tokenStart_ = rgcb_.Written().size();
}

void KRevisionExtraWriter::MoveBeforeArguments(size_t argumentCount) {
  if (argumentCount == 0) return;
  const auto bytes = rgcb_.Editable();
  // Needs the starts of the arguments, which the EndToken of the call folds into one. With starts
  // {0, 10} and the name's data from 18 on, two arguments move that data to 0.
  const auto firstArgument = operandStarts_.at(operandStarts_.size() - argumentCount);
  std::rotate(bytes.begin() + firstArgument, bytes.begin() + tokenStart_, bytes.end());
}

void KRevisionExtraWriter::AddBook(i32 book) {
  if (book == kThisBook) {
    rgcb_.U16(kThisBookMark);
    return;
  }
  const auto& other = env_.Book().Get<IExternalBooks>().At(book);
  if (other.kind == ExternalBookKind::AddIn) return AppendXLUnicodeString(rgcb_, kAddInBookPath);
  AppendXLUnicodeString(rgcb_, EncodeVirtualPath(other.path, env_.Paths().documentName));
}

// A sheet that is not there gives the item of a name that belongs to the whole book.
void KRevisionExtraWriter::AddSheet(i32 book, i32 sheet) {
  if (book == kThisBook) {
    rgcb_.U8(kByTabId).U16(sheet < 0 ? kNoTabId : env_.GetSheetId(sheet));
    return;
  }
  const auto& sheets = env_.Book().Get<IExternalBooks>().At(book).sheets;
  // An index outside the other book's list gives an empty name.
  const bool known = sheet >= 0 && sheet < std::ssize(sheets);
  AppendXLUnicodeString(rgcb_.U8(kByName), known ? WStrView(sheets[sheet].name) : WStrView());
}

bool KRevisionExtraWriter::HasSheetName(i32 book, i32 sheet) const {
  if (book == kThisBook) return true;
  const auto& sheets = env_.Book().Get<IExternalBooks>().At(book).sheets;
  return sheet < std::ssize(sheets) && !sheets[sheet].name.empty();
}

void KRevisionExtraWriter::AddNameItem(WStrView text) {
  AppendXLUnicodeString(rgcb_.U8(kNotBuiltIn), text);
}

void KRevisionExtraWriter::AddExternSheetExtra(const RefToken& ref) {
  const auto [first, last] = *ref.sheets;
  // The path of one null reads back as no book, and kAnySheet then gives the calling sheet again.
  if (first == kCallingSheet) {
    AppendXLUnicodeString(rgcb_, kNoBookPath);
    rgcb_.U8(kAnySheet).U8(kSameSheet);
    return;
  }
  AddBook(ref.book);
  // The negative indexes have to be ruled out first, since HasSheetName checks only the upper
  // bound before it indexes the list.
  if (first < 0 || last < 0 || !HasSheetName(ref.book, first) || !HasSheetName(ref.book, last)) {
    rgcb_.U8(kLostSheet).U8(kSameSheet);
    return;
  }
  AddSheet(ref.book, first);
  if (last == first) {
    rgcb_.U8(kSameSheet);
  } else {
    AddSheet(ref.book, last);
  }
}

bool KRevisionExtraWriter::IsExternName(const NameToken& name) const {
  return name.book != kThisBook || name.qualified ||
         env_.Book().Get<INames>().RoleOf(name.index) == NameRole::AddInFunction;
}

void KRevisionExtraWriter::EncodeExternNameRef(const NameToken& name) {
  const auto add = [&](const auto& target) {
    AddBook(name.book);
    AddSheet(name.book, target.scope);
    AddNameItem(target.text);
  };
  if (name.book != kThisBook) {
    return add(env_.Book().Get<IExternalBooks>().At(name.book).names.at(name.index));
  }
  const auto& own = env_.Book().Get<INames>().At(name.index);
  // An add-in function sits among this book's own names, but is written as a name of the add-in
  // book, with an empty sheet name because it has no sheet.
  if (own.role != NameRole::AddInFunction) return add(own);
  AppendXLUnicodeString(rgcb_, kAddInBookPath);
  AppendXLUnicodeString(rgcb_.U8(kByName), {});
  AddNameItem(own.text);
}

void KRevisionExtraWriter::AddExternNameChunk(const NameToken& name) {
  const auto& own = env_.Book().Get<INames>().At(name.index);
  rgcb_.U16(own.scope < 0 ? kNoTabId : env_.GetSheetId(own.scope));
  AddNameItem(own.text);
}

void KRevisionExtraWriter::AddFunctionName(FunctionId id) {
  const auto* function = env_.Book().Get<IFormulas>().FindFunction(id);
  if (!function) Throw(kFormulaNotSaved);
  rgcb_.U16(kNoTabId);
  AddNameItem(GetPrefixedFunctionName(*function));
}

}  // namespace xlsb
