/*
 * Checks form controls that are stored as VML shapes, and the captions in them, by putting
 * hand-written markup into a small package and comparing what comes back. Most tests take one of
 * two paths: Resave for a file that nobody touches, or Open, a change to a shape, and Save. The
 * first path shows that spelling, order and unknown words survive, and the second that a change
 * replaces just what it makes stale. The tests at the end add a drawing part in which a twin
 * stands for the same control, joined to its VML shape by the shape id. There the two have to stay
 * one shape with one id, even after a second save.
 */
#include <sstream>

#include "tests/filter/vml/vml_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// Eight different numbers, so that a swapped or lost one shows up in the comparison.
const std::string kAnchor = "<x:Anchor>1, 2, 3, 4, 5, 6, 7, 8</x:Anchor>";
const std::string kSavedAnchor = "Anchor=1, 2, 3, 4, 5, 6, 7, 8";

/// From "Name=text Name" to elements. An underscore stands for a space.
std::string Elements(const std::string& fields) {
  // Words are split at white space, so a value can't hold a space itself: "MultiSel=0,_1" becomes
  // an element with the text "0, 1".
  std::istringstream words(fields);
  std::string markup;
  for (std::string word; words >> word;) {
    std::ranges::replace(word, '_', ' ');
    // A word without '=' makes find return npos, and substr then takes the whole word as the name.
    const auto name = word.substr(0, word.find('='));
    // The min keeps the start inside the word. For "Checked=2" it is 8 and gives "2"; for
    // "Default" it is 7 rather than 8, which gives an empty text where substr would otherwise
    // throw.
    const auto text = word.substr(std::min(name.size() + 1, word.size()));
    markup += "<x:" + name + ">" + text + "</x:" + name + ">";
  }
  return markup;
}

Package PackageWithControl(const std::string& type, const std::string& fields) {
  return PackageWithVml(VmlShape(1025, type, kAnchor + Elements(fields)));
}

// Each case is checked twice: the client data has to come back word for word in its own order, and
// the properties part has to end in the text given here. The part leaves out what a reader assumes
// anyway. Scroll has Page=10, the value taken for a missing one, so no page is expected, while a
// list with Page=0 and Max=0 needs both stated, or they would be read as 10 and 100. Numbers such
// as 70000 are there because they don't fit in 16 bits.
TEST(FormControls, EachKindKeepsItsOwnSettingsAndRestatesThemInAPart) {
  const struct {
    std::string type;
    std::string fields;
    std::string properties;
  } cases[] = {
      {"Button", "Locked=False PrintObject=False FmlaMacro=[0]!Go Default Dismiss Accel=75",
       R"(objectType="Button" val="0"/>)"},
      {"Checkbox", "Disabled Checked=2 FmlaLink=$A$1 NoThreeD",
       R"(objectType="CheckBox" checked="Mixed" fmlaLink="$A$1" noThreeD="1" val="0"/>)"},
      {"CheckBox", "Checked=1", R"(objectType="CheckBox" checked="Checked" val="0"/>)"},
      // A state that the host has no name for is read as unchecked, and stays while it is.
      {"Checkbox", "Checked=3", R"(objectType="CheckBox" val="0"/>)"},
      // Words that go without saying, said.
      {"Checkbox", "TextHAlign=Left Checked=0 NoThreeD=True",
       R"(objectType="CheckBox" noThreeD="1" val="0"/>)"},
      {"Checkbox", "Accel=70000 FmlaLink='Sheet1'!a1",
       R"(objectType="CheckBox" fmlaLink="'Sheet1'!a1" val="0"/>)"},
      {"Radio", "Checked=1 FmlaLink=Sheet1!$B$2 FirstButton",
       R"(checked="Checked" firstButton="1" fmlaLink="Sheet1!$B$2" val="0"/>)"},
      {"Radio", "FmlaLink=$B$2", R"(objectType="Radio" fmlaLink="$B$2" val="0"/>)"},
      {"Radio", "FmlaMacro=Module1.Run Checked=2", R"(checked="Mixed" val="0"/>)"},
      {"GBox", "Accel=71 NoThreeD FmlaGroup=$C$3", R"(objectType="GBox" noThreeD="1" val="0"/>)"},
      {"Scroll", "Val=9 Min=2 Max=30000 Inc=3 Page=10 Horiz Dx=22",
       R"(dx="22" horiz="1" inc="3" max="30000" min="2" val="9"/>)"},
      {"Drop",
       "Val=0 Min=1 Max=0 Inc=2 Page=5 Horiz Dx=80 FmlaRange=$A$1:$A$9 Sel=3 NoThreeD2 "
       "SelType=Single LCT=Normal DropStyle=ComboEdit DropLines=5",
       R"(dropLines="5" fmlaRange="$A$1:$A$9" horiz="1" inc="2" max="0" min="1" noThreeD="1" )"
       R"(page="5" )"
       R"(sel="3" val="0"/>)"},
      {"Drop",
       "Val=0 Min=0 Max=0 Inc=1 Page=0 Dx=80 Sel=70000 SelType=Single DropStyle=Combo "
       "DropLines=70000",
       R"(dropLines="70000" max="0" page="0" sel="70000" val="0"/>)"},
      {"List",
       "Val=0 Min=0 Max=0 Inc=1 Page=0 Dx=80 Sel=0 SelType=Extend MultiSel=2 ListItem=a ListItem=b",
       R"(max="0" multiSel="2" page="0" seltype="extended" val="0">)"
       R"(<itemLst><item val="a"/><item val="b"/></itemLst></formControlPr>)"},
      {"List",
       "Val=0 Min=0 Max=0 Inc=1 Page=0 Dx=80 Sel=0 SelType=Multi MultiSel=1,3 ListItem=a "
       "ListItem=b",
       R"(max="0" multiSel="1,3" page="0" seltype="multi" val="0"><itemLst>)"
       R"(<item val="a"/><item val="b"/></itemLst></formControlPr>)"},
      {"List", "Val=0 Min=0 Max=0 Inc=1 Page=0 Dx=80 Sel=0 SelType=Multi MultiSel=1,3",
       R"(max="0" multiSel="1,3" page="0" seltype="multi" val="0"/>)"},
  };
  for (const auto& control : cases) {
    SCOPED_TRACE(control.type);
    const auto saved = Resave(PackageWithControl(control.type, control.fields));
    const SavedVml vml(saved);
    // The type keeps the spelling of the file, "Checkbox" or "CheckBox", although the part says
    // "CheckBox" for both.
    EXPECT_EQ(vml("//x:ClientData/@ObjectType"), control.type);
    EXPECT_EQ(vml.ClientData(1), kSavedAnchor + " " + control.fields);
    // The at(0) throws when no part was written, so a missing part fails the test instead of being
    // passed over.
    const auto part = saved.Related(kSheetPart, PartKind::FormControlProperties).at(0);
    EXPECT_THAT(saved.TextOf(part), EndsWith(control.properties));
  }
}

