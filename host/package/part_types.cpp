/*
 * Ties each listed kind of part to its relationship type, content type and name pattern, and kinds
 * of sheet parts to kinds of sheets. One constant table serves both directions: PartTypeOf scans
 * it by kind to describe a part to be added, while KindOfRelationship looks a type up in a hash
 * map built from the same rows on first use. A second, smaller mapping answers the two sheet
 * functions. Nothing changes after that first build, so the functions need no order of calls. A
 * new kind of part needs a row in the first table, and a new kind of sheet part needs an entry in
 * both.
 */
#include "host/package/part_types.h"

#include <unordered_map>

#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/xml_namespaces.h"

namespace {

// The prefixes end with a slash because a row's ending is joined to them with nothing between.
constexpr const char* kOffice =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Differs from kOffice in its path, so the rows for core properties and the thumbnail, which use
// it, would not be recognised under the other prefix.
constexpr const char* kPackage = "http://schemas.openxmlformats.org/package/2006/relationships/";
// Stops before the year, since the rows that use it differ there: a slicer has
// "2007/relationships/slicer", a VBA project "2006/relationships/vbaProject".
constexpr const char* kMicrosoft = "http://schemas.microsoft.com/office/";
constexpr const char* kSuite = SUITE_URI("/relationships/");

// One row of the table below. The rows are filled by position, and the four strings have the same
// type, so two of them swapped would still compile and give a part the wrong type or name. Plain
// pointers to literals let the whole table be a compile-time constant; text is converted to wide
// strings only when asked for.
struct KindRow {
  PartKind kind;
  const char* relationshipBase;
  // Holds whatever the prefix leaves out, which may include folders and a year as well as the last
  // word.
  const char* relationshipEnd;
  // Not unique: custom UI, XML maps and custom XML all have "application/xml". A kind therefore
  // cannot be told from its content type alone, and the lookup by type goes by the relationship.
  const char* contentType;
  // The name proposed for a new part. A '#' marks patterns for kinds such as worksheets; it is
  // handed on as it stands, not replaced here.
  const char* name;

