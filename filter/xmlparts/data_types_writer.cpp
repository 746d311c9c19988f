/*
 * Collects the entities used by the cells and writes them, with their data types, as two workbook
 * parts. AddEntity translates host places into file places while the sheets are being written, and
 * WriteParts later emits the tables in that same order. The element writers follow the structure
 * that the reader expects: types hold groups of keys, and entities hold values.
 */
#include "filter/xmlparts/data_types_writer.h"

#include "filter/xmlparts/field_values.h"
#include "filter/xmlparts/rich_value.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/package_parts.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

void WriteDataTypeKey(KXmlWriter& out, const DataTypeKey& key) {
  out.WriteElement(u"k", [&] {
    out.WriteAttr(u"n", key.name);
    // A key type without a letter of its own is written as "s".
    out.WriteAttr(u"t", kKeyTypeLetters.Backward(key.type).value_or(u"s"));
    out.WriteAttrText(u"d", key.displayText, {});
    out.WriteAttrText(u"nf", key.numberFormat, {});
    out.WriteAttrBool(u"showInAutoComplete", key.showInAutoComplete, true);
    out.WriteAttrBool(u"showInCardView", key.showInCardView, true);
  });
}

void WriteGroup(KXmlWriter& out, const DataTypeGroup& group) {
  out.WriteElement(u"g", [&] {
    out.WriteAttr(u"name", group.name);
    out.WriteAttrInt(u"count", std::ssize(group.keys));
    for (const auto& key : group.keys) WriteDataTypeKey(out, key);
  });
}

void WriteDataTypeElement(KXmlWriter& out, const DataType& type) {
  out.WriteElement(u"dataType", [&] {
    out.WriteAttrInt(u"version", type.version);
    out.WriteAttr(u"dataTypeName", type.name);
    out.WriteAttrInt(u"dataTypeId", type.id);
    out.WriteAttr(u"providerName", type.providerName);
    out.WriteAttr(u"providerId", type.providerId);
    out.WriteElement(u"groups", [&] {
      out.WriteAttrInt(u"count", std::ssize(type.groups));
      for (const auto& group : type.groups) WriteGroup(out, group);
    });
  });
}

// typeIndex is the type's position in the file, counted from 0, and not its place in the registry.
void WriteDataTypeEntityElement(KXmlWriter& out, const DataTypeEntity& entity, u32 typeIndex) {
  out.WriteElement(u"dataTypeEntity", [&] {
    out.WriteAttrInt(u"s", typeIndex);
    out.WriteAttr(u"entityKey", entity.key);
    out.WriteAttrInt(u"count", std::ssize(entity.values));
    for (const auto& value : entity.values) WriteFieldValue(out, value);
  });
}

}  // namespace

u32 KDataTypeTable::AddEntity(u32 entity) {
  // The type is interned together with its entity, which guarantees that WriteDataTypeEntitys will
  // find it.
  types_.Add(registry_.EntityAt(entity).dataType);
  // The table counts from 0 and the result from 1: the first entity added gets 1, a second one
  // gets 2, and adding the first again gives 1.
  return entities_.Add(entity) + 1;
}

void KDataTypeTable::WriteParts(WorkbookPart& workbook) const {
  // Testing the entities is enough, since a type is added only along with an entity.
  if (entities_.Size() == 0) return;
  WriteDataTypes(workbook);
  WriteDataTypeEntitys(workbook);
}

void KDataTypeTable::WriteDataTypes(WorkbookPart& workbook) const {
  WriteXmlPart(workbook.AddDataTypesPart(), u"dataTypes", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, xmlns::kDataTypes);
    out.WriteAttrInt(u"count", types_.Size());
    for (u32 i = 0; i < types_.Size(); ++i)
      WriteDataTypeElement(out, registry_.DataTypeAt(types_[i]));
  });
}

void KDataTypeTable::WriteDataTypeEntitys(WorkbookPart& workbook) const {
  WriteXmlPart(workbook.AddDataTypeEntitysPart(), u"dataTypeEntitys", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, xmlns::kDataTypes);
    out.WriteAttrInt(u"count", entities_.Size());
    for (u32 i = 0; i < entities_.Size(); ++i) {
      const auto& entity = registry_.EntityAt(entities_[i]);
      // Dereferencing relies on AddEntity having entered this type. If types 7 and 3 were first
      // used in that order, entities of type 7 get index 0 and those of type 3 get index 1.
      WriteDataTypeEntityElement(out, entity, *types_.Find(entity.dataType));
    }
  });
}

}  // namespace xlsb
