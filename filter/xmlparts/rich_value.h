// Rich values, as reader and writer share them. A cell record can hold only a classic error code;
// what more there is to say is a list of values, whose keys are those of a structure.
#pragma once

#include "platform/mapping.h"
#include "sdk/data_types.h"
#include "sdk/error_code.h"

namespace xlsb {

using RichValueVariant = FieldValue;

/// None for the keys whose values are not read: errors, references, arrays and property bags.
using RichValueKeyType = FieldType;

struct RichValueKey {
  WStr name;
  RichValueKeyType type = RichValueKeyType::None;

  auto operator<=>(const RichValueKey&) const = default;
};

struct RichValueStructure {
  WStr type;
  std::vector<RichValueKey> keys;

  auto operator<=>(const RichValueStructure&) const = default;
};

struct RichValue {
  /// Its place in the structure part.
  u32 structure = 0;
  /// One for each key, in their order.
  std::vector<RichValueVariant> values;

  auto operator<=>(const RichValue&) const = default;
};

/// The t attribute of a key, in the parts of rich values and of data types alike.
inline constexpr auto kKeyTypeLetters = MakeMapping<WStrView, FieldType>({
    {u"d", FieldType::Number},
    {u"i", FieldType::Integer},
    {u"b", FieldType::Boolean},
    {u"s", FieldType::Text},
});

namespace rich_value {

inline constexpr std::string_view kUri =
    "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata";

// The types of structures.
inline constexpr WStrView kError = u"_error";
inline constexpr WStrView kSuiteError = u"_yq_error";

// The names of keys.
inline constexpr WStrView kErrorType = u"errorType";
inline constexpr WStrView kField = u"field";
inline constexpr WStrView kSubType = u"subType";
inline constexpr WStrView kPropagated = u"propagated";
inline constexpr WStrView kColumnOffset = u"colOffset";
inline constexpr WStrView kRowOffset = u"rwOffset";
/// The place of an entity in its part, counted from 1.
inline constexpr WStrView kEntity = u"yqdt";

/// The error type in a kError structure.
constexpr i64 ErrorTypeOf(ErrorCode code) { return static_cast<i64>(code) - 1; }

/// The error types in a kSuiteError structure. Two errors share one.
inline constexpr auto kSuiteErrorTypes = MakeMapping<i64, ErrorCode>({
    {1, ErrorCode::Suspended},
    {3, ErrorCode::Connect},
    {3, ErrorCode::GettingData},
    {4, ErrorCode::Blocked},
});

}  // namespace rich_value
}  // namespace xlsb