  // Builds a new string at each call. For the styles row it joins kOffice and "styles".
  WStr RelationshipType() const { return FromUtf8(relationshipBase) + FromUtf8(relationshipEnd); }
};

// Ink shares its relationship type with custom XML, so an opened ink part has that kind.
constexpr KindRow kKinds[] = {
    {PartKind::Workbook, kOffice, "officeDocument",
     "application/vnd.ms-excel.sheet.binary.macroEnabled.main", "xl/workbook.bin"},
    {PartKind::AppProperties, kOffice, "extended-properties",
     "application/vnd.openxmlformats-officedocument.extended-properties+xml", "docProps/app.xml"},
    {PartKind::CoreProperties, kPackage, "metadata/core-properties",
     "application/vnd.openxmlformats-package.core-properties+xml", "docProps/core.xml"},
    {PartKind::CustomProperties, kOffice, "custom-properties",
     "application/vnd.openxmlformats-officedocument.custom-properties+xml", "docProps/custom.xml"},
    {PartKind::Thumbnail, kPackage, "metadata/thumbnail", "image/x-wmf", "docProps/thumbnail.wmf"},
    {PartKind::CustomUi, kMicrosoft, "2006/relationships/ui/extensibility", "application/xml",
     "customUI/customUI.xml"},
    {PartKind::CustomUi14, kMicrosoft, "2007/relationships/ui/extensibility", "application/xml",
     "customUI/customUI14.xml"},
    {PartKind::ClassificationLabels, kMicrosoft, "2020/02/relationships/classificationlabels",
     "application/vnd.ms-office.classificationlabels+xml", "docMetadata/LabelInfo.xml"},
    {PartKind::Worksheet, kOffice, "worksheet", "application/vnd.ms-excel.worksheet",
     "xl/worksheets/sheet#.bin"},
    {PartKind::ChartSheet, kOffice, "chartsheet", "application/vnd.ms-excel.chartsheet",
     "xl/chartsheets/sheet#.bin"},
    {PartKind::DialogSheet, kOffice, "dialogsheet", "application/vnd.ms-excel.dialogsheet",
     "xl/dialogsheets/sheet#.bin"},
    {PartKind::MacroSheet, kMicrosoft, "2006/relationships/xlMacrosheet",
     "application/vnd.ms-excel.macrosheet", "xl/macrosheets/sheet#.bin"},
    {PartKind::IntlMacroSheet, kMicrosoft, "2006/relationships/xlIntlMacrosheet",
     "application/vnd.ms-excel.intlmacrosheet", "xl/macrosheets/intlsheet#.bin"},
    {PartKind::Styles, kOffice, "styles", "application/vnd.ms-excel.styles", "xl/styles.bin"},
    {PartKind::Theme, kOffice, "theme", "application/vnd.openxmlformats-officedocument.theme+xml",
     "xl/theme/theme#.xml"},
    {PartKind::SharedStrings, kOffice, "sharedStrings", "application/vnd.ms-excel.sharedStrings",
     "xl/sharedStrings.bin"},
    {PartKind::Metadata, kOffice, "sheetMetadata", "application/vnd.ms-excel.sheetMetadata",
     "xl/metadata.bin"},
    {PartKind::Connections, kOffice, "connections", "application/vnd.ms-excel.connections",
     "xl/connections.bin"},
    {PartKind::ExternalLink, kOffice, "externalLink", "application/vnd.ms-excel.externalLink",
     "xl/externalLinks/externalLink#.bin"},
    {PartKind::VolatileDependencies, kOffice, "volatileDependencies",
     "application/vnd.ms-excel.volatileDependencies", "xl/volatileDependencies.bin"},
    {PartKind::XmlMaps, kOffice, "xmlMaps", "application/xml", "xl/xmlMaps.xml"},
    {PartKind::CustomXml, kOffice, "customXml", "application/xml", "customXml/item#.xml"},
    {PartKind::CustomXmlProps, kOffice, "customXmlProps",
     "application/vnd.openxmlformats-officedocument.customXmlProperties+xml",
     "customXml/itemProps#.xml"},
    {PartKind::PivotCacheDefinition, kOffice, "pivotCacheDefinition",
     "application/vnd.ms-excel.pivotCacheDefinition", "xl/pivotCache/pivotCacheDefinition#.bin"},
    {PartKind::PivotCacheRecords, kOffice, "pivotCacheRecords",
     "application/vnd.ms-excel.pivotCacheRecords", "xl/pivotCache/pivotCacheRecords#.bin"},
    {PartKind::SlicerCache, kMicrosoft, "2007/relationships/slicerCache",
     "application/vnd.ms-excel.slicerCache", "xl/slicerCaches/slicerCache#.bin"},
    {PartKind::RichValue, kMicrosoft, "2017/06/relationships/rdRichValue",
     "application/vnd.ms-excel.rdrichvalue+xml", "xl/richData/rdrichvalue.xml"},
    {PartKind::RichValueStructure, kMicrosoft, "2017/06/relationships/rdRichValueStructure",
     "application/vnd.ms-excel.rdrichvaluestructure+xml", "xl/richData/rdrichvaluestructure.xml"},
    {PartKind::RichValueTypes, kMicrosoft, "2017/06/relationships/rdRichValueTypes",
     "application/vnd.ms-excel.rdrichvaluetypes+xml", "xl/richData/rdRichValueTypes.xml"},
    {PartKind::DataTypes, kSuite, "dataTypes", "application/vnd.zendral.dataTypes+xml",
     "xl/dataTypes/dataTypes.xml"},
    {PartKind::DataTypeEntitys, kSuite, "dataTypeEntitys",
     "application/vnd.zendral.dataTypeEntitys+xml", "xl/dataTypes/dataTypeEntitys.xml"},
    {PartKind::CellImages, kSuite, "cellImage", "application/vnd.zendral.cellImage+xml",
     "xl/cellimages.xml"},
    {PartKind::VbaProject, kMicrosoft, "2006/relationships/vbaProject",
     "application/vnd.ms-office.vbaProject", "xl/vbaProject.bin"},
    {PartKind::XovProject, kSuite, "xovProject", "application/vnd.zendral.xovProject",
     "xl/xovProject.dat"},
    {PartKind::CommandBar, kMicrosoft, "2006/relationships/attachedToolbars",
     "application/vnd.ms-excel.attachedToolbars", "xl/attachedToolbars.bin"},
    {PartKind::RevisionHeaders, kOffice, "revisionHeaders",
     "application/vnd.ms-excel.revisionHeaders", "xl/revisions/revisionHeaders.bin"},
    {PartKind::RevisionLog, kOffice, "revisionLog", "application/vnd.ms-excel.revisionLog",
     "xl/revisions/revisionLog#.bin"},
    {PartKind::Usernames, kOffice, "usernames", "application/vnd.ms-excel.userNames",
     "xl/revisions/userNames.bin"},
    {PartKind::Persons, kMicrosoft, "2017/10/relationships/person",
     "application/vnd.ms-excel.person+xml", "xl/persons/person.xml"},
    {PartKind::VbaProjectSignature, kMicrosoft, "2006/relationships/vbaProjectSignature",
     "application/vnd.ms-office.vbaProjectSignature", "xl/vbaProjectSignature.bin"},
    {PartKind::VbaProjectSignatureAgile, kMicrosoft, "2014/relationships/vbaProjectSignatureAgile",
     "application/vnd.ms-office.vbaProjectSignatureAgile", "xl/vbaProjectSignatureAgile.bin"},
    {PartKind::VbaProjectSignatureV3, kMicrosoft, "2020/07/relationships/vbaProjectSignatureV3",
     "application/vnd.ms-office.vbaProjectSignatureV3", "xl/vbaProjectSignatureV3.bin"},
    {PartKind::ThreadedComments, kMicrosoft, "2017/10/relationships/threadedComment",
     "application/vnd.ms-excel.threadedcomments+xml", "xl/threadedComments/threadedComment#.xml"},
    {PartKind::Comments, kOffice, "comments", "application/vnd.ms-excel.comments",
     "xl/comments#.bin"},
    {PartKind::Table, kOffice, "table", "application/vnd.ms-excel.table", "xl/tables/table#.bin"},
    {PartKind::TableSingleCells, kOffice, "tableSingleCells",
     "application/vnd.ms-excel.tableSingleCells", "xl/tables/tableSingleCells#.bin"},
    {PartKind::QueryTable, kOffice, "queryTable", "application/vnd.ms-excel.queryTable",
     "xl/queryTables/queryTable#.bin"},
    {PartKind::PivotTable, kOffice, "pivotTable", "application/vnd.ms-excel.pivotTable",
     "xl/pivotTables/pivotTable#.bin"},
    {PartKind::Slicer, kMicrosoft, "2007/relationships/slicer", "application/vnd.ms-excel.slicer",
     "xl/slicers/slicer#.bin"},
    {PartKind::CustomProperty, kOffice, "customProperty",
     "application/vnd.openxmlformats-officedocument.spreadsheetml.customProperty",
     "xl/customProperty#.bin"},
    {PartKind::Drawing, kOffice, "drawing",
     "application/vnd.openxmlformats-officedocument.drawing+xml", "xl/drawings/drawing#.xml"},
    {PartKind::VmlDrawing, kOffice, "vmlDrawing",
     "application/vnd.openxmlformats-officedocument.vmlDrawing", "xl/drawings/vmlDrawing#.vml"},
    {PartKind::ActiveX, kOffice, "control", "application/vnd.ms-office.activeX+xml",
     "xl/activeX/activeX#.xml"},
    {PartKind::ActiveXBinary, kMicrosoft, "2006/relationships/activeXControlBinary",
     "application/vnd.ms-office.activeX", "xl/activeX/activeX#.bin"},
    {PartKind::FormControlProperties, kOffice, "ctrlProp",
     "application/vnd.ms-excel.controlproperties+xml", "xl/ctrlProps/ctrlProp#.xml"},
    {PartKind::OleObject, kOffice, "oleObject",
     "application/vnd.openxmlformats-officedocument.oleObject", "xl/embeddings/oleObject#.bin"},
    {PartKind::EmbeddedPackage, kOffice, "package", "application/octet-stream",
     "xl/embeddings/package#.bin"},
    {PartKind::PrinterSettings, kOffice, "printerSettings",
     "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings",
     "xl/printerSettings/printerSettings#.bin"},
    {PartKind::Image, kOffice, "image", "image/png", "xl/media/image#.png"},
    {PartKind::Chart, kOffice, "chart",
     "application/vnd.openxmlformats-officedocument.drawingml.chart+xml", "xl/charts/chart#.xml"},
    {PartKind::ChartUserShapes, kOffice, "chartUserShapes",
     "application/vnd.openxmlformats-officedocument.drawingml.chartshapes+xml",
     "xl/drawings/drawing#.xml"},
    {PartKind::WebExtension, kMicrosoft, "2011/relationships/webextension",
     "application/vnd.ms-office.webextension+xml", "xl/webextensions/webextension#.xml"},
    {PartKind::XovControl, SUITE_URI("/officeDocument/2020/"), "xovControlExtension",
     "application/vnd.vyx-officedocument.xovControl+xml", "xl/xovControls/xovControl#.xml"},
    {PartKind::Ink, kOffice, "customXml", "application/inkml+xml", "xl/ink/ink#.xml"},
};

// Both macro kinds lead to SheetKind::Macro, so the way back cannot tell them apart: going from
// part kind to sheet kind and back returns the same part kind for either, and one of the two is
// thus not restored. Code that must keep an international macro sheet as such has to hold on to
// its PartKind.
constexpr auto kSheetKinds = MakeMapping<PartKind, SheetKind>({
    {PartKind::Worksheet, SheetKind::Worksheet},
    {PartKind::DialogSheet, SheetKind::Dialog},
    {PartKind::ChartSheet, SheetKind::Chart},
    {PartKind::MacroSheet, SheetKind::Macro},
    {PartKind::IntlMacroSheet, SheetKind::Macro},
});

}  // namespace

