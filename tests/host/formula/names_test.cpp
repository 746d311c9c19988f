/*
 * Checks that the store of defined names gives back what was put in and finds names by scope and
 * text. Names are addressed by the index at which they were added, and lookups lead to such an
 * index. The first test covers the fields and later changes to them, the second the lookup among
 * thousands of names.
 */
#include "host/formula/names.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace test {
namespace {

TEST(Names, GiveBackEveryFieldOfTheNamesAdded) {
  // Nearly every field differs from its default. The comment and the last unused text are present
  // but empty, which must not be confused with absent.
  const DefinedName full{.text = u"Macro1",
                         .scope = 3,
                         .hidden = true,
                         .macro = true,
                         .function = true,
                         .visualBasic = true,
                         .functionGroup = 14,
                         .future = true,
                         .mayYieldArray = true,
                         .slicerCache = true,
                         .comment = u"",
                         .formula = {IntegerToken{7}, StringToken{u"seven"}},
                         .shortcutKey = 'k',
                         .description = u"what it does",
                         .helpTopic = u"help.chm!1",
                         .lastUnusedTextAsRead = u"",
                         .flagsAsRead = 0xFFFF'FFFF};
  // The flags are given as 0 here, which has to come back as a value of its own.
  const DefinedName bare{.text = u"Bare", .role = NameRole::Placeholder, .flagsAsRead = 0};
  host::Names names;
  // The full name stands on both sides of the bare one, so fields that leaked from one name to the
  // next would show.
  for (const auto& name : {full, bare, full}) names.Add(name);
  ASSERT_EQ(names.Count(), 3);
  for (const i32 index : {0, 2}) {
    const auto read = names.At(index);
    EXPECT_EQ(read.text, full.text);
    EXPECT_EQ(read.scope, full.scope);
    EXPECT_EQ(read.role, full.role);
    EXPECT_TRUE(read.hidden && read.macro && read.function && read.visualBasic && read.future &&
                read.mayYieldArray && read.slicerCache);
    EXPECT_EQ(read.functionGroup, full.functionGroup);
    EXPECT_EQ(read.comment, full.comment);
    EXPECT_TRUE(read.formula == full.formula);
    EXPECT_EQ(read.shortcutKey, full.shortcutKey);
    EXPECT_EQ(read.description, full.description);
    EXPECT_EQ(read.helpTopic, full.helpTopic);
    EXPECT_EQ(read.lastUnusedTextAsRead, full.lastUnusedTextAsRead);
    EXPECT_EQ(read.flagsAsRead, full.flagsAsRead);
  }
  const auto read = names.At(1);
  EXPECT_FALSE(read.hidden || read.macro || read.slicerCache);
  EXPECT_EQ(read.role, NameRole::Placeholder);
  EXPECT_EQ(read.flagsAsRead, 0u);
  EXPECT_FALSE(read.comment || read.description || read.helpTopic);
  EXPECT_TRUE(read.formula.empty());

  // The bare name had neither a comment nor a formula, so these calls add them instead of
  // replacing something.
  names.SetComment(1, u"later");
  names.SetFormula(1, full.formula);
  EXPECT_EQ(names.At(1).comment, u"later");
  EXPECT_TRUE(names.At(1).formula == full.formula);
  // The neighbour keeps its empty comment when the one beside it changes.
  EXPECT_EQ(names.At(0).comment, u"");
}

// The index grows many times on the way, and the slots of a key need not lie in the order of their
// names.
TEST(Names, FindTheFirstNameOfAScopeAndTextInAnyCase) {
  // The scopes go round in threes: 0 gives the book, 1 the sheet 0, 2 the sheet 1 and 3 the book
  // again. So i + 1 always has another scope than i.
  const auto scopeOf = [](i32 i) { return i % 3 == 0 ? kBookScope : i % 3 - 1; };
  host::Names names;
  for (i32 i = 0; i < 5'000; ++i) {
    names.Add({.text = u"Name" + IntToText(i), .scope = scopeOf(i)});
    // The second spelling has the same scope and comes later, so a lookup must still lead to the
    // first.
    if (i % 500 == 0) names.Add({.text = u"NAME" + IntToText(i), .scope = scopeOf(i)});
  }
  // Name3 already exists in the book's scope, but with another role, so an entry of its own is
  // made for the add-in function.
  names.FindOrAdd(NameRole::AddInFunction, kBookScope, u"Name3");
  for (i32 i = 0; i < 5'000; ++i) {
    const auto found = names.Find(scopeOf(i), u"nAmE" + IntToText(i));
    ASSERT_TRUE(found) << i;
    // The stored spelling tells which entry was found: "NAME" in capitals would mean the later
    // one.
    EXPECT_EQ(names.TextOf(*found), u"Name" + IntToText(i));
    // The text exists, but not in this scope, and the lookup does not fall back to another.
    EXPECT_FALSE(names.Find(scopeOf(i + 1), u"Name" + IntToText(i)));
  }
  // kNoSheet stands for the book.
  EXPECT_EQ(names.Find(kNoSheet, u"name1"), names.Find(kBookScope, u"Name1"));
  const auto addIn = names.FindOrAdd(NameRole::AddInFunction, kBookScope, u"NAME3");
  EXPECT_EQ(names.RoleOf(addIn), NameRole::AddInFunction);
  // The first spelling shows that the call found the entry made before the loop and did not add
  // one as NAME3.
  EXPECT_EQ(names.TextOf(addIn), u"Name3");
}

}  // namespace
}  // namespace test
