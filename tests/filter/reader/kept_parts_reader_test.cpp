// The side parts that a save gives back as the package stored them.
#include <gtest/gtest.h>

#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {
namespace {

// Stands for the package itself as the owner of a relationship. The labels hang on it, while the
// other parts hang on the workbook or on a sheet.
const std::string kPackageRoot;
const std::string kLabels = "docMetadata/LabelInfo.xml";
const std::string kPersons = "xl/persons/person.xml";
const std::string kThreads = "xl/threadedComments/threadedComment1.xml";
const std::string kKeyFlags = "xl/richData/rdRichValueTypes.xml";

// The tests compare these texts as strings with what was saved, so even a rewrite that means the
// same, such as other quotes or another order of attributes, would fail.
constexpr std::string_view kLabelList =
    R"(<clbl:labelList xmlns:clbl="http://schemas.microsoft.com/office/2020/mipLabelMetadata">)"
    R"(<clbl:label id="{3A1B6E52-9C4D-4F7B-8E21-6D0C5A4B3F19}" enabled="1" method="Privileged")"
    R"( siteId="{0F6E2D4C-1B3A-4958-A7C6-E5D4C3B2A190}" contentBits="0" removed="0"/>)"
    R"(</clbl:labelList>)";
// The person's id is the one that the thread below gives as its personId. Change them together, or
// the thread names nobody.
constexpr std::string_view kPersonList =
    R"(<personList xmlns="http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments">)"
    R"(<person displayName="Ann" id="{2D1F3B6A-7C2E-4F1D-9A8B-1C2D3E4F5A6B}" userId="Ann")"
    R"( providerId="None"/></personList>)";
constexpr std::string_view kThreadList =
    R"(<ThreadedComments xmlns="http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments">)"
    R"(<threadedComment ref="B2" dT="2024-02-29T12:34:56.00" personId=)"
    R"("{2D1F3B6A-7C2E-4F1D-9A8B-1C2D3E4F5A6B}" id="{6F0E1D2C-3B4A-4958-8776-655443322110}">)"
    R"(<text>Is this right?</text></threadedComment></ThreadedComments>)";

constexpr std::string_view kTypesInfo =
    R"(<rvTypesInfo xmlns="http://schemas.microsoft.com/office/spreadsheetml/2017/richdata2">)"
    R"(<global><keyFlags><key name="_Self"><flag name="ExcludeFromFile" value="1"/></key>)"
    R"(</keyFlags></global></rvTypesInfo>)";

/// A book of two sheets whose second has the threads.
Package LabelledPackage() {
  // The threads belong to the second sheet so that a save which hung them on the first, or on
  // both, would be noticed.
  auto package = MakePackage({.sheets = {{u"Jan"}, {u"Feb"}}});
  package.Add(kPackageRoot, PartKind::ClassificationLabels, kLabels, kLabelList);
  package.Add(kWorkbookPart, PartKind::Persons, kPersons, kPersonList);
  package.Add(kWorkbookPart, PartKind::RichValueTypes, kKeyFlags, kTypesInfo);
  package.Add(SheetPartName(2), PartKind::ThreadedComments, kThreads, kThreadList);
  return package;
}

// Looks the part up by owner and kind rather than by name, so a save may name it differently. No
// such part gives nullopt, which differs from a part with an empty text. More than one fails the
// test, but the first is still returned, since ASSERT_EQ cannot be used in a function that returns
// a value.
std::optional<std::string> KeptText(const Package& package, const std::string& owner,
                                    PartKind kind) {
  const auto names = package.Related(owner, kind);
  if (names.empty()) return std::nullopt;
  EXPECT_EQ(names.size(), 1u);
  return package.TextOf(names.front());
}

TEST(KeptParts, LabelsPeopleThreadsAndKeyFlagsComeBackWithTheirOwners) {
  auto package = LabelledPackage();
  // A content type of its own stays, whatever the kind would have.
  package.contentTypes[kPersons] = "application/vnd.ms-excel.person+xml; version=2";
  const auto saved = Resave(package);

  EXPECT_EQ(KeptText(saved, kPackageRoot, PartKind::ClassificationLabels), kLabelList);
  EXPECT_EQ(KeptText(saved, kWorkbookPart, PartKind::Persons), kPersonList);
  EXPECT_EQ(KeptText(saved, kWorkbookPart, PartKind::RichValueTypes), kTypesInfo);
  EXPECT_EQ(KeptText(saved, SheetPartName(2), PartKind::ThreadedComments), kThreadList);
  EXPECT_FALSE(KeptText(saved, SheetPartName(1), PartKind::ThreadedComments));
  // The saved part is found through its relationship, because the content type is listed under the
  // name that the save chose.
  const auto persons = saved.Related(kWorkbookPart, PartKind::Persons).at(0);
  EXPECT_EQ(saved.contentTypes.at(persons), package.contentTypes.at(kPersons));
}

// Each variant spoils the persons part in one way and leaves the rest of the package as it was.
// The part must go, and the labels must still come back, so that one bad part does not cost the
// others.
TEST(KeptParts, APartThatIsDamagedOrLeadsToOthersIsLeftOut) {
  auto damaged = LabelledPackage();
  // The inner person element is never closed, so the text is not well-formed.
  damaged.parts[kPersons] = BytesOf("<personList><person></personList>");
  auto withType = LabelledPackage();
  // Well-formed, but with a document type declaration, which is enough to leave the part out.
  withType.parts[kPersons] = BytesOf("<!DOCTYPE personList><personList/>");
  auto leading = LabelledPackage();
  // The part has a relationship of its own. Giving back just the part would lose what it leads to.
  leading.Relate(kPersons, {.type = "http://example.com/picture", .target = kLabels});
  // Nor may it name one: the id would lead nowhere.
  auto naming = LabelledPackage();
  naming.parts[kPersons] = BytesOf(
      R"(<personList xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<person r:id="rId1"/></personList>)");
  // Parts that parse, but whose stored bytes a reader refuses.
  auto entity = LabelledPackage();
  // XML itself defines only five named entities and nbsp is not one of them, so without a
  // declaration the reference means nothing.
  entity.parts[kPersons] = BytesOf("<personList>&nbsp;</personList>");
  auto encoding = LabelledPackage();
  // The declaration says UTF-16, but the bytes that follow have one byte for each character. A
  // reader that believes the declaration cannot read them.
  encoding.parts[kPersons] =
      BytesOf("<?xml version='1.0' encoding='UTF-16'?>" + std::string(kPersonList));
  // Nor does a type that does not say markup spare a part the checks.
  auto untyped = damaged;
  // Copied from the damaged package, so the text is still malformed and only the type differs. It
  // would pass if the check were made for XML types alone.
  untyped.contentTypes[kPersons] = "application/octet-stream";

  for (const auto* package :
       {&damaged, &withType, &leading, &naming, &entity, &encoding, &untyped}) {
    const auto saved = Resave(*package);
    EXPECT_FALSE(KeptText(saved, kWorkbookPart, PartKind::Persons));
    EXPECT_EQ(KeptText(saved, kPackageRoot, PartKind::ClassificationLabels), kLabelList);
  }
}

// The general XML type says nothing of the kind, so the save writes the type of threaded comments
// in its place. A specific type, like the persons' with its version, is kept instead.
TEST(KeptParts, APartTypedOnlyByTheDefaultOfItsExtensionGetsItsKindsType) {
  auto package = LabelledPackage();
  package.contentTypes[kThreads] = "application/xml";
  const auto saved = Resave(package);
  const auto threads = saved.Related(SheetPartName(2), PartKind::ThreadedComments).at(0);
  EXPECT_EQ(saved.contentTypes.at(threads), "application/vnd.ms-excel.threadedcomments+xml");
}

}  // namespace
}  // namespace test