// Lies outside the host namespace, as does the unnamed namespace with the table, so that this
// function and those in host can all see the rows. The caller gets strings of its own, built anew
// each time.
PartType PartTypeOf(PartKind kind) {
  // A linear scan is enough for a short table, and the first row with the kind wins, so a second
  // row for the same kind would never be reached here.
  for (const auto& row : kKinds) {
    if (row.kind == kind) {
      // The order is relationship type, content type, name. For PartKind::Styles the last two are
      // "application/vnd.ms-excel.styles" and "xl/styles.bin".
      return {row.RelationshipType(), FromUtf8(row.contentType), FromUtf8(row.name)};
    }
  }
  // Reached for a kind without a row, PartKind::Unknown among them. The result of a failed lookup
  // by one of the functions below therefore cannot be used to add a part: it ends in this
  // exception.
  Throw(E_INVALIDARG);
}

namespace host {

// Compares the whole type without regard to case, and no prefix or content type plays a part. A
// type that differs from its row in the year alone gives Unknown, not the nearest kind.
PartKind KindOfRelationship(WStrView type) {
  // Built once, at the first call, and only read afterwards. The language makes other threads wait
  // for that first build, so later lookups need no lock.
  static const auto kindsByType = [] {
    std::unordered_map<WStr, PartKind> kinds;
    // emplace keeps the entry already there when a key repeats, so the order of rows decides who
    // owns a shared type. CustomXml stands before Ink and keeps the type they share; with Ink
    // moved above it, custom XML parts would be opened as ink.
    for (const auto& row : kKinds) kinds.emplace(ToUpper(row.RelationshipType()), row.kind);
    return kinds;
  }();
  // The type sought must go through the same ToUpper as the keys, or nothing in lower case would
  // ever be found.
  const auto found = kindsByType.find(ToUpper(type));
  return found == kindsByType.end() ? PartKind::Unknown : found->second;
}

// Serves also as the test for whether a part is a sheet: Worksheet gives a sheet kind, while
// Styles, absent from the mapping, gives Unknown.
SheetKind SheetKindOf(PartKind kind) {
  return kSheetKinds.Forward(kind).value_or(SheetKind::Unknown);
}

// The result can go straight to PartTypeOf only after a check for Unknown, which has no row there
// and would throw.
PartKind PartKindOf(SheetKind kind) {
  return kSheetKinds.Backward(kind).value_or(PartKind::Unknown);
}

}  // namespace host
