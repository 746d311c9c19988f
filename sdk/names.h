// The names of a book. A name keeps its index, by which NameToken refers to it.
#pragma once

#include "sdk/service.h"
#include "sdk/token.h"

enum class NameRole : u8 {
  /// The book defines it. The others are only mentioned, and saved only for a formula's sake.
  Defined,
  /// A name or macro without a definition.
  Placeholder,
  /// A built-in function or macro command that the host's library lacks.
  BuiltinFunction,
  AddInFunction,
};

struct DefinedName {
  WStr text;
  /// A sheet's index or kBookScope; kCallingSheet for a placeholder such as `!Total`.
  i32 scope = kBookScope;
  NameRole role = NameRole::Defined;
  bool hidden = false;
  /// It names a macro, which may be a function and may be written in Visual Basic.
  bool macro = false;
  bool function = false;
  bool visualBasic = false;
  /// The function wizard's category of a macro.
  u16 functionGroup = 0;
  /// It stands for a function or a parameter that older versions do not know.
  bool future = false;
  /// Its formula calls a function that can yield an array, or it is a parameter that can be one.
  bool mayYieldArray = false;
  bool slicerCache = false;
  /// None for a name without one; a comment may be empty.
  std::optional<WStr> comment{};
  /// Empty for a name without a formula.
  TokenVector formula{};

  /// The key that runs a macro with Ctrl; 0 for none.
  u8 shortcutKey = 0;
  /// What the function wizard shows of a macro; none where the file has none.
  std::optional<WStr> description{};
  std::optional<WStr> helpTopic{};
  /// The strings of a macro before the description and after the help topic, which mean nothing;
  /// as the file had them, and none in one that the host made.
  std::optional<WStr> unusedTextAsRead{};
  std::optional<WStr> lastUnusedTextAsRead{};
  /// The flags as the file had them; none for a name that the host made.
  std::optional<u32> flagsAsRead{};
};

class INames : public Service<BookService::Names> {
 public:
  /// Of every role; the indexes lie below it.
  virtual i32 Count() const = 0;

  /// A copy of the name, formula and all. Throws E_INVALIDARG for an index that is no name's.
  virtual DefinedName At(i32 index) const = 0;

  /// What At gives of the name, without copying the rest; throws as At does. The reference lasts
  /// as long as the book.
  virtual const WStr& TextOf(i32 index) const = 0;
  virtual NameRole RoleOf(i32 index) const = 0;
  virtual i32 ScopeOf(i32 index) const = 0;

  /// The first defined name of exactly that scope, without regard to case.
  virtual std::optional<i32> Find(i32 scope, WStrView text) const = 0;

  /// Always appends. A scope of kNoSheet is taken for kBookScope.
  virtual i32 Add(DefinedName name) = 0;

  /// The name of that role, scope and text, which is added when there is none.
  virtual i32 FindOrAdd(NameRole role, i32 scope, WStrView text) = 0;

  /// Each replaces what the name had, and throws as At does.
  virtual void SetFormula(i32 index, TokenSpan formula) = 0;
  virtual void SetComment(i32 index, std::optional<WStr> comment) = 0;
};
