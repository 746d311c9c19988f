// Linked data types. A cell can hold an entity, such as a record of an outside provider, whose
// fields are defined by its data type.
#pragma once

#include <compare>
#include <optional>
#include <variant>

#include "sdk/service.h"

enum class FieldType : u32 { None = 0, Number = 1, Integer = 2, Boolean = 3, Text = 4 };

struct DataTypeKey {
  WStr name;
  FieldType type = FieldType::None;
  WStr displayText;
  WStr numberFormat;
  bool showInCardView = true;
  bool showInAutoComplete = true;

  bool operator==(const DataTypeKey&) const = default;
};

struct DataTypeGroup {
  WStr name;
  std::vector<DataTypeKey> keys;

  bool operator==(const DataTypeGroup&) const = default;
};

struct DataType {
  i32 id = 0;
  u32 version = 0;
  WStr name;
  WStr providerId;
  WStr providerName;
  std::vector<DataTypeGroup> groups;

  bool operator==(const DataType&) const = default;
};

/// A number is never a NaN.
using FieldValue = std::variant<std::monostate, double, i64, bool, WStr>;

struct DataTypeEntity {
  /// Its place in IDataTypes.
  u32 dataType = 0;
  WStr key;
  /// One for each key of the data type, through all its groups.
  std::vector<FieldValue> values;

  auto operator<=>(const DataTypeEntity&) const = default;
};

/// Data types and entities are counted from 0 and keep their places. A place that is nobody's
/// throws E_INVALIDARG.
class IDataTypes : public Service<BookService::DataTypes> {
 public:
  /// The place of the equal data type, which is added when it is new. None when its id and version
  /// are those of another definition.
  virtual std::optional<u32> IdentifyDataType(DataType type) = 0;
  virtual const DataType& DataTypeAt(u32 place) const = 0;

  /// The place of the equal entity, which is added when it is new.
  virtual u32 IdentifyEntity(const DataTypeEntity& entity) = 0;
  virtual const DataTypeEntity& EntityAt(u32 place) const = 0;
};
