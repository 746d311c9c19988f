/*
 * Checks ActiveX controls and OLE objects, which consist of a sheet record, a VML shape that the
 * record names by number, and usually a part with the data. The helpers build such a package with
 * shape 1025, its preview and relation ids that fit together, and the tests save it and follow the
 * links from the sheet to the part again. What can be kept must come back byte for byte; an object
 * that can't be saved is left out as a whole, record and part alike. The last tests start from
 * objects made in the host, where the data first has to be wrapped, unwrapped or turned into a
 * link.
 */
#include "filter/core/biff12/field_cursor.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/results.h"
#include "tests/filter/vml/vml_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

const std::string kControlPart = "xl/activeX/activeX1.xml";
const std::string kButtonClass = "{D7053240-CE69-11CD-A777-00DD01143C57}";
// The same class id as it lies in a binary: the first three groups have their bytes reversed,
// D7053240 to 403205d7, and the rest stays in order.
const std::string kButtonClassHex = "403205d7 69ce cd11 a77700dd01143c57";

/// One shape with a preview, and records that refer to it as 1025 and to its part as "rId2".
Package PackageWithObject(const Record& record, const std::string& clientData = {}) {
  // Relation ids count for each source part by itself. The rId1 in the markup is the image of the
  // VML part, while rId1 of the sheet is the VML part, so the next part that a caller adds to the
  // sheet becomes rId2.
  auto package =
      PackageWithVml(VmlShape(1025, "Pict", clientData, "<v:imagedata o:relid='rId1'/>"), {record});
  package.Add(kVmlPart, PartKind::Image, "xl/media/image1.png", kPng);
  return package;
}

// Stops after the program id. The caller appends the last field, a relation id for embedded data
// or a formula for a link.
Record OleObject(u32 aspect, u32 update, u16 flags, WStrView progId) {
  return Record{BrtOleObject}.U32(aspect).U32(update).U32(1025).U16(flags).Text(progId);
}

// The target must be linked from the source, as the result of the search is used without a check
// for the end.
WStr IdOf(const Package& package, const std::string& source, const std::string& target) {
  const auto& links = package.links.at(source);
  return FromUtf8(std::ranges::find(links, target, &Link::target)->id);
}

// The tests compare saved parts with this text character by character, so the order of attributes
// and the short form "/>" for empty content belong to what is expected.
std::string Ocx(const std::string& attributes, const std::string& content = {},
                const std::string& classId = kButtonClass) {
  return R"(<ax:ocx xmlns:ax="http://schemas.microsoft.com/office/2006/activeX" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
         "ax:classid=\"" +
         classId + "\" " + attributes + (content.empty() ? "/>" : ">" + content + "</ax:ocx>");
}

// The binary hangs on the control part and not on the sheet, so "rId1" in the markup of a control
// means its own state.
Package PackageWithControl(
    const std::string& ocx, const Bytes& binary,
    const std::string& clientData = "<x:FmlaLink>A1</x:FmlaLink><x:FmlaRange>B1:B4</x:FmlaRange>") {
  auto package =
      PackageWithObject(Record{BrtActiveX}.U32(1025).Text(u"rId2").Text(u"cmdGo"), clientData);
  package.Add(kSheetPart, PartKind::ActiveX, kControlPart, ocx);
  package.Add(kControlPart, PartKind::ActiveXBinary, "xl/activeX/activeX1.bin", binary);
  return package;
}

