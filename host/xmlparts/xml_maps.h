/*
 * Holds the schemas and maps read from a part, and the cells bound to those maps, listed by sheet.
 */
#pragma once

#include "sdk/xml_maps.h"

namespace host {

class XmlMaps final : public IXmlMaps {
 public:
  void Import(IStream& part, const std::map<u32, i32>& connections) override;

  const WStr& SelectionNamespaces() const override { return selectionNamespaces_; }
  std::span<const XmlSchema> Schemas() const override { return schemas_; }
  std::span<const XmlMap> Maps() const override { return maps_; }
  const XmlMap* FindMap(u32 id) const override;

  void SetConnection(u32 mapId, i32 connection) override;
  void BindCell(i32 sheetIndex, MappedCell cell) override;
  std::span<const MappedCell> MappedCells(i32 sheetIndex) const override;

 private:
  WStr selectionNamespaces_;
  std::vector<XmlSchema> schemas_;
  std::vector<XmlMap> maps_;
  // The place of each map in `maps_`, by its id. A place stays right when the vector grows and
  // moves its maps, where a pointer would not.
  std::map<u32, size_t> mapsById_;
  std::map<i32, std::vector<MappedCell>> cellsBySheet_;
};

}  // namespace host
