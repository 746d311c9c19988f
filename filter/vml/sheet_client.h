#pragma once

#include "filter/vml/client_base.h"

namespace xlsb {

class KIOObjTable;

/// Writes the client data of the shapes of a sheet's VML part, and enters each control and object
/// in the sheet's table.
class DrawingClientInterpret final : public DrawingClientInterpretBase {
 public:
  DrawingClientInterpret(KOoxmlWriteDrawingHelper& helper, KIOObjTable& objects)
      : DrawingClientInterpretBase(helper), objects_(objects) {}

  void FillClientAnchor(const drawing::AbstractShape& shape, vml::KVmlShape& target) override;
  void FillObjectType(const drawing::AbstractShape& shape, vml::KVmlShape& target) override;
  void FillHyperlink(const drawing::AbstractShape& shape, vml::KVmlShape& target) override;

 private:
  void FillActiveXControl(const drawing::AbstractShape& shape, vml::KVmlShape& target);
  void FillOleObject(const drawing::AbstractShape& shape, vml::KVmlShape& target);

  KIOObjTable& objects_;
};

}  // namespace xlsb