// A part is tied to its control by what it says, since the relations here run Drop, Checkbox and
// the VML runs Checkbox, Drop. While the control is unchanged its part comes back byte for byte,
// down to the line break after the declaration of the first one. Once the control changes, its
// part is written anew from the settings, and the part of its neighbour must stay as it was.
TEST(FormControls, APartOfAControlsOwnPropertiesIsKeptWhileTheControlIsUnchanged) {
  // As a newer file states them: words that the VML has no place for, and no value.
  const std::string drop =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\r\n"
      R"(<formControlPr xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" )"
      R"(objectType="Drop" dx="22" noThreeD="1" page="1" lockText="1" dropStyle="combo"/>)";
  const std::string check =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<formControlPr xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" )"
      R"(objectType="CheckBox" checked="Checked" lockText="1"/>)";
  auto package =
      PackageWithVml(VmlShape(1025, "Checkbox", kAnchor + Elements("Checked=1")) +
                     VmlShape(1026, "Drop", kAnchor + Elements("Dx=22 Page=1 NoThreeD")));
  // The sheet relates them in another order than the VML has the controls.
  package.Add(kSheetPart, PartKind::FormControlProperties, "xl/ctrlProps/ctrlProp1.xml", drop);
  package.Add(kSheetPart, PartKind::FormControlProperties, "xl/ctrlProps/ctrlProp2.xml", check);

  // Gathers the texts in the order of the relations. The comparisons ignore that order, as it
  // differs from the order of the controls.
  const auto texts = [](const Package& saved) {
    std::vector<std::string> parts;
    for (const auto& part : saved.Related(kSheetPart, PartKind::FormControlProperties)) {
      parts.push_back(saved.TextOf(part));
    }
    return parts;
  };
  EXPECT_THAT(texts(Resave(package)), testing::UnorderedElementsAre(drop, check));

  // Index 1 is the Drop, the second shape of the VML. Its file gave no value, so setting 3 makes
  // it differ from what was read.
  const auto book = Open(package);
  ShapesOf(*book)[1]->formControl->scroll.value = 3;
  EXPECT_THAT(texts(Save(*book)),
              testing::UnorderedElementsAre(check, EndsWith(R"(page="1" val="3"/>)")));
}

// A value that the file leaves out is filled in for the host but remembered as absent. With just
// Val=3 the host sees a maximum of 100 and a page of 10, and the save still writes Val=3 alone.
TEST(FormControls, ASettingLeftOutIsWhatAReaderTakesAndStaysLeftOut) {
  const auto book = Open(PackageWithControl("Spin", "Val=3"));
  // A reference into the book, so the assignment further down changes what the next Save writes.
  auto& scroll = ShapesOf(*book)[0]->formControl->scroll;
  EXPECT_EQ(scroll, (ScrollSettings{.value = 3, .maximum = 100, .page = 10}));
  EXPECT_EQ(SavedVml(Save(*book)).ClientData(1), kSavedAnchor + " Val=3");

  // Zero has to be written out here: without Max=0 the next reader would take 100 again.
  scroll.maximum = 0;
  EXPECT_EQ(SavedVml(Save(*book)).ClientData(1), kSavedAnchor + " Val=3 Max=0");

  // Nor does a list gain the numbers and words of its own.
  const auto list = Open(PackageWithControl("Drop", ""));
  // The 8 lines are likewise for the host alone, and the saved client data holds nothing but the
  // anchor.
  EXPECT_EQ(ShapesOf(*list)[0]->formControl->list.dropLines, 8);
  EXPECT_EQ(SavedVml(Save(*list)).ClientData(1), kSavedAnchor);
}

