// The properties part of a custom XML item, which holds the item's id.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/types.h"

class OpenXmlPart;

namespace xlsb {

/// The ids of the items that hold the suite's own data. They are compared exactly, case included.
namespace item_id {

inline constexpr WStrView kCloudDiskBooks = u"{8CA11897-456E-43AF-AC28-93E1BBEC0A59}";
inline constexpr WStrView kRangePermissions = u"{5A5607D9-04D2-4DE1-AC0E-A7772F01BC71}";
inline constexpr WStrView kValidationExtensions = u"{576a6740-a502-43ae-9f28-c9e454320052}";
inline constexpr WStrView kCalendars = u"{3F05179F-69FF-4F83-9631-4BB9ECDF75D0}";
inline constexpr WStrView kWithImages = u"{06A0048C-2381-489B-AA07-9611017176EA}";

}  // namespace item_id

WStr NewItemId();

/// A new id when the item has none that is a GUID in braces.
WStr ReadItemId(const OpenXmlPart& item);

/// The namespaces that the item's properties list, an empty list when they are absent or damaged;
/// none when they have no list at all.
std::optional<std::vector<WStr>> ReadItemSchemas(const OpenXmlPart& item);

/// Adds the properties part to `item`. `schemas` are the namespaces that it lists; without them it
/// has no list.
void WriteDataStoreItem(OpenXmlPart& item, WStrView id,
                        std::initializer_list<std::string_view> schemas = {});
void WriteDataStoreItem(OpenXmlPart& item, WStrView id,
                        const std::optional<std::vector<WStr>>& schemas);

}  // namespace xlsb