// The state is carried as bytes, whether it is understood or not. The cases cover a binary that
// starts with the class id, one whose first 16 bytes are something else, one of 9 bytes that is
// too short to hold an id, an unknown persistence, and property bags whose font or picture has a
// binary of its own.
TEST(ActiveX, EveryPersistenceComesBackAsItWas) {
  const struct {
    std::string ocx;
    Bytes binary;
  } cases[] = {
      {Ocx(R"(r:id="rId1" ax:persistence="persistStreamInit")"), Hex(kButtonClassHex + "0102")},
      {Ocx(R"(ax:license="key" r:id="rId1" ax:persistence="persistStream")"),
       Hex(std::string(32, '7') + "03")},
      {Ocx(R"(r:id="rId1")"), BytesOf("too short")},
      {Ocx(R"(r:id="rId1" ax:persistence="persistStorage")"), BytesOf("a compound file")},
      {Ocx(R"(r:id="rId1" ax:persistence="persistLater")"), BytesOf("a state")},
      {Ocx(R"(ax:persistence="persistPropertyBag")",
           R"(<ax:ocxPr ax:name="Font"><ax:font ax:persistence="persistLater" r:id="rId1"/>)"
           R"(</ax:ocxPr>)"),
       BytesOf("a font")},
      {Ocx(R"(ax:persistence="persistPropertyBag")",
           R"(<ax:ocxPr ax:name="Caption" ax:value="A &amp; B"/><ax:ocxPr ax:name="Font">)"
           R"(<ax:font ax:persistence="persistPropertyBag"><ax:ocxPr ax:name="Size" ax:value="9"/>)"
           R"(</ax:font></ax:ocxPr><ax:ocxPr ax:name="Picture"><ax:picture r:id="rId1"/></ax:ocxPr>)"),
       BytesOf("a picture")},
  };
  for (const auto& control : cases) {
    SCOPED_TRACE(control.ocx);
    const auto saved = Resave(PackageWithControl(control.ocx, control.binary));
    const auto part = saved.Related(kSheetPart, PartKind::ActiveX).at(0);
    EXPECT_THAT(saved.TextOf(part), EndsWith(control.ocx));
    EXPECT_EQ(saved.parts.at(saved.LinkOf(part, u"rId1").target), control.binary);
    // The id of the relation is looked up in the saved package, since a save is free to number its
    // parts anew.
    EXPECT_THAT(
        Block(saved.RecordsOf(kSheetPart), BrtBeginActiveXControls, BrtEndActiveXControls),
        ElementsAre(Record{BrtBeginActiveXControls},
                    Record{BrtActiveX}.U32(1025).Text(IdOf(saved, kSheetPart, part)).Text(u"cmdGo"),
                    Record{BrtEndActiveXControls}));
  }
}

// A class may be given as a name, in lowercase or without braces. All three must be recognised and
// still written as they were read.
TEST(ActiveX, TheClassIsSpeltAsItWasRead) {
  for (const std::string classId :
       {"Forms.CommandButton.1", "{d7053240-ce69-11cd-a777-00dd01143c57}",
        "D7053240-CE69-11CD-A777-00DD01143C57"}) {
    const auto ocx = Ocx(R"(r:id="rId1" ax:persistence="persistStreamInit")", {}, classId);
    const auto saved = Resave(PackageWithControl(ocx, Hex(kButtonClassHex + "0102")));
    EXPECT_THAT(saved.TextOf(saved.Related(kSheetPart, PartKind::ActiveX).at(0)), EndsWith(ocx));
  }
}

// An unknown persistence keeps its two bytes. An id without a relation leads to no binary, and an
// empty one must not be invented for it.
TEST(ActiveX, AStateThatIsNotUnderstoodIsKeptAndOneThatIsMissingIsNotMadeUp) {
  const auto binariesOf = [](const std::string& attributes) {
    const auto saved = Resave(PackageWithControl(Ocx(attributes), Hex("0102")));
    std::vector<Bytes> binaries;
    const auto control = saved.Related(kSheetPart, PartKind::ActiveX).at(0);
    for (const auto& part : saved.Related(control, PartKind::ActiveXBinary)) {
      binaries.push_back(saved.parts.at(part));
    }
    return binaries;
  };
  EXPECT_THAT(binariesOf(R"(r:id="rId1" ax:persistence="other")"), ElementsAre(Hex("0102")));
  EXPECT_THAT(binariesOf(R"(r:id="lost" ax:persistence="persistStorage")"), ElementsAre());
}

// The name in the record becomes the id of the shape, and the numbered id goes to o:spid, so the
// record still finds its shape by 1025.
TEST(ActiveX, TheShapeHasTheNameTheLinksAndThePreview) {
  const auto saved = Resave(PackageWithControl(Ocx(R"(r:id="rId1")"), Hex(kButtonClassHex)));
  const SavedVml vml(saved);
  EXPECT_EQ(vml("concat(//v:shape/@id, //v:shape/@o:spid)"), "cmdGo_x0000_s1025");
  EXPECT_THAT(vml.ClientData(1), HasSubstr("FmlaLink=A1 FmlaRange=B1:B4"));
  const auto preview = saved.LinkOf(vml.name, FromUtf8(vml("//v:imagedata/@o:relid"))).target;
  EXPECT_EQ(saved.TextOf(preview), kPng);
  // The sheet and the VML part refer to one and the same image part, so the preview is stored
  // once.
  EXPECT_THAT(saved.Related(kSheetPart, PartKind::Image), ElementsAre(preview));
}

