// The custom XML items that hold the suite's own data.
#include <QSettings>

#include "platform/qt_text.h"
#include "sdk/results.h"
#include "sdk/validation_extensions.h"
#include "sdk/validations.h"
#include "tests/filter/xmlparts/xml_parts_fixture.h"
#include "tests/support/temp_folder.h"

namespace test {
namespace {

// AddItem writes this id into the properties part of the item, so it is not part of the item's own
// markup.
const std::string kPermissionsId = "{5A5607D9-04D2-4DE1-AC0E-A7772F01BC71}";

// Some tests compare a saved item with this text as a whole, so the order of the attributes and
// the s prefix are also what the save must produce. The arguments go in unescaped and have to be
// valid markup already.
std::string Permissions(const std::string& invisible, const std::string& sheets) {
  return R"(<allowEditUser xmlns=")" + kSuite + R"(/yq/2018/main" xmlns:s=")" + kMain +
         R"(" hasInvisiblePropRange=")" + invisible + R"(">)" + sheets + "</allowEditUser>";
}

// Both ranges cover the same cells, so just their titles tell them apart. These are the titles
// that the arrUserId elements of an item refer to.
Package WithPermissions(const std::string& item) {
  const auto range = [](WStrView title) {
    return Record{BrtRangeProtection}.U16(0).U32(1).Rfx(1, 2, 3, 4).Text(title).U32(0);
  };
  auto package = PackageWithSheetRecords({range(u"A"), range(u"B")});
  AddItem(package, item, kPermissionsId);
  return package;
}

// The item spells out each permission of B, so nothing has to be completed and the markup can be
// compared whole. Range A is in the sheet but not in the item, and the save does not add it.
TEST(RangePermissions, SurviveASaveAndOnlyTheFirstItemCounts) {
  const auto item = Permissions(
      "1", R"(<rangeList sheetStid="1" master="boss" pwdUUID="p" otherUserPermission="edit">)"
           R"(<arrUserId title="B" rangeCreator="c" othersAccessPermission="visible">)"
           R"(<userID accessPermission="invisible">ann</userID></arrUserId></rangeList>)");
  auto package = WithPermissions(item);
  // This has the id of the first item but another flag and master, so the comparison below would
  // fail if it won or if the two were merged.
  AddItem(package, Permissions("0", R"(<rangeList sheetStid="1" master="other"/>)"),
          kPermissionsId);
  const auto saved = Resave(package);
  EXPECT_EQ(ItemCount(saved), 1u);
  EXPECT_EQ(MarkupOf(saved, kFirstItem), item);
  // The id stands in the properties part, so the comparison of the markup above says nothing about
  // it.
  EXPECT_THAT(saved.TextOf(kFirstItemProperties), HasSubstr(kPermissionsId));
}

// This package has no protected range at all. The sheet's entry must still be written with its
// attributes, the empty master included.
TEST(RangePermissions, ASheetOnTheListStaysThereWithNothingInIt) {
  const auto item =
      Permissions("0", R"(<rangeList sheetStid="1" master="" otherUserPermission="visible"/>)");
  auto package = MakePackage();
  AddItem(package, item, kPermissionsId);
  EXPECT_EQ(MarkupOf(Resave(package), kFirstItem), item);
}

