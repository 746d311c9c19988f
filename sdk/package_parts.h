// The parts that many others hang off, with the ways to those by name.
#pragma once

#include "sdk/package.h"
#include "sdk/workbook.h"

/// The part of a sheet of any kind.
class HOST_API WorksheetPart : public virtual OpenXmlPart {
 public:
  // The getters that take an id look for kind and id together, so an id that leads to a part of
  // another kind gives null, as does one that leads nowhere.
  OpenXmlPart* GetActiveXPart(WStrView id) const { return FindPart(PartKind::ActiveX, id); }
  // Found by kind alone, since a sheet's content holds no id for its comments. Null for a sheet
  // without any.
  OpenXmlPart* GetCommentsPart() const { return FindPart(PartKind::Comments); }
  OpenXmlPart* GetCustomPropertiePart(WStrView id) const {
    return FindPart(PartKind::CustomProperty, id);
  }
  OpenXmlPart* GetDrawingPart(WStrView id) const { return FindPart(PartKind::Drawing, id); }
  OpenXmlPart* GetPivotTablePart(WStrView id) const { return FindPart(PartKind::PivotTable, id); }
  OpenXmlPart* GetPrinterSettingsPart(WStrView id) const {
    return FindPart(PartKind::PrinterSettings, id);
  }
  std::vector<OpenXmlPart*> GetPivotTableParts() const { return FindParts(PartKind::PivotTable); }
  // Only those related to the sheet itself. A query table that fills a table hangs off the table's
  // part and has to be looked for there.
  std::vector<OpenXmlPart*> GetQueryTableParts() const { return FindParts(PartKind::QueryTable); }
  OpenXmlPart* GetSlicerPart(WStrView id) const { return FindPart(PartKind::Slicer, id); }
  OpenXmlPart* GetTablePart(WStrView id) const { return FindPart(PartKind::Table, id); }
  std::vector<OpenXmlPart*> GetTableParts() const { return FindParts(PartKind::Table); }
  OpenXmlPart* GetTableSingleCellsPart() const { return FindPart(PartKind::TableSingleCells); }
  OpenXmlPart* GetVmlDrawingPart(WStrView id) const { return FindPart(PartKind::VmlDrawing, id); }
  // The same lookup as GetVmlDrawingPart: the pictures of headers and footers share their kind
  // with the sheet's other VML, so only the id tells the two parts apart.
  OpenXmlPart* GetVmlDrawingHFPart(WStrView id) const { return FindPart(PartKind::VmlDrawing, id); }
  // One id may stand for either of two kinds. For an embedded workbook stored as a package, the
  // first lookup gives null and the second finds it; a caller that treats the two differently has
  // to ask Kind().
  OpenXmlPart* GetOleBinPart(WStrView id) const {
    auto* part = FindPart(PartKind::OleObject, id);
    return part ? part : FindPart(PartKind::EmbeddedPackage, id);
  }

  // Like the other Add methods, makes a new part at each call, even when the sheet has one of that
  // kind. The document owns it; IdOf gives the id to write into the sheet's content.
  OpenXmlPart& AddActiveXPart() { return AddPart(PartKind::ActiveX); }
  OpenXmlPart& AddCommentsPart() { return AddPart(PartKind::Comments); }
  OpenXmlPart& AddCustomPropertiePart() { return AddPart(PartKind::CustomProperty); }
  // Pictures and charts are then added to the part returned here, not to the sheet, because a
  // drawing's ids are looked up among its own relationships.
  OpenXmlPart& AddDrawingPart() { return AddPart(PartKind::Drawing); }
  OpenXmlPart& AddFormCtrolPropPart() { return AddPart(PartKind::FormControlProperties); }
  // Always of the kind OleObject, though GetOleBinPart finds both kinds. A document embedded as a
  // package needs AddPart(PartKind::EmbeddedPackage).
  OpenXmlPart& AddOleBinPart() { return AddPart(PartKind::OleObject); }
  OpenXmlPart& AddPivotTablePart() { return AddPart(PartKind::PivotTable); }
  OpenXmlPart& AddPrinterSettingsPart() { return AddPart(PartKind::PrinterSettings); }
  OpenXmlPart& AddSlicerPart() { return AddPart(PartKind::Slicer); }
  OpenXmlPart& AddTablePart() { return AddPart(PartKind::Table); }
  OpenXmlPart& AddTableSingleCellsPart() { return AddPart(PartKind::TableSingleCells); }
  OpenXmlPart& AddVmlDrawingPart() { return AddPart(PartKind::VmlDrawing); }
  OpenXmlPart& AddVmlDrawingHFPart() { return AddPart(PartKind::VmlDrawing); }
};