// The shape type already switches off stroke and fill. A path written into the shape would
// override what the type says.
TEST(ActiveX, TheOutlineOfAControlIsDrawnAsItsTypeSays) {
  auto package = PackageWithVml(
      R"(<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201"><v:path shadowok="f" )"
      R"(o:extrusionok="f" strokeok="f" fillok="f" o:connecttype="rect"/></v:shapetype>)"
      R"(<v:shape id="_x0000_s1025" type="#_x0000_t201" stroked="f"><x:ClientData ObjectType="Pict">)"
      R"(<x:CF>Pict</x:CF></x:ClientData></v:shape>)",
      {Record{BrtActiveX}.U32(1025).Text(u"rId2").Text(u"box")});
  package.Add(kSheetPart, PartKind::ActiveX, kControlPart,
              Ocx(R"(ax:persistence="persistPropertyBag")"));
  EXPECT_EQ(SavedVml(Resave(package))("count(//v:shape/v:path)"), "0");
}

// A script makes the shape worth saving for another reason, so the second round checks that the
// control doesn't come along with it.
TEST(ActiveX, ABlockedClassIsNotSavedAlsoWhenItsShapeHasAScript) {
  for (const auto* clientData : {"", "<x:ScriptText>go()</x:ScriptText>"}) {
    SCOPED_TRACE(clientData);
    const auto saved = Resave(
        PackageWithControl(Ocx(R"(r:id="rId1")", "", "{D27CDB6E-AE6D-11CF-96B8-444553540000}"),
                           Hex(kButtonClassHex), clientData));
    EXPECT_TRUE(saved.Related(kSheetPart, PartKind::ActiveX).empty());
    EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtActiveX).empty());
  }
}

// The records name 1026 before 1025, against the order of the shapes. The saved sheet must keep
// that order instead of following the VML.
TEST(ActiveX, TheSheetListsItsControlsFromTheLastToTheFirst) {
  auto package = PackageWithVml(
      VmlShape(1025, "Pict", "") + VmlShape(1026, "Pict", ""),
      {Record{BrtBeginActiveXControls}, Record{BrtActiveX}.U32(1026).Text(u"rId3").Text(u"second"),
       Record{BrtActiveX}.U32(1025).Text(u"rId2").Text(u"first"), Record{BrtEndActiveXControls}});
  for (const auto* id : {"rId2", "rId3"}) {
    // The digit of the relation id also numbers the part: "rId2" gives activeX2.xml. The ids must
    // be added in this order, as the records above already rely on them.
    const auto name = std::string("xl/activeX/activeX") + id[3] + ".xml";
    package.Add(kSheetPart, PartKind::ActiveX, name, Ocx(R"(ax:persistence="persistPropertyBag")"));
  }

  std::vector<u32> ids;
  for (const auto& control : AllOf(Resave(package).RecordsOf(kSheetPart), BrtActiveX)) {
    // The shape id is the first field of the record.
    ids.push_back(xlsb::FieldCursor(control.body).U32());
  }
  EXPECT_THAT(ids, ElementsAre(1026, 1025));
}

TEST(ActiveX, AControlWhosePropertiesNestTooDeeplyIsLeftOutAlone) {
  std::string bag;
  // Each round wraps what is there so far, so the result is 50 fonts deep.
  for (int i = 0; i < 50; ++i) {
    bag = "<ax:ocxPr ax:name='F'><ax:font>" + bag + "</ax:font></ax:ocxPr>";
  }
  const auto book = Open(PackageWithControl(Ocx("", bag), {}));
  // The shape stays, without the control that it stood for.
  ASSERT_THAT(ShapesOf(*book), testing::SizeIs(1));
  EXPECT_FALSE(ShapesOf(*book)[0]->object);
  const auto saved = Save(*book);
  EXPECT_TRUE(saved.Related(kSheetPart, PartKind::ActiveX).empty());
  EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtActiveX).empty());
}