// The unknown 3 is kept just as long as the state is untouched. Setting Mixed must replace it with
// 2, or the old number would win over the change.
TEST(FormControls, AStateWithoutANameGivesWayToOneThatTheHostSets) {
  const auto book = Open(PackageWithControl("Checkbox", "Checked=3"));
  ShapesOf(*book)[0]->formControl->checkState = CheckState::Mixed;
  EXPECT_EQ(SavedVml(Save(*book)).ClientData(1), kSavedAnchor + " Checked=2");
}

// Changes every kind of thing a host can reach on one control: name, value, link, place and
// placement. The words that the old state needed must go as well: SizeWithCells stands for Move,
// and MoveAndSize is written without any word.
TEST(FormControls, ChangesInTheHostAreSaved) {
  const auto book = Open(PackageWithControl("Spin", "SizeWithCells Val=1 FmlaLink=$A$1"));
  auto& shape = *ShapesOf(*book)[0];
  EXPECT_EQ(shape.anchor.placement, drawing::Placement::Move);
  shape.name = u"Year picker";
  shape.formControl->scroll.value = 42;
  // Row and column count from zero, so {8, 2} is saved as C9.
  shape.formControl->cellLink = {.token = RefToken{.range = CellRange::Of({8, 2})}};
  // The last two numbers of the anchor are the row of the lower edge and its offset in pixels, so
  // this turns "7, 8" into "20, 3".
  shape.anchor.to.row = {20, 3 * kEmuPerPixel};
  shape.anchor.placement = drawing::Placement::MoveAndSize;

  const SavedVml vml(Save(*book));
  EXPECT_EQ(vml.ClientData(1), "Anchor=1, 2, 3, 4, 5, 6, 20, 3 FmlaLink=C9 Val=42");
  // The name becomes the id, with its space escaped as _x0020_. The generated id moves to o:spid,
  // so the number 1025 that other records use is still found.
  EXPECT_EQ(vml("concat(//v:shape/@id, ' ', //v:shape/@o:spid)"), "Year_x0020_picker _x0000_s1025");
}

// The anchor counts whole pixels while the style has finer lengths: at 96 pixels to the inch,
// 18.3pt is 24.4 pixels. Working the style out from the anchor would therefore alter a control
// that nobody moved, so its own lengths are kept until the anchor changes.
TEST(FormControls, AControlThatStaysWhereItWasKeepsTheLengthsOfItsStyle) {
  const auto package = PackageWithVml(
      VmlShape(1025, "Button", "<x:Anchor>1, 14, 0, 2, 4, 6, 1, 10</x:Anchor>", "",
               "style='position:absolute;margin-left:58.5pt;margin-top:1.5pt;width:138pt;"
               "height:18.3pt;z-index:1'"));
  EXPECT_THAT(SavedVml(Resave(package))("//v:shape/@style"), HasSubstr("height:18.3pt"));

  const auto book = Open(package);
  // Only the lower edge moves. The height is stale after that, but the top edge is still 2 pixels
  // down, which is 1.5pt.
  ShapesOf(*book)[0]->anchor.to.row = {3, 0};
  EXPECT_THAT(SavedVml(Save(*book))("//v:shape/@style"),
              AllOf(HasSubstr("margin-top:1.5pt"), Not(HasSubstr("height:18.3pt"))));
}

// A control without any file behind it gets the first shape number, 1025, and a fill that the
// markup has to state. Both kinds of line break in the caption, \r and \n, are read back as \n.
TEST(FormControls, AControlMadeInTheHostIsSaved) {
  const auto book = Open(MakePackage());
  auto& shape = book->Sheet(0).Get<ISheetDrawing>().Layer().CreateShape(drawing::ShapeKind::Shape);
  shape.formControl = {.kind = ControlKind::CheckBox, .checkState = CheckState::Checked};
  shape.textFrame = {.text = u"one\rtwo\nthree"};

  const auto saved = Save(*book);
  EXPECT_EQ(
      SavedVml(saved)("concat(//v:shape/@id, //v:shape/@fillcolor, //v:shape/v:path/@fillok)"),
      "_x0000_s1025window [65]t");
  const auto reopened = Open(saved);
  EXPECT_EQ(ShapesOf(*reopened)[0]->formControl->checkState, CheckState::Checked);
  EXPECT_EQ(ShapesOf(*reopened)[0]->textFrame->text, u"one\ntwo\nthree");
}

