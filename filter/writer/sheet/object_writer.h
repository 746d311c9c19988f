#pragma once

#include "filter/core/biff12/record_types.h"
#include "filter/vml/object_table.h"
#include "filter/writer/sheet/sheet_target.h"

class OpenXmlPart;

namespace xlsb {

/// A sheet's VML parts, the parts of its controls and OLE objects, and the records that lead to
/// them.
class KObjectWriter {
 public:
  explicit KObjectWriter(const SheetTarget& target) : target_(target) {}

  /// After the drawing, which registers the shapes that have a VML form.
  void ExportParts();

  void WriteLegacyDrawingRecords() const;
  void WriteObjectRecords();

 private:
  void WriteActiveXParts();
  void WriteOleObjectParts();
  void WriteObjectImage(const Media* picture) const;

  void WritePartRecord(RecordType type, const OpenXmlPart* part) const;
  void WriteOleObjects();
  void WriteActiveXControls();
  void WriteOleObject(const OleObjectRecord& object) const;
  void WriteActiveX(const ActiveXRecord& control) const;

  const SheetTarget& target_;
  KIOObjTable objects_;
  const OpenXmlPart* vmlPart_ = nullptr;
  const OpenXmlPart* headerFooterPart_ = nullptr;
};

}  // namespace xlsb