// The data is opaque and must pass through unopened, even though it starts like a zip file.
// Relation type, content type and file extension are kept as well, and so are record fields that
// mean nothing for embedded data.
TEST(OleObjects, ADocumentKeepsItsBytesTypesAndFlags) {
  const auto package = PartTypeOf(PartKind::EmbeddedPackage).relationshipType;
  const auto object = PartTypeOf(PartKind::OleObject).relationshipType;
  const struct {
    Record record;
    PartType type;
  } cases[] = {
      {OleObject(1, 0, 0, u"Word.Document.8"), {object, u"application/msword", u"xl/a.doc"}},
      {OleObject(4, 0, 2, u"Show.12"), {package, u"application/x-show", u"xl/a.pptx"}},
      // A thumbnail, an update mode and a flag that an embedded object has no use for.
      {OleObject(2, 3, 6, u"Package"), {object, u"application/x-package", u"xl/a.bin"}},
  };
  // A copy for each round, because the comparison at the end appends the new relation id to the
  // record.
  for (auto document : cases) {
    auto source = PackageWithObject(Record(document.record).Text(u"rId2"));
    source.Add(kSheetPart, document.type, BytesOf("PK\3\4 never opened"));

    const auto saved = Resave(source);
    const auto& links = saved.links.at(kSheetPart);
    const auto link = std::ranges::find(links, ToUtf8(document.type.relationshipType), &Link::type);
    ASSERT_NE(link, links.end());
    EXPECT_EQ(saved.TextOf(link->target), "PK\3\4 never opened");
    EXPECT_EQ(saved.contentTypes.at(link->target), ToUtf8(document.type.contentType));
    // Cutting off the first four characters, "xl/a", leaves the extension, such as ".doc".
    EXPECT_THAT(link->target, EndsWith(ToUtf8(document.type.name.substr(4))));
    EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtOleObject),
              document.record.Text(FromUtf8(link->id)));
  }
}

// As with controls, the order of the records is independent of the order of the shapes. The parts
// are added b first, so rId2 belongs to 1026 and rId3 to 1025.
TEST(OleObjects, TheSheetKeepsTheOrderOfItsRecordsWhereItDiffersFromTheVml) {
  const auto object = [](u32 shapeId, WStrView relId) {
    return Record{BrtOleObject}
        .U32(1)
        .U32(0)
        .U32(shapeId)
        .U16(0)
        .Text(u"Word.Document.8")
        .Text(relId);
  };
  auto package = PackageWithVml(VmlShape(1025, "Pict", "") + VmlShape(1026, "Pict", ""),
                                {Record{BrtBeginOleObjects}, object(1026, u"rId2"),
                                 object(1025, u"rId3"), Record{BrtEndOleObjects}});
  const auto type = PartTypeOf(PartKind::OleObject).relationshipType;
  for (const auto* name : {"xl/embeddings/b.doc", "xl/embeddings/a.doc"}) {
    package.Add(kSheetPart, {type, u"application/msword", FromUtf8(name)}, BytesOf(name));
  }

  const auto saved = Resave(package);
  std::vector<u32> ids;
  for (const auto& record : AllOf(saved.RecordsOf(kSheetPart), BrtOleObject)) {
    xlsb::FieldCursor fields(record.body);
    // Two fields, the aspect and the update mode, stand before the shape id.
    fields.U32();
    fields.U32();
    ids.push_back(fields.U32());
  }
  EXPECT_THAT(ids, ElementsAre(1026, 1025));
}

// The target is marked as lying outside the package, so no data may be taken from it. Without data
// there is no object to save, and the shape lives on as an ordinary picture in the drawing part.
TEST(OleObjects, ATargetOutsideThePackageIsNeverReadAndThePreviewStays) {
  auto package = PackageWithObject(OleObject(1, 0, 0, u"Package").Text(u"rId2"));
  package.Relate(kSheetPart, {"rId2", ToUtf8(PartTypeOf(PartKind::OleObject).relationshipType),
                              "/etc/passwd", true});

  const auto saved = Resave(package);
  EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtOleObject).empty());
  EXPECT_TRUE(saved.Related(kSheetPart, PartKind::OleObject).empty());
  const auto drawing = saved.Related(kSheetPart, PartKind::Drawing).at(0);
  EXPECT_EQ(saved.TextOf(saved.Related(drawing, PartKind::Image).at(0)), kPng);
}

