#pragma once

#include "filter/core/biff12/record_reader.h"
#include "filter/pivot/pivot_formula_decoder.h"
#include "sdk/pivot_caches.h"

class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;

/// Reads one pivot cache definition into the book, without its records.
class KPivotCacheDefPartHandler {
 public:
  KPivotCacheDefPartHandler(KXlsbImportContext& context, OpenXmlPart& part);

  /// The ids are those by which the workbook part knows the cache. The cache of a cube or of the
  /// data model, which the host cannot hold, is left out.
  void Read(u32 cacheId, WStrView relationshipId);

 private:
  void OnBrtBeginPivotCacheDef(FieldCursor fields);
  void OnBrtBeginPCDSource(FieldCursor fields);
  void OnBrtBeginPCDHierarchies(FieldCursor fields);
  void OnBrtBeginPCD14(FieldCursor fields);
  void OnBrtUid(FieldCursor fields);

  void OnBrtBeginPCDField(FieldCursor fields);
  void OnBrtEndPCDField(FieldCursor fields);
  void OnBrtBeginPCDFAtbl(FieldCursor fields);
  void OnBrtBeginPCDFGItems(FieldCursor fields);
  void OnEndOfItems(FieldCursor fields);
  void OnItem(FieldCursor fields);
  void OnItemWithAttributes(FieldCursor fields);
  void OnBrtBeginPCDIRun(FieldCursor fields);
  void AddItem(PivotValue value);

  void OnBrtBeginPCDFGroup(FieldCursor fields);
  void OnBrtBeginPCDFGRange(FieldCursor fields);
  void OnBrtBeginPCDFGDiscrete(FieldCursor fields);

  void OnBrtBeginPCDCalcItem(FieldCursor fields);
  void OnBrtEndPCDCalcItem(FieldCursor fields);
  void OnBrtBeginPName(FieldCursor fields);
  void OnBrtBeginPNPair(FieldCursor fields);
  PivotFormula FinishFormula();
  void CheckFormulaFields();

  /// What holds from the start of a field to its end.
  struct PivotCacheFieldState {
    PivotCacheField field;
    i32 baseField = kNoPivotField;

    /// How many more the open list has announced.
    u32 sharedItemsLeft = 0;
    u32 groupItemsLeft = 0;
  };

  KXlsbImportContext& context_;
  OpenXmlPart& part_;
  KXlsbRecordReader records_;
  PivotCache cache_;
  u32 extensionId_ = 0;
  bool ofCube_ = false;
  bool begun_ = false;
  PivotCacheFieldState state_;
  PivotCalculatedItem calculatedItem_;
  // Between the begin and the end record of a field or an item, which is taken once for each begin.
  bool inField_ = false;
  bool inCalculatedItem_ = false;

  // The formula of the field or item being read, and the names that have followed it.
  DecodedPivotFormula formula_;
  std::vector<PivotReferenceToken> pnames_;
};

}  // namespace xlsb