// Saves a saved package once more and compares the drawing parts by name and then by text. It
// suits output that must have settled after one save, such as ids and anchors. A kind of part that
// neither package has passes without a comparison, so a test that depends on a drawing has to
// assert it first.
void ExpectDrawingsSavedTheSameASecondTime(const Package& first) {
  const auto second = Resave(first);
  for (const auto kind : {PartKind::Drawing, PartKind::VmlDrawing}) {
    const auto parts = first.Related(kSheetPart, kind);
    // An assertion that stops the function, because the loop below looks up the parts of the first
    // package in the second.
    ASSERT_EQ(second.Related(kSheetPart, kind), parts);
    for (const auto& part : parts) EXPECT_EQ(second.TextOf(part), first.TextOf(part)) << part;
  }
}

TEST(FormControls, AControlMadeInTheHostIsSavedTheSameASecondTime) {
  const auto book = Open(MakePackage());
  auto& shape = book->Sheet(0).Get<ISheetDrawing>().Layer().CreateShape(drawing::ShapeKind::Shape);
  shape.formControl = {.kind = ControlKind::Button};
  shape.anchor = {.from = {{1, 0}, {1, 0}}, .to = {{3, 0}, {4, 0}}};
  ExpectDrawingsSavedTheSameASecondTime(Save(*book));
}

// A shape that only the drawing part can hold gives the control a frame there that no file gave.
TEST(FormControls, AControlOfAVmlPartBesideAShapeIsSavedTheSameASecondTime) {
  const auto book = Open(PackageWithControl("Drop", "FmlaRange=$A$1:$A$3"));
  auto& shape = book->Sheet(0).Get<ISheetDrawing>().Layer().CreateShape(drawing::ShapeKind::Shape);
  shape.name = u"Box";
  shape.anchor = {.from = {{1, 0}, {1, 0}}, .to = {{3, 0}, {4, 0}}};

  const auto first = Save(*book);
  const auto drawings = first.Related(kSheetPart, PartKind::Drawing);
  // Makes sure that there is a drawing to compare, and that drawings[0] exists.
  ASSERT_EQ(drawings.size(), 1U);
  ASSERT_THAT(first.TextOf(drawings[0]), HasSubstr("compatSp"));
  ExpectDrawingsSavedTheSameASecondTime(first);
}

// A kind that has no ObjectType word can't be written as a control. The shape itself is kept, with
// neither a properties part nor a form control after reopening.
TEST(FormControls, AControlOfAKindWithoutANameIsSavedAsAPlainShape) {
  const auto book = Open(MakePackage());
  auto& shape = book->Sheet(0).Get<ISheetDrawing>().Layer().CreateShape(drawing::ShapeKind::Shape);
  shape.formControl = {.kind = static_cast<ControlKind>(11)};

  const auto saved = Save(*book);
  EXPECT_EQ(SavedVml(saved)("//x:ClientData/@ObjectType"), "Shape");
  EXPECT_THAT(saved.Related(kSheetPart, PartKind::FormControlProperties), IsEmpty());
  EXPECT_FALSE(ShapesOf(*Open(saved))[0]->formControl);
}

// The numbers in MultiSel count entries from 1, and the 0 selects nothing, so "0, 1, 3, 4" marks
// the first, third and fourth. $A$1:$C$3 has three entries, one for each row and not for each
// cell, so the fourth mark is cut off. A name such as Computed doesn't tell the count, and the
// list then reaches as far as the highest number.
TEST(FormControls, ASelectionIsCutToTheEntriesWhenTheirCountIsKnown) {
  const auto selectionWith = [](const std::string& range) {
    const auto book =
        Open(PackageWithControl("List", "SelType=Multi MultiSel=0,_1,_3,_4 FmlaRange=" + range));
    // The selection is returned as a copy, since the book that holds it ends with the lambda.
    return ShapesOf(*book)[0]->formControl->list.selection;
  };
  EXPECT_THAT(selectionWith("$A$1:$C$3"), ElementsAre(true, false, true));
  EXPECT_THAT(selectionWith("Computed"), ElementsAre(true, false, true, true));
}

// Such shapes are there for the host to read, but a save leaves no VML part for the sheet to refer
// to. The second round adds a script to both, which must not bring them back.
TEST(FormControls, EditBoxesAndDialogFramesAreReadButNotSaved) {
  for (const std::string script : {"", "<x:ScriptText>go()</x:ScriptText>"}) {
    SCOPED_TRACE(script);
    const auto book = Open(PackageWithVml(VmlShape(1025, "Edit", "<x:MultiLine/>" + script) +
                                          VmlShape(1026, "Dialog", script)));
    EXPECT_TRUE(ShapesOf(*book)[0]->formControl->edit.multiLine);
    EXPECT_TRUE(AllOf(Save(*book).RecordsOf(kSheetPart), BrtLegacyDrawing).empty());
  }
}

