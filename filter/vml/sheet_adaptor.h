#pragma once

#include "filter/vml/adaptor_base.h"
#include "filter/vml/form_control_import.h"

class WorksheetPart;

namespace xlsb {

class KIOObjTable;
class KShapeIndexMap;

/// Imports the comments, controls, objects and plain shapes of a sheet's VML part. A shape whose
/// twin the drawing part has made is completed, not made again.
class YqDomDgAdaptor final : public KDgAdaptorBase {
 public:
  YqDomDgAdaptor(KXlsxDrawingHelper& helper, const WorksheetPart& sheetPart,
                 const KIOObjTable& objects, KShapeIndexMap& shapes);

  drawing::AbstractShape* AcceptShape(vml::KVmlShape& source,
                                      drawing::AbstractShape* parent) override;
  void OnShapeCreated(drawing::AbstractShape& shape) override;

 private:
  drawing::AbstractShape* ImportComment(const vml::KVmlShape& source);
  drawing::AbstractShape* ImportVmlShape(vml::KVmlShape& source, drawing::AbstractShape* parent);
  void ImportVmlObject(vml::KVmlShape& source, drawing::AbstractShape& shape);
  bool ImportObjectOfId(u32 id, vml::KVmlShape& source, drawing::AbstractShape& shape);
  void ImportContent(const vml::KVmlShape& source, drawing::AbstractShape& shape) const;
  void ImportClientDataFlags(const vml::KVmlShape& source, drawing::AbstractShape& shape) const;
  void ImportVmlHyperlink(const vml::KVmlShape& source, const drawing::AbstractShape& shape) const;

  const WorksheetPart& sheetPart_;
  const KIOObjTable& objects_;
  KShapeIndexMap& shapes_;
  ControlPropertyParts controlParts_;
  u32 nextVmlPlace_ = 0;
};

}  // namespace xlsb
