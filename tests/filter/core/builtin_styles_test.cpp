/*
 * Checks the names of built-in cell styles, and the lookup by name, against a translator that
 * knows only one of them.
 */
#include "filter/core/builtin_styles.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace test {
namespace {

/// Has a text for one style, and an empty one for every other.
class SparseCatalogue final : public QTranslator {
 public:
  // Qt treats the installation of an empty translator as failed.
  bool isEmpty() const override { return false; }

  QString translate(const char*, const char*, const char* key, int) const override {
    return std::string_view(key) == "STR_STYLE_GOOD" ? "Gut" : "";
  }
};

TEST(BuiltinCellStyles, AreNamedInTheHostsLanguageWhereItHasAName) {
  int argumentCount = 0;
  const QCoreApplication application(argumentCount, nullptr);
  SparseCatalogue catalogue;
  // Needs the application object to exist, and comes before the styles are constructed.
  QCoreApplication::installTranslator(&catalogue);
  const xlsb::BuiltinCellStyles styles;

  EXPECT_EQ(styles.GetBuiltinStyleName(26), u"Gut");
  // The lookup ignores case, and a translated style is no longer found by its English name.
  EXPECT_EQ(styles.GetBuiltinStyleIdByName(u"GUT"), 26);
  EXPECT_EQ(styles.GetBuiltinStyleIdByName(u"Good"), std::nullopt);
  // An empty translation falls back to the English name.
  EXPECT_EQ(styles.GetBuiltinStyleName(53), u"Explanatory Text");
}

}  // namespace
}  // namespace test