// The markup is HTML rather than XML: attributes without quotes, a conditional block and a <b>
// that is never closed. A line break in the source with its indent counts as one space, white
// space after <br> is dropped, and &nbsp; followed by a space gives two. That makes "Run it", a
// new line, and "now  &". The bold ends with its font, so the last run is not bold.
TEST(FormControls, ACaptionKeepsItsLinesSpacesAndFonts) {
  const auto package = PackageWithVml(VmlShape(
      1025, "Button", "<x:TextHAlign>Center</x:TextHAlign><x:TextVAlign>Bottom</x:TextVAlign>",
      "<v:textbox><![if excel]><div style='text-align:center'><font face=Arial size=220 "
      "color='#FF8000'><b>Run\r\n   it<br>\r\n      now</font><font face='Arial' size='160' "
      "color='10'><u class='font4'><span style='mso-spacerun:yes'>&nbsp; </span>&amp;</u></font>"
      "</div><![endif]></v:textbox>"));

  // The same checks run on the file and on its resaved form, so the writer has to express all that
  // the reader understood.
  for (const auto& file : {package, Resave(package)}) {
    const auto book = Open(file);
    const auto& frame = *ShapesOf(*book)[0]->textFrame;
    EXPECT_EQ(frame.text, u"Run it\nnow  &");
    EXPECT_EQ(frame.alignment, drawing::TextAlignment::Center);
    EXPECT_EQ(frame.anchoring, drawing::TextAnchoringType::Bottom);
    EXPECT_TRUE(frame.font->bold);
    EXPECT_EQ(frame.font->height, 220);
    EXPECT_EQ(frame.font->color, XlsbColor::Rgb(0xFF8000));
    EXPECT_FALSE(frame.runs.back().font->bold);
    EXPECT_EQ(frame.runs.back().font->underline, Underline::Double);
  }
  // This colour is a plain number in the file and is written back as that number.
  EXPECT_EQ(SavedVml(Resave(package))("//font[last()]/@color"), "10");
}

// The first font names no typeface, and none may be added to it. Its two line breaks stay inside
// one run, so the count of fonts remains 2 instead of growing with each line.
TEST(FormControls, ACaptionKeepsTheRunsOfItsFileWithTheirLineBreaksAndWithoutAnAddedTypeface) {
  const auto saved = Resave(PackageWithVml(VmlShape(
      1025, "Button", "",
      "<v:textbox><div style='text-align:center'><font size='220' color='#000000'><b>Multi<br>"
      "Line<br>Text</b></font><font face='Arial' size='160' color='#000000'>!</font></div>"
      "</v:textbox>")));
  const SavedVml vml(saved);
  EXPECT_EQ(vml("count(//font)"), "2");
  EXPECT_EQ(vml("count(//font[1]/@face)"), "0");
  EXPECT_EQ(vml("count(//font[1]/b/br)"), "2");
  EXPECT_EQ(vml("string(//font[2]/@face)"), "Arial");
}

// Three cases that look alike are kept apart: no colour, an automatic colour, and a stated one.
// Both "auto" and "windowText" are read as automatic, yet each is saved in the word that its file
// used.
TEST(FormControls, ACaptionStatesAColourWhereItsFileDid) {
  const struct {
    std::string attribute;
    ColorKind kind;
    std::string saved;
  } kCases[] = {{"", ColorKind::None, ""},
                {"color='auto'", ColorKind::Automatic, "auto"},
                {"color='windowText'", ColorKind::Automatic, "windowText"},
                {"color='#FF8000'", ColorKind::Rgb, "#FF8000"}};
  for (const auto& [attribute, kind, saved] : kCases) {
    SCOPED_TRACE(attribute);
    const auto package = PackageWithVml(
        VmlShape(1025, "Button", "",
                 "<v:textbox><div><font size='220' " + attribute + ">Go</font></div></v:textbox>"));
    const auto book = Open(package);
    EXPECT_EQ(ShapesOf(*book)[0]->textFrame->font->color.kind, kind);
    const SavedVml vml(Save(*book));
    // The count is needed beside the text, because string() gives an empty string for a missing
    // attribute as well as for an empty one.
    EXPECT_EQ(vml("count(//font/@color)"), saved.empty() ? "0" : "1");
    EXPECT_EQ(vml("string(//font/@color)"), saved);
  }
}

// Each div is a paragraph, and paragraphs are joined by a line break, while two fonts in one div
// are joined without any space: "NewButton". The third div states no alignment and must not gain
// one, although the caption as a whole is centred by TextHAlign.
TEST(FormControls, EachParagraphOfACaptionKeepsItsOwnAlignment) {
  const auto package = PackageWithVml(VmlShape(
      1025, "Button", "<x:TextHAlign>Center</x:TextHAlign>",
      "<v:textbox><div style='text-align:center'><font size='220'><b>New</b></font><font "
      "size='220'><i>Button</i></font></div><div style='text-align:left'><font size='220'>Second"
      "</font></div><div><font size='220'>Third</font></div></v:textbox>"));
  const auto book = Open(package);
  EXPECT_EQ(ShapesOf(*book)[0]->textFrame->text, u"NewButton\nSecond\nThird");

  const SavedVml vml(Resave(package));
  EXPECT_EQ(vml("count(//div)"), "3");
  EXPECT_THAT(vml.All("//div/@style"), ElementsAre("text-align:center", "text-align:left"));
  EXPECT_EQ(vml("concat(//div[1], '|', //div[2], '|', //div[3])"), "NewButton|Second|Third");
}