// The virtual base means that static_cast cannot turn an OpenXmlPart into this class; that takes
// dynamic_cast.
class HOST_API WorkbookPart : public virtual OpenXmlPart {
 public:
  /// By the type of the relationship, whether or not its part is there.
  virtual SheetKind GetSheetType(WStrView id) const = 0;
  virtual WorksheetPart* GetWorksheetPart(WStrView id) const = 0;

  /// Called once for each sheet, in book order. A module or a sheet of unknown kind takes its
  /// index and gets no part.
  virtual WorksheetPart* AddWorksheetPart(SheetKind kind) = 0;
  // Counts every sheet, also those without a part: a module between two worksheets puts their
  // indexes two apart.
  virtual WorksheetPart* GetWorksheetPart(i32 sheetIndex) const = 0;

  OpenXmlPart* GetConnectionsPart() const { return FindPart(PartKind::Connections); }
  std::vector<OpenXmlPart*> GetCustomXmlParts() const { return FindParts(PartKind::CustomXml); }
  OpenXmlPart* GetDataTypesPart() const { return FindPart(PartKind::DataTypes); }
  OpenXmlPart* GetDataTypeEntitysPart() const { return FindPart(PartKind::DataTypeEntitys); }
  OpenXmlPart* GetExternalLinkPart(WStrView id) const {
    return FindPart(PartKind::ExternalLink, id);
  }
  // Takes the id that PivotRecords::relationshipId keeps for a cache whose file has records.
  OpenXmlPart* GetPivotCacheDefPart(WStrView id) const {
    return FindPart(PartKind::PivotCacheDefinition, id);
  }
  OpenXmlPart* GetRevisionHeadersPart() const { return FindPart(PartKind::RevisionHeaders); }
  OpenXmlPart* GetShareStringsPart() const { return FindPart(PartKind::SharedStrings); }
  OpenXmlPart* GetSlicerCachePart(WStrView id) const { return FindPart(PartKind::SlicerCache, id); }
  OpenXmlPart* GetStylesPart() const { return FindPart(PartKind::Styles); }
  OpenXmlPart* GetXmlMapsPart() const { return FindPart(PartKind::XmlMaps); }

  OpenXmlPart& AddCellImagePart() { return AddPart(PartKind::CellImages); }
  OpenXmlPart& AddCommandBarPart() { return AddPart(PartKind::CommandBar); }
  OpenXmlPart& AddConnectionsPart() { return AddPart(PartKind::Connections); }
  OpenXmlPart& AddCustomXmlPart() { return AddPart(PartKind::CustomXml); }
  OpenXmlPart& AddDataTypesPart() { return AddPart(PartKind::DataTypes); }
  OpenXmlPart& AddDataTypeEntitysPart() { return AddPart(PartKind::DataTypeEntitys); }
  // The linked book lies outside the package, so its address is added to the returned part as an
  // external relationship.
  OpenXmlPart& AddExternalLinkPart() { return AddPart(PartKind::ExternalLink); }
  OpenXmlPart& AddMetaDataPart() { return AddPart(PartKind::Metadata); }
  OpenXmlPart& AddPivotCacheDefPart() { return AddPart(PartKind::PivotCacheDefinition); }
  OpenXmlPart& AddRevisionHeadersPart() { return AddPart(PartKind::RevisionHeaders); }
  OpenXmlPart& AddRichValuePart() { return AddPart(PartKind::RichValue); }
  OpenXmlPart& AddRichValueStructurePart() { return AddPart(PartKind::RichValueStructure); }
  OpenXmlPart& AddShareStringsPart() { return AddPart(PartKind::SharedStrings); }
  OpenXmlPart& AddSlicerCachePart() { return AddPart(PartKind::SlicerCache); }
  OpenXmlPart& AddStylesPart() { return AddPart(PartKind::Styles); }
  OpenXmlPart& AddThemePart() { return AddPart(PartKind::Theme); }
  OpenXmlPart& AddUsernamesPart() { return AddPart(PartKind::Usernames); }
  // The signatures hang off the returned part, not off the workbook.
  OpenXmlPart& AddVbaProjectPart() { return AddPart(PartKind::VbaProject); }
  OpenXmlPart& AddVolatileDependenciesPart() { return AddPart(PartKind::VolatileDependencies); }
  OpenXmlPart& AddXmlMapsPart() { return AddPart(PartKind::XmlMaps); }
  OpenXmlPart& AddXovProjectPart() { return AddPart(PartKind::XovProject); }
};
