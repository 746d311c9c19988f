#pragma once

#include <set>
#include <unordered_map>

#include "filter/formula/catalogue.h"
#include "filter/formula/xti.h"
#include "sdk/external_books.h"
#include "sdk/formulas.h"

class IBook;
class INames;

namespace xlsb {

struct ResolvedXti {
  i32 book = kThisBook;
  SheetSpan sheets;
};

/// Knows what the indexes in the formulas of the file being read stand for in the host.
class KReferenceResolver {
 public:
  explicit KReferenceResolver(IBook& book);

  /// The supporting links, in file order. A link without a book keeps its place, and the formulas
  /// that use it fail.
  void AddLink(std::optional<i32> book);
  void AddSameBookLink(std::vector<WStr> placeholderNames);

  void AddXti(const XtiEntry& xti) { xtis_.push_back(xti); }

  /// The file's next defined name, by its index in the host.
  void AddDefinedName(i32 index, std::optional<FunctionId> standsFor);

  /// Says that a name of the host's, such as "_xlfn.CONCAT", stands for a function.
  void AddFunctionName(i32 index, FunctionId function) {
    functionsOfNames_.emplace(index, function);
  }

  /// What `[n]` means in the file's formula texts.
  BookNumbers LinkNumbers() const;

  std::optional<ResolvedXti> ResolveXti(u16 index) const;
  /// The entries that name sheets of a book, in file order, with their sheets as read; the calling
  /// sheet for an entry of the book's own names.
  std::vector<SheetsOfBook> ReferenceOrder() const;
  i32 GetSheetCount(i32 book) const;
  bool IsMacroSheet(i32 sheet) const;

  /// Name indexes count from 1.
  std::optional<NameToken> MakeNameToken(u32 nameIndex) const;
  std::optional<NameToken> MakeExternNameToken(u16 xtiIndex, u32 nameIndex);

  /// The call of the function that `name` stands for: a FunctionToken when the host has it, else a
  /// NameToken. `argumentCount` does not count the name.
  Token MakeUdfCallToken(const NameToken& name, u8 argumentCount, OperandClass operandClass);

  /// The call of a function of the catalogue that the host lacks.
  NameToken MakeBuiltinCallToken(BiffFunction function, u8 argumentCount,
                                 OperandClass operandClass);

  /// The host's function that a name such as "_xlfn.CONCAT" stands for.
  std::optional<FunctionId> FunctionOf(const NameToken& name) const;

  const IFormulas& Formulas() const { return formulas_; }

  void NoteUnknownFunction(BiffFunction function) { unknownFunctions_.insert(function); }
  const std::set<BiffFunction>& UnknownFunctions() const { return unknownFunctions_; }

  void NoteExternalReference() { hasExternalReferences_ = true; }
  bool HasExternalReferences() const { return hasExternalReferences_; }

 private:
  struct Link {
    std::optional<i32> book;
    bool sameBook = false;
    std::vector<WStr> placeholderNames{};
  };

  const Link* UsableLinkOf(u16 xtiIndex) const;
  std::optional<Token> MakeAddInCallToken(const NameToken& call);

  IBook& book_;
  INames& names_;
  const IExternalBooks& externalBooks_;
  const IFormulas& formulas_;
  std::vector<Link> links_;
  std::vector<XtiEntry> xtis_;
  std::vector<i32> definedNames_;
  std::unordered_map<i32, FunctionId> functionsOfNames_;
  std::set<BiffFunction> unknownFunctions_;
  bool hasExternalReferences_ = false;
};

}  // namespace xlsb