// A range without users gets "edit" for the others, while one that names a user gets "visible". A
// user without a permission gets "edit", a missing creator becomes an empty attribute, and the
// master is added to both ranges as a user who may edit.
TEST(RangePermissions, AreCompletedWhereTheOthersAreNotMentioned) {
  const auto saved = Resave(WithPermissions(
      Permissions("0", R"(<rangeList sheetStid="1" master="boss"><arrUserId title="A"/>
                          <arrUserId title="B"><userID>ann</userID></arrUserId></rangeList>)")));
  // The closing tag is part of the text, so a match also shows that the master comes last among
  // the users of a range.
  const std::string boss = R"(<userID accessPermission="edit">boss</userID></arrUserId>)";
  EXPECT_THAT(saved.TextOf(kFirstItem),
              HasSubstr(R"(title="A" rangeCreator="" othersAccessPermission="edit">)" + boss +
                        R"(<arrUserId title="B" rangeCreator="" othersAccessPermission="visible">)"
                        R"(<userID accessPermission="edit">ann</userID>)" +
                        boss));
}

// The order of the steps matters, because the first open in a process fixes the value of the
// setting for all later ones. The child process opens with 0, and this process opens first with 1.
TEST(RangePermissions, InvisibleRangesOfAnUnknownSheetFailTheOpenOnlyWithTheSetting) {
  const auto open = [](const std::string& invisible, const std::string& sheet) {
    const auto item = Permissions(invisible, R"(<rangeList sheetStid=")" + sheet + R"("/>)");
    return ResultOf([&] { Open(WithPermissions(item)); });
  };
  const auto set = [](const TempFolder& folder, int value) {
    // This has to come before the QSettings object is made, as setPath does not affect objects
    // that exist already. The temporary object below is destroyed at the end of its statement,
    // which writes the value out.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       ToQString(folder.PathOf(u"c")));
    QSettings("Zendral", "Office")
        .setValue("6.0/yq/Application Settings/ENABLE_PROTECTION_FILE_COMPATIBLE", value);
  };
  // A process reads the setting once, so the case without it needs a process of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the threadsafe style the child runs this test again from its start up to this statement, so
  // no open may come before it. The parent does not run the block and has therefore not read the
  // setting yet. The result of the open travels in the exit code.
  EXPECT_EXIT(
      {
        const TempFolder folder;
        set(folder, 0);
        std::_Exit(open("1", "0") == S_OK ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");

  // The child used a folder of its own, so nothing it stored is seen from here.
  const TempFolder folder;
  set(folder, 1);
  // The only sheet that passes below has the id 1, so 0 and 2 are both unknown.
  EXPECT_EQ(open("1", "0"), kInvisibleRanges);
  // The word "true" counts as the flag just as "1" does.
  EXPECT_EQ(open("true", "0"), kInvisibleRanges);
  EXPECT_EQ(open("1", "2"), kInvisibleRanges);
  // Both conditions are needed for the failure: here the sheet is known, and in the next line the
  // flag is off.
  EXPECT_EQ(open("1", "1"), S_OK);
  EXPECT_EQ(open("0", "0"), S_OK);
  set(folder, 0);
  // The stored value is 0 again, but the open still fails as it did with 1, since the setting is
  // not read a second time.
  EXPECT_EQ(open("1", "0"), kInvisibleRanges);
}

// The color text follows the element name directly, so it must begin with a space. The same
// function builds the stored and the expected item, which leaves the color as their one
// difference.
std::string Extensions(const std::string& color) {
  return R"(<dvExts xmlns=")" + kSuite + R"(/yq/2023/dataValidationExt" xmlns:s=")" + kMain +
         R"("><dvExt uuid="u"><list multiSupport="1" colorSupport="0"><item index="3"><color)" +
         color + "/></item></list></dvExt></dvExts>";
}

// Colors are normalised on the way. An rgb without the prefix gets it and its alpha becomes FF, so
// 80FF0102 turns into FFFF0102. The index 70 is kept, but 78, the theme 12 and an rgb of nine
// digits all fall back to the index 65, while 32767 becomes the automatic color.
TEST(ValidationExtensions, SurviveASaveWithTheirColors) {
  const std::pair<std::string, std::string> cases[] = {
      {R"( s:theme="4" s:tint="-0.25")", R"( s:theme="4" s:tint="-0.25")"},
      {R"( rgb="80FF0102")", R"( s:rgb="FFFF0102")"},
      {R"( s:indexed="70")", R"( s:indexed="70")"},
      {R"( s:indexed="78")", R"( s:indexed="65")"},
      {R"( s:indexed="32767")", R"( s:auto="1")"},
      {R"( s:theme="12")", R"( s:indexed="65")"},
      {R"( s:rgb="1FF0000FF")", R"( s:indexed="65")"},
  };
  for (const auto& [stored, expected] : cases) {
    auto package = MakePackage();
    AddItem(package, Extensions(stored), "{576a6740-a502-43ae-9f28-c9e454320052}");
    const auto book = Open(package);
    // Without a list validation in the book the extension would be left out of the save, and there
    // would be no color to compare.
    book->Sheet(0).Get<IValidations>().Add({.ranges = {CellRange{}}, .type = ValidationType::List});
    EXPECT_EQ(MarkupOf(Save(*book), kFirstItem), Extensions(expected));
  }
}

// The two switches use different pairs of words on purpose, so a save that settled on one spelling
// for both would fail.
TEST(ValidationExtensions, KeepTheWordsOfTheirSwitches) {
  const auto item = [](const std::string& list) {
    return R"(<dvExts xmlns=")" + kSuite + R"(/yq/2023/dataValidationExt" xmlns:s=")" + kMain +
           R"("><dvExt uuid="u"><list)" + list + "/></dvExt></dvExts>";
  };
  auto package = MakePackage();
  AddItem(package, item(R"( multiSupport="true" colorSupport="off")"),
          "{576a6740-a502-43ae-9f28-c9e454320052}");
  const auto book = Open(package);
  book->Sheet(0).Get<IValidations>().Add({.ranges = {CellRange{}}, .type = ValidationType::List});
  EXPECT_EQ(MarkupOf(Save(*book), kFirstItem), item(R"( multiSupport="true" colorSupport="off")"));

  // A changed switch takes its word from the same vocabulary.
  auto changed = book->Get<IValidationExtensions>().All().front();
  // This is a copy of the extension, so the book does not see the changes until Add.
  changed.allowsSeveral = false;
  changed.showsColors = true;
  // The uuid is unchanged, so Add replaces the extension. A second one beside it would show up as
  // another dvExt in the markup.
  book->Get<IValidationExtensions>().Add(std::move(changed));
  // Each switch stays with its own pair: "true" turns into "false" and "off" into "on", not into 0
  // and 1.
  EXPECT_EQ(MarkupOf(Save(*book), kFirstItem), item(R"( multiSupport="false" colorSupport="on")"));
}

// A validation of a file does not name its extension, but the extensions of a file outlast no
// list that they could belong to.
TEST(ValidationExtensions, OfAFileGoWithTheLastList) {
  auto package = MakePackage();
  AddItem(package, Extensions(R"( s:theme="4")"), "{576a6740-a502-43ae-9f28-c9e454320052}");
  const auto book = Open(package);
  auto& validations = book->Sheet(0).Get<IValidations>();
  validations.Add({.ranges = {CellRange{}}, .type = ValidationType::WholeNumber});
  // The space at the end keeps the search from matching the root element dvExts.
  EXPECT_THAT(Save(*book).TextOf(kFirstItem), Not(HasSubstr("<dvExt ")));
  // The save before left the extension out of the file but not out of the book, so it comes back
  // as soon as there is a list.
  validations.Add({.ranges = {CellRange{}}, .type = ValidationType::List});
  EXPECT_THAT(Save(*book).TextOf(kFirstItem), HasSubstr(R"(<dvExt uuid="u">)"));
}

// The extensions are added as b, unused, a and named as b, a, b. The save sorts them by uuid,
// writes b once although two validations name it, and leaves out the one that none names.
TEST(ValidationExtensions, OfTheHostAreSavedInOrderWhenAValidationNamesThem) {
  const auto book = Open(MakePackage());
  for (const WStr uuid : {u"b", u"unused", u"a"}) book->Get<IValidationExtensions>().Add({uuid});
  for (const WStr uuid : {u"b", u"a", u"b"}) {
    DataValidationDesc validation{.ranges = {CellRange{}}};
    validation.SetTexts({.extensionUuid = uuid});
    book->Sheet(0).Get<IValidations>().Add(std::move(validation));
  }
  const std::string list = R"(><list multiSupport="0" colorSupport="0"/></dvExt>)";
  // The match starts at the end of the root tag and runs to the end of the text, so there is no
  // room for a third extension.
  EXPECT_THAT(Save(*book).TextOf(kFirstItem),
              testing::EndsWith(R"(main"><dvExt uuid="a")" + list + R"(<dvExt uuid="b")" + list +
                                "</dvExts>"));
}

