#include "host/formula/formula_pool.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(FormulaPool, GivesEveryFormulaBackWhenItHasGrownLarge) {
  const auto formulaOf = [](i32 i) {
    // The sheet index outgrows the short form of a reference on the way.
    const RefToken ref{
        .range = {i, i + 1, 2, 3}, .isArea = true, .sheets = SheetSpan{i * 20, i * 20}};
    return TokenVector{StringToken{WStr(i, u'x')}, ref,
                       MatrixToken{.columns = 1, .elements = {1.0 * i}}};
  };
  host::FormulaPool pool;
  std::vector<host::FormulaPool::Id> ids;
  for (i32 i = 0; i < 2000; ++i) ids.push_back(pool.Add(formulaOf(i)));

  TokenVector tokens;
  for (i32 i = 0; i < std::ssize(ids); ++i) {
    pool.Read(ids[i], tokens);
    ASSERT_TRUE(tokens == formulaOf(i)) << i;
  }
}

}  // namespace
}  // namespace test