// As in a damaged real file: a compound file that is cut short of the sectors it uses, or whose
// tree of entries leads back into itself, would be saved as it is, and no reader takes it. The
// object is left out, and its preview stays.
TEST(OleObjects, ADamagedCompoundFileIsLeftOutAndThePreviewStays) {
  // Offsets in the compound file format: the header holds the number of the first directory sector
  // at byte 48, and a directory entry holds its child at byte 76.
  constexpr size_t kSector = 512, kDirectoryAt = 48, kChildAt = 76;
  const auto root = StgCreateDocfile();
  // With 20,000 bytes the stream takes 40 sectors of 512, so cutting the file in half is sure to
  // lose some that are in use.
  WriteAll(*root->CreateStream(u"Contents"), Bytes(20'000, 7));
  const auto file = CreateMemoryStream();
  WriteCompoundFile(*root, *file);
  const auto whole = ReadAll(*file);
  auto cut = whole;
  cut.resize(cut.size() / 2);
  auto looped = whole;
  // The header fills the place of one sector, so sector n starts at (n + 1) * 512: sector 1 at
  // 1024, with the child of its first entry at 1100.
  const auto rootEntry =
      (xlsb::FieldCursor(ByteView(whole).subspan(kDirectoryAt)).U32() + 1) * kSector;
  // Entry 0 is the root itself, so the root becomes its own child and a walk through the tree
  // would not end.
  std::ranges::copy(Record().U32(0).body, looped.begin() + rootEntry + kChildAt);

  for (const auto& damaged : {cut, looped}) {
    auto package = PackageWithObject(OleObject(1, 0, 0, u"Word.Document.8").Text(u"rId2"));
    package.Add(kSheetPart, PartKind::OleObject, "xl/embeddings/oleObject1.bin", damaged);
    const auto saved = Resave(package);
    EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtOleObject).empty());
    EXPECT_TRUE(saved.Related(kSheetPart, PartKind::OleObject).empty());
    const auto drawing = saved.Related(kSheetPart, PartKind::Drawing).at(0);
    EXPECT_EQ(saved.TextOf(saved.Related(drawing, PartKind::Image).at(0)), kPng);
  }
}

// Nothing is related as rId9 and there is no image either, so neither an object nor a picture is
// left to save. The script must not keep the record alive.
TEST(OleObjects, OneWithoutDataOrPreviewIsLeftOutAlsoWhenItsShapeHasAScript) {
  const auto saved =
      Resave(PackageWithVml(VmlShape(1025, "Pict", "<x:ScriptText>go()</x:ScriptText>"),
                            {OleObject(1, 0, 0, u"Package").Text(u"rId9")}));
  EXPECT_TRUE(AllOf(saved.RecordsOf(kSheetPart), BrtOleObject).empty());
  EXPECT_TRUE(saved.Related(kSheetPart, PartKind::OleObject).empty());
}

// Puts an object on a picture shape in a new book and saves it, so no file has given it a record,
// a part or a preview. The second helper goes on to open the saved part as a compound file and
// returns one of its streams.
class HostObject : public testing::Test {
 protected:
  Package SaveWith(EmbeddedObject object) {
    const auto book = Open(MakePackage());
    auto& layer = book->Sheet(0).Get<ISheetDrawing>().Layer();
    layer.CreateShape(drawing::ShapeKind::Picture).object = std::move(object);
    return Save(*book);
  }

  Bytes SavedStream(const Bytes& file, WStrView stream) {
    // The short file name matters to the expected bytes, as it is written into the native stream.
    const auto saved = SaveWith({.data = file, .fileType = {.fileName = u"a.b"}});
    const auto part = saved.parts.at(saved.Related(kSheetPart, PartKind::OleObject).at(0));
    return ReadAll(*StgOpenStorageOnStream(*CreateMemoryStream(part))->OpenStream(stream));
  }
};

// The content decides the stream: data that starts like a zip file goes into Package as it is,
// other data into the native stream. There 1c000000 is 28, the bytes that follow it. The name
// "a.b" with its end takes 4 bytes and appears three times, the last time after its length
// 04000000, and 02000000 counts the two bytes of "hi".
TEST_F(HostObject, ALooseFileIsWrappedInACompoundFile) {
  EXPECT_EQ(SavedStream(BytesOf("PK\3\4 zip"), u"Package"), BytesOf("PK\3\4 zip"));
  EXPECT_EQ(SavedStream(BytesOf("hi"), u"\1Ole10Native"),
            Hex("1c000000 0200 612e6200 612e6200 00000300 04000000 612e6200 02000000 6869"));
}

