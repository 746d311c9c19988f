/*
 * Checks from which module LoadSiblingEntryTable takes its functions. The lookups are replaced
 * through its argument, and the function for sheet names tells by its answer where the table came
 * from.
 */
#include "filter/core/sibling_entries.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using xlsb::LoadSiblingEntryTable;

// Differs from the real answer, u"a_b", so the two sources can be told apart.
WStr SiblingsAnswer(WStrView /*name*/) { return u"sibling"; }

/// The core lacks one name, the first sibling all, and the second none.
EntryAddress FindAmongSiblings(WStrView module, std::string_view name) {
  const bool validates = name == "_cpl_ValidateSheetNameEx";
  if (module == u"yqexportpdf" && validates) return reinterpret_cast<EntryAddress>(SiblingsAnswer);
  const bool has = module == u"yqexportpdf" || (module == u"yqcore.dll" && validates);
  // What is found is the core's real function, so the table has usable entries for the other
  // names.
  return has ? _XgetprocaddrA(kCoreModule, name) : nullptr;
}

TEST(SiblingEntries, AllComeFromTheFirstModuleThatHasEveryName) {
  EXPECT_EQ(LoadSiblingEntryTable().value().validateSheetName(u"a/b"), u"a_b");
  EXPECT_EQ(LoadSiblingEntryTable({.find = FindAmongSiblings}).value().validateSheetName(u"a/b"),
            u"sibling");
}

TEST(SiblingEntries, ThereAreNoneWithoutACoreOrACompleteModule) {
  // The lookup could succeed here, but no module counts as loaded, so it must not matter.
  EXPECT_FALSE(LoadSiblingEntryTable(
      {.isLoaded = [](WStrView) { return false; }, .find = FindAmongSiblings}));
  EXPECT_FALSE(
      LoadSiblingEntryTable({.find = [](WStrView, std::string_view) { return EntryAddress(); }}));
}

}  // namespace
}  // namespace test