// Builds a workbook with one external book, whose file is given twice: as the target of the link
// part's relationship and as the Target in the item. The tests vary how the two are spelt.
Package WithCloudBook(const std::string& linkTarget, const std::string& itemTarget) {
  const std::string link = "xl/externalLinks/externalLink1.bin";
  // The text "link" is the id of the relationship from the workbook to the link part. It is set
  // below on the relationship that was added last, so no other may be added in between.
  auto package = MakePackage(
      {.afterSheets = {
           {BrtBeginExternals}, Record{BrtSupBookSrc}.Text(u"link"), {BrtEndExternals}}});
  const auto type = PartTypeOf(PartKind::ExternalLink);
  package.Add(kWorkbookPart, PartKind::ExternalLink, link,
              Records{Record{BrtBeginSupBook}.U16(0).Text(u"rId1").NoText(),
                      Record{BrtSupTabs}.U32(1).Text(u"S"),
                      {BrtEndSupBook}});
  package.links[kWorkbookPart].back().id = "link";
  package.Relate(link, {"rId1", ToUtf8(type.relationshipType) + "Path", linkTarget, true});
  AddItem(package,
          R"(<NetdiskSupbooks xmlns=")" + kSuite + R"(/yq/2019/netdiskSupbooks"><NetdiskSupbook )" +
              R"(Target=")" + itemTarget + R"(" FileId="42" NetdiskName="Sky"/></NetdiskSupbooks>)",
          "{8CA11897-456E-43AF-AC28-93E1BBEC0A59}");
  return package;
}

// In each case the link and the item mean the same file in different spellings, and the item must
// be matched to the link in spite of that.
TEST(CloudDiskBooks, KeepTheirIdsHoweverTheTargetIsSpelt) {
  const std::pair<std::string, std::string> cases[] = {
      {"b.xlsb", "b.xlsb"},
      {R"(file:///D:\a\b.xlsb)", R"(D:\a\b.xlsb)"},
      {"a/b.xlsb", R"(a\b.xlsb)"},
      {R"(D:\a\b_x.xlsb)", "_x0001__x0001_Da_x0003_b_x._x0000_xlsb"},
  };
  for (const auto& [link, item] : cases) {
    // The second round shows that the target written by the first save is recognised again,
    // whatever spelling that save chose.
    const auto saved = Resave(Resave(WithCloudBook(link, item)));
    ASSERT_EQ(ItemCount(saved), 1u) << item;
    // Just the end of the target is compared, which leaves its spelling open but pins the ids.
    EXPECT_THAT(saved.TextOf(kFirstItem), HasSubstr(R"(.xlsb" FileId="42" NetdiskName="Sky"/>)"));
  }
  // No link leads to other.xlsb, so the entry has no book to belong to and the whole item is
  // dropped.
  EXPECT_EQ(ItemCount(Resave(WithCloudBook("b.xlsb", "other.xlsb"))), 0u);
}

}  // namespace
}  // namespace test