// Text that stands directly in the div must not be wrapped in a font when it is saved.
TEST(FormControls, ACaptionKeepsARunWithoutAFontAndTheCharacterSetOfAFont) {
  const SavedVml vml(Resave(PackageWithVml(
      VmlShape(1025, "Button", "",
               "<v:textbox><div>Plain <font face='Tahoma' size='160' color='auto' charset='238' "
               "family='2'>set</font></div></v:textbox>"))));
  EXPECT_EQ(vml("//div/text()"), "Plain ");
  // One font, character set 238, a space and family 2 read together as "1238 2".
  EXPECT_EQ(vml("concat(count(//font), //font/@charset, ' ', //font/@family)"), "1238 2");
  EXPECT_EQ(vml("count(//v:shape/@o:insetmode)"), "0");
}

// TextVAlign already says where the text stands. Stating it again in the style would change a file
// in which nothing was edited.
TEST(FormControls, ACaptionPlacedByItsClientDataGainsNoAnchorInTheStyle) {
  const auto saved = Resave(PackageWithVml(VmlShape(
      1025, "Button", "<x:TextHAlign>Center</x:TextHAlign><x:TextVAlign>Center</x:TextVAlign>",
      "<v:textbox><div style='text-align:center'><font face='Arial' size='160' "
      "color='#000000'>Go</font></div></v:textbox>",
      "style='position:absolute;margin-left:5pt;margin-top:5pt;width:50pt;height:20pt'")));
  const SavedVml vml(saved);
  EXPECT_THAT(vml("//v:shape/@style"), Not(HasSubstr("v-text-anchor")));
  EXPECT_THAT(vml.ClientData(1), testing::EndsWith("TextHAlign=Center TextVAlign=Center"));
}

// White space between two fonts separates words, whether it is a space or a line break with an
// indent, and counts as one space. The white space around the div is no part of the caption.
TEST(FormControls, WhiteSpaceBetweenTwoRunsOfACaptionIsASpace) {
  for (const auto* gap : {" ", "\r\n   "}) {
    const auto package = PackageWithVml(VmlShape(
        1025, "Button", "",
        "<v:textbox>\r\n <div><font face='Arial' size='160' color='#000000'><b>Bold</b></font>" +
            std::string(gap) +
            "<font face='Arial' size='160' color='#000000'><i>italic</i></font></div>\r\n"
            "</v:textbox>"));
    EXPECT_EQ(ShapesOf(*Open(package))[0]->textFrame->text, u"Bold italic") << gap;
  }
}

/// A drawing with the twin of VML shape 1027.
Package PackageWithTwin(const std::string& vmlShapes) {
  // The records name the VML part as rId1 and the drawing as rId2, so the VML part has to be added
  // first.
  auto package = PackageWithSheetRecords(
      {Record{BrtDrawing}.Text(u"rId2"), Record{BrtLegacyDrawing}.Text(u"rId1")});
  package.Add(kSheetPart, PartKind::VmlDrawing, kVmlPart, Vml(vmlShapes));
  package.Add(kSheetPart, PartKind::Drawing, "xl/drawings/drawing1.xml", std::string_view(R"(
    <xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
        xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><xdr:twoCellAnchor>
      <xdr:from><xdr:col>2</xdr:col><xdr:colOff>19049</xdr:colOff>
        <xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
      <xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff>
        <xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
      <xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id="7" name="Label 3"/>
        <xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><a:graphic>
        <a:graphicData uri="http://schemas.microsoft.com/office/drawing/2010/compatibility">
          <c:compatSp xmlns:c="http://schemas.microsoft.com/office/drawing/2010/compatibility"
            spid="_x0000_s1027"/></a:graphicData></a:graphic></xdr:graphicFrame>
      <xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>)"));
  return package;
}

/// A drawing that holds the twin of VML shape 1027 in `frame`, with the extension that names it.
Package PackageWithShapeTwin(const std::string& vmlShapes, const std::string& frame) {
  // Builds on the plain twin and edits its XML as text. With "sp" the graphic frame is exchanged
  // for a shape; with another value the frame stays and gains the extension. The steps depend on
  // their order: start and end are offsets into the unchanged text, so the replacement must come
  // before the insertions, which shift everything behind them.
  auto package = PackageWithTwin(vmlShapes);
  const std::string compatExt = R"(<a:extLst><a:ext uri="{63B3BB69-23CF-44E3-9099-C40C66FF867C}">)"
                                R"(<a14:compatExt spid="_x0000_s1027"/></a:ext></a:extLst>)";
  const std::string sp =
      R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="1027" name="Check Box 3" )"
      R"(hidden="1">)" +
      compatExt +
      R"(</xdr:cNvPr><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr bwMode="auto"><a:xfrm>)"
      R"(<a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"/>)"
      R"(</xdr:spPr><xdr:txBody><a:bodyPr/><a:p><a:r><a:t>Check</a:t></a:r></a:p>)"
      R"(</xdr:txBody></xdr:sp>)";
  auto drawing = package.TextOf("xl/drawings/drawing1.xml");
  const auto start = drawing.find("<xdr:graphicFrame>");
  const auto end = drawing.find("</xdr:graphicFrame>") + std::strlen("</xdr:graphicFrame>");
  auto twin = frame == "sp" ? sp : drawing.substr(start, end - start);
  // The name element of the frame closes itself with "/>". Those two characters are replaced by
  // ">", the extension and a closing tag, so that the element can hold a child.
  if (frame != "sp")
    twin.replace(twin.find("/>", twin.find("cNvPr")), 2, ">" + compatExt + "</xdr:cNvPr>");
  drawing.replace(start, end - start, twin);
  // The wrapper also declares the a14 prefix, without which the extension inside would not be
  // well-formed.
  drawing.insert(drawing.find("<xdr:twoCellAnchor>"),
                 R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/)"
                 R"(markup-compatibility/2006"><mc:Choice xmlns:a14="http://schemas.microsoft.com/)"
                 R"(office/drawing/2010/main" Requires="a14">)");
  drawing.insert(drawing.find("</xdr:wsDr>"), "</mc:Choice><mc:Fallback/></mc:AlternateContent>");
  package.parts["xl/drawings/drawing1.xml"] = BytesOf(drawing);
  return package;
}