// The opposite way: a workbook that arrives inside a compound file is saved as a plain package
// part, with just the content of its Package stream. The program id is in capitals, so its case
// must not matter.
TEST_F(HostObject, AWorkbookIsTakenOutOfItsCompoundFile) {
  const auto storage = StgCreateDocfile();
  WriteAll(*storage->CreateStream(u"Package"), BytesOf("workbook"));
  const auto file = CreateMemoryStream();
  WriteCompoundFile(*storage, *file);

  const auto saved = SaveWith({.progId = u"EXCEL.SHEET.12", .data = ReadAll(*file)});
  const auto part = saved.Related(kSheetPart, PartKind::EmbeddedPackage).at(0);
  EXPECT_EQ(saved.TextOf(part), "workbook");
  EXPECT_THAT(saved.contentTypes.at(part), EndsWith("spreadsheetml.sheet"));
}

// An object from the host without data is an error of the save, unlike one from a file, which is
// left out quietly. This holds for a control with storage persistence too.
TEST_F(HostObject, OneWithoutDataFailsTheSave) {
  EXPECT_EQ(ResultOf([&] { SaveWith({.progId = u"Package"}); }), E_FAIL);
  const EmbeddedObject control{.type = OleObjectType::Control, .persistence = Persistence::Storage};
  EXPECT_EQ(ResultOf([&] { SaveWith(control); }), E_FAIL);
}

// The formula stands where embedded data has its relation id, and leads to an external book that
// the save creates for the source. The item "Mark" becomes a name in that book. Reading it back
// has to put source, item and update mode together again.
TEST_F(HostObject, ALinkIsAFormulaInPlaceOfAPart) {
  const auto saved = SaveWith({.type = OleObjectType::Linked,
                               .progId = u"Word.Document.12",
                               .link = {u"Word.Document.12", u"C:\\a.docx", u"Mark", true}});
  EXPECT_EQ(FirstOf(saved.RecordsOf(kSheetPart), BrtOleObject),
            OleObject(1, 1, 1, u"Word.Document.12").Formula("39 0000 01000000"));
  EXPECT_TRUE(saved.Related(kSheetPart, PartKind::OleObject).empty());

  const auto book = Open(saved);
  EXPECT_EQ(book->Get<IExternalBooks>().At(1).names.at(0).text, u"Mark");
  const auto& link = ShapesOf(*book)[0]->object->link;
  EXPECT_EQ(link.source, u"C:\\a.docx");
  EXPECT_EQ(link.item, u"Mark");
  EXPECT_TRUE(link.updatesAlways);
  // The link read from the file must reuse its external book, or each save would add another one.
  EXPECT_EQ(Save(*book).Related(kWorkbookPart, PartKind::ExternalLink).size(), 1u);
}

TEST(OleObjects, AWholeWorkbookIsLinkedThroughAnOrdinaryLinkToIt) {
  auto package =
      PackageWithObject(OleObject(1, 3, 1, u"Excel.Sheet.12").Formula("39 0000 01000000"));
  package.Set(
      kWorkbookPart,
      MakePackage(
          {.afterSheets = {{BrtBeginExternals},
                           Record{BrtSupBookSrc}.Text(u"link"),
                           Record{BrtExternSheet}.U32(1).U32(0).U32(0xFFFFFFFE).U32(0xFFFFFFFE),
                           {BrtEndExternals}}})
          .RecordsOf(kWorkbookPart));
  // Add gives the new relation an id of its own. It is then renamed to "link", the id that the
  // source record above uses, which works while this relation is the last of the workbook part.
  const std::string linkPart = "xl/externalLinks/externalLink1.bin";
  package.Add(kWorkbookPart, PartKind::ExternalLink, linkPart,
              Records{Record{BrtBeginSupBook}.U16(0).Text(u"rId1").NoText(),
                      Record{BrtSupNameStart}.Text(u"'"),
                      {BrtSupNameEnd},
                      {BrtEndSupBook}});
  package.links[kWorkbookPart].back().id = "link";
  package.Relate(linkPart,
                 {"rId1", kOfficeRelationships + "/externalLinkPath", "file:///C:\\b.xlsx", true});

  const auto book = Open(Resave(package));
  const auto& link = ShapesOf(*book)[0]->object.value().link;
  EXPECT_EQ(link.source, u"C:\\b.xlsx");
  EXPECT_EQ(link.className, u"Excel.Sheet.12");
}

}  // namespace
}  // namespace test
