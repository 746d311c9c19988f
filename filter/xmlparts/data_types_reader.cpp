/*
 * Loads data types and then the entities that refer to them by position, and enters both in the
 * host's registry. The first handler records, for each type of the file, its place in the registry
 * and its key types in one flat list. The second uses that record to find an entity's type and to
 * parse its values. Refused entries keep an empty slot in both lists, so positions in the file
 * stay valid.
 */
#include "filter/xmlparts/data_types_reader.h"

#include <utility>

#include "filter/core/import_context.h"
#include "filter/xmlparts/field_values.h"
#include "filter/xmlparts/rich_value.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/event_notify.h"
#include "sdk/package_parts.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

using xmlns::kDataTypes;

/// A data type of the file that the host has accepted.
struct AcceptedType {
  // The index in the host's registry, which may differ from the position in the file.
  u32 place = 0;
  /// Through all its groups.
  std::vector<FieldType> keyTypes;
};

using AcceptedTypes = std::vector<std::optional<AcceptedType>>;

DataTypeKey ReadKey(XmlElement key) {
  return {
      .name = key.TextAttr("n"),
      .type = kKeyTypeLetters.Forward(ToLower(key.TextAttr("t"))).value_or(FieldType::None),
      .displayText = key.TextAttr("d"),
      .numberFormat = key.TextAttr("nf"),
      .showInCardView = key.BoolAttr("showInCardView").value_or(true),
      .showInAutoComplete = key.BoolAttr("showInAutoComplete").value_or(true),
  };
}

/// None when its id or version is out of range.
std::optional<DataType> ReadDataType(XmlElement element) {
  const auto id = element.IntAttr("dataTypeId").value_or(0);
  const auto version = element.IntAttr("version").value_or(0);
  // The values are checked before they are narrowed: version 4294967295 passes and 4294967296 does
  // not, while a negative id such as -1 is allowed.
  if (!std::in_range<i32>(id) || !std::in_range<u32>(version)) return std::nullopt;
  DataType type{
      .id = static_cast<i32>(id),
      .version = static_cast<u32>(version),
      .name = element.TextAttr("dataTypeName"),
      .providerId = element.TextAttr("providerId"),
      .providerName = element.TextAttr("providerName"),
  };
  for (const auto group : element.Child({kDataTypes, "groups"}).Children({kDataTypes, "g"})) {
    auto& keys = type.groups.emplace_back(DataTypeGroup{group.TextAttr("name")}).keys;
    for (const auto key : group.Children({kDataTypes, "k"})) keys.push_back(ReadKey(key));
  }
  return type;
}

class KDataTypesPartHandler final : public KChildCollector {
 public:
  KDataTypesPartHandler(KXlsbImportContext& context, AcceptedTypes& types)
      : KChildCollector({kDataTypes, "dataType"}), context_(context), types_(types) {}

  bool SetAttributes(XmlElement root) override {
    // An announcement, whose answer changes nothing.
    if (auto* notify = context_.Notify()) notify->FireEvent(FilterEvent::DataTypesFound);
    ReserveAnnounced(types_, root);
    return true;
  }

 private:
  void AddElementAttr(XmlElement element) override {
    auto& registry = context_.Book().Get<IDataTypes>();
    // The slot is added before anything can fail. If the second of three types is refused, an
    // entity with s="2" still finds the third.
    auto& accepted = types_.emplace_back();
    auto type = ReadDataType(element);
    const auto place = type ? registry.IdentifyDataType(std::move(*type)) : std::nullopt;
    if (!place) return;
    accepted = {*place};
    // The type was moved into the call above, so its keys are read from the registry's entry.
    // Groups of two and three keys give five key types in a row.
    for (const auto& group : registry.DataTypeAt(*place).groups) {
      for (const auto& key : group.keys) accepted->keyTypes.push_back(key.type);
    }
  }

  KXlsbImportContext& context_;
  AcceptedTypes& types_;
};

std::optional<FieldValue> ReadFieldValue(FieldType type, const WStr& text) {
  // An empty text stands for a blank value whatever the key type, except for Text, where it is an
  // empty string.
  if (text.empty() && type != FieldType::Text) return FieldValue();
  switch (type) {
    case FieldType::Number: return ParseDouble(text);
    // Fractions are cut off rather than rounded to the nearest: 2.9 gives 2, and -2.9 gives -2.
    case FieldType::Integer: return ParseRoundedInteger(text, Rounding::TowardZero);
    case FieldType::Boolean: return text == u"1";
    case FieldType::Text: return text;
    case FieldType::None: break;
  }
  return std::nullopt;
}

class KDataTypeEntitysPartHandler final : public KChildCollector {
 public:
  KDataTypeEntitysPartHandler(IBook& book, const AcceptedTypes& types,
                              std::vector<std::optional<u32>>& entities)
      : KChildCollector({kDataTypes, "dataTypeEntity"}),
        registry_(book.Get<IDataTypes>()),
        types_(types),
        entities_(entities) {}

  bool SetAttributes(XmlElement root) override {
    ReserveAnnounced(entities_, root);
    return true;
  }

 private:
  void AddElementAttr(XmlElement element) override {
    const auto entity = ReadEntity(element);
    // A malformed entity still takes its place in the result, because callers look entities up by
    // their position in the file.
    entities_.push_back(entity ? std::optional(registry_.IdentifyEntity(*entity)) : std::nullopt);
  }

  std::optional<DataTypeEntity> ReadEntity(XmlElement element) const {
    const auto index = element.IntAttr("s").value_or(-1);
    // The position counts from 0. A missing attribute becomes -1 and fails here, as does a
    // position whose type was refused.
    if (index < 0 || index >= std::ssize(types_) || !types_[index]) return std::nullopt;
    const auto& [place, keyTypes] = *types_[index];
    const auto texts = element.Children({kDataTypes, "v"});
    DataTypeEntity entity{place, element.TextAttr("entityKey")};
    // Surplus texts are tolerated and ignored, but with too few of them the loop below would read
    // past the end.
    if (entity.key.empty() || texts.size() < keyTypes.size()) return std::nullopt;

    for (size_t i = 0; i < keyTypes.size(); ++i) {
      auto value = ReadFieldValue(keyTypes[i], texts[i].Text());
      // One value that cannot be parsed rejects the whole entity, so the host never receives a
      // partly filled one.
      if (!value) return std::nullopt;
      entity.values.push_back(std::move(*value));
    }
    return entity;
  }

  IDataTypes& registry_;
  const AcceptedTypes& types_;
  std::vector<std::optional<u32>>& entities_;
};

}  // namespace

std::vector<std::optional<u32>> ReadDataTypes(const WorkbookPart& workbook,
                                              KXlsbImportContext& context) {
  AcceptedTypes types;
  std::vector<std::optional<u32>> entities;
  if (auto* part = workbook.GetDataTypesPart()) {
    KDataTypesPartHandler handler(context, types);
    ReadUnlessDamaged([&] { part->Read(handler, context.GetProgressCallback()); });
  }
  // Types must be complete by now. If their part was absent, the list is empty and each entity
  // read here yields none.
  if (auto* part = workbook.GetDataTypeEntitysPart()) {
    KDataTypeEntitysPartHandler handler(context.Book(), types, entities);
    ReadUnlessDamaged([&] { part->Read(handler, context.GetProgressCallback()); });
  }
  return entities;
}

}  // namespace xlsb