// The twin may be a shape or a graphic frame, and is saved as the one it was. In both cases the
// extension keeps the id that leads to the form, so that reopening gives one shape and not two.
TEST(FormControls, ATwinKeepsItsElementAndTheNumberOfItsForm) {
  for (const std::string frame : {"sp", "graphicFrame"}) {
    SCOPED_TRACE(frame);
    const auto saved = Resave(PackageWithShapeTwin(VmlShape(1027, "Checkbox", kAnchor), frame));
    const auto drawing = saved.TextOf(saved.Related(kSheetPart, PartKind::Drawing).at(0));
    EXPECT_THAT(drawing, HasSubstr("<xdr:" + frame));
    EXPECT_THAT(drawing, HasSubstr(R"(<a14:compatExt spid="_x0000_s1027"/>)"));
    // Compares two truths, so the caption must be present for the shape and absent for the frame.
    EXPECT_EQ(frame == "sp", drawing.find("<a:t>Check</a:t>") != std::string::npos);
    EXPECT_EQ(frame == "sp", drawing.find(R"(<xdr:sp macro="" textlink="")") != std::string::npos);
    EXPECT_EQ(ShapesOf(*Open(saved)).size(), 1u);
  }
}

// The two parts state the same places in different units, and the figures have to agree. The group
// is 250pt wide, which is 3175000 EMU at 12700 to the point, and 1000 units in the VML. The second
// member starts at 500 units, half the width or 1587500, so its left edge is 609600 + 1587500 =
// 2197100. Its top is 762000 + 762000 = 1524000.
TEST(FormControls, AGroupOfControlsKeepsItsTwinAndItsFormWithTheirMembers) {
  const auto twin = [](int id, const std::string& name, int x, int y) {
    return R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(id) +
           R"(" name=")" + name +
           R"(" hidden="1"><a:extLst><a:ext uri="{63B3BB69-23CF-44E3-9099-C40C66FF867C}">)"
           R"(<a14:compatExt spid="_x0000_s)" +
           std::to_string(id) +
           R"("/></a:ext></a:extLst></xdr:cNvPr><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm>)"
           R"(<a:off x=")" +
           std::to_string(x) + R"(" y=")" + std::to_string(y) +
           R"("/><a:ext cx="1587500" cy="762000"/></a:xfrm><a:prstGeom prst="rect"/></xdr:spPr>)"
           R"(</xdr:sp>)";
  };
  auto package = PackageWithShapeTwin(
      "<v:group id='_x0000_s1030' style='position:absolute;margin-left:48pt;margin-top:60pt;"
      "width:250pt;height:120pt' coordsize='1000,480'>" +
          VmlShape(1025, "Button", "", "",
                   "style='position:absolute;left:0;top:0;width:500;height:240'") +
          VmlShape(1026, "Checkbox", "", "",
                   "style='position:absolute;left:500;top:240;width:500;height:240'") +
          "</v:group>",
      "sp");
  auto drawing = package.TextOf("xl/drawings/drawing1.xml");
  // The space after "sp" matters, as it keeps the search from stopping at <xdr:spPr. The group
  // takes the place of the single shape inside the wrapper, whose a14 prefix it needs.
  const auto start = drawing.find("<xdr:sp ");
  const auto end = drawing.find("</xdr:sp>") + std::strlen("</xdr:sp>");
  drawing.replace(
      start, end - start,
      R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="1030" name="Group 6"><a:extLst>)"
      R"(<a:ext uri="{63B3BB69-23CF-44E3-9099-C40C66FF867C}"><a14:compatExt spid="_x0000_s1030"/>)"
      R"(</a:ext></a:extLst></xdr:cNvPr><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr><a:xfrm>)"
      R"(<a:off x="609600" y="762000"/><a:ext cx="3175000" cy="1524000"/>)"
      R"(<a:chOff x="609600" y="762000"/><a:chExt cx="3175000" cy="1524000"/></a:xfrm>)"
      R"(</xdr:grpSpPr>)" +
          twin(1025, "Button 1", 609600, 762000) + twin(1026, "Check Box 2", 2197100, 1524000) +
          "</xdr:grpSp>");
  package.parts["xl/drawings/drawing1.xml"] = BytesOf(drawing);

  // One save and two saves have to give the same, so a group that comes apart slowly is noticed
  // too.
  for (const auto& saved : {Resave(package), Resave(Resave(package))}) {
    const SavedVml vml(saved);
    // Members must not appear a second time beside their group.
    EXPECT_EQ(vml("count(/xml/v:shape)"), "0");
    EXPECT_THAT(vml.All("//v:group/v:shape/@id"), ElementsAre("_x0000_s1025", "_x0000_s1026"));
    EXPECT_EQ(vml("//v:group/@id"), "_x0000_s1030");
    // The style of a member stays in the units of the group, not in points.
    EXPECT_EQ(vml("//v:group/v:shape[2]/@style"),
              "position:absolute;left:500;top:240;width:500;height:240");
    const auto drawing = saved.TextOf(saved.Related(kSheetPart, PartKind::Drawing).at(0));
    for (const auto* spid : {"_x0000_s1030", "_x0000_s1025", "_x0000_s1026"}) {
      EXPECT_THAT(drawing, HasSubstr(std::string("<a14:compatExt spid=\"") + spid + "\"/>"));
    }
    EXPECT_THAT(drawing, HasSubstr("<xdr:grpSp>"));
  }
}

// The drawing and the VML describe one control, so two saves must not double it. The place comes
// from the drawing here, not from the 1 to 8 of the form, and the drawing takes over the number of
// the form: its id 7 becomes 1027.
TEST(FormControls, AControlAndItsTwinStayOneShapeWithOneId) {
  const auto package = PackageWithTwin(VmlShape(1027, "Label", kAnchor));

  const auto saved = Resave(Resave(package));
  EXPECT_EQ(ShapesOf(*Open(saved)).size(), 1u);
  const SavedVml vml(saved);
  EXPECT_THAT(vml.All("//v:shape/@id"), ElementsAre("_x0000_s1027"));
  // The offset of 19049 EMU is just short of two pixels of 9525 each. It has to be rounded to 2,
  // since cutting it off would give 1 and shift the control.
  EXPECT_EQ(vml.ClientData(1), "Anchor=2, 2, 3, 0, 4, 0, 5, 0");
  const auto drawing = saved.TextOf(saved.Related(kSheetPart, PartKind::Drawing).at(0));
  EXPECT_THAT(drawing, HasSubstr(R"(id="1027" name="Label 3")"));
  EXPECT_THAT(drawing, HasSubstr(R"(spid="_x0000_s1027")"));
}

// Only 1027 has a twin. Writing the shapes that the drawing knows first would put it before 1026.
TEST(FormControls, TheVmlPartKeepsItsOrderWhereItDiffersFromTheDrawing) {
  const auto saved =
      Resave(PackageWithTwin(VmlShape(1026, "Label", kAnchor) + VmlShape(1027, "Label", kAnchor)));
  EXPECT_THAT(SavedVml(saved).All("//v:shape/@id"), ElementsAre("_x0000_s1026", "_x0000_s1027"));
}

// While nothing moves, the form keeps its own anchor and lengths, although its twin states others.
// Once the shape moves, both are given up, and the new place is that of the twin with the changed
// row: the 5 of the last row becomes 6.
TEST(FormControls, ATwinThatStaysWhereItWasKeepsThePlaceThatItsFormStated) {
  // The form lies a few pixels off its twin, as in files of other producers.
  const auto package = PackageWithTwin(VmlShape(
      1027, "Label", kAnchor, "", "style='position:absolute;margin-left:1pt;width:3.75pt'"));
  const SavedVml kept(Resave(Resave(package)));
  EXPECT_EQ(kept.ClientData(1), kSavedAnchor);
  EXPECT_THAT(kept("//v:shape/@style"), HasSubstr("width:3.75pt"));

  const auto book = Open(package);
  ShapesOf(*book)[0]->anchor.to.row = {6, 0};
  const SavedVml moved(Save(*book));
  EXPECT_EQ(moved.ClientData(1), "Anchor=2, 2, 3, 0, 4, 0, 6, 0");
  EXPECT_THAT(moved("//v:shape/@style"), Not(HasSubstr("width:3.75pt")));
}

}  // namespace
}  // namespace test
