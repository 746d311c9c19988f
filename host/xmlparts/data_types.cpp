/*
 * Gives data types and entities numbers by which they are found again, equal ones sharing a
 * number; a number that was not given out throws E_INVALIDARG.
 */
#include "host/xmlparts/data_types.h"

#include "platform/result.h"

namespace host {

std::optional<u32> DataTypes::IdentifyDataType(DataType type) {
  const auto place = identities_.Add({type.id, type.version});
  // A place below the size belongs to an id and version seen before, which must then have the same
  // definition. A new pair's place equals the size, so the push_back below fills just that place.
  if (place < types_.size()) return types_[place] == type ? std::optional(place) : std::nullopt;
  types_.push_back(std::move(type));
  return place;
}

const DataType& DataTypes::DataTypeAt(u32 place) const {
  if (place >= types_.size()) Throw(E_INVALIDARG);
  return types_[place];
}

u32 DataTypes::IdentifyEntity(const DataTypeEntity& entity) {
  if (entity.dataType >= types_.size()) Throw(E_INVALIDARG);
  return entities_.Add(entity);
}

const DataTypeEntity& DataTypes::EntityAt(u32 place) const {
  if (place >= entities_.Size()) Throw(E_INVALIDARG);
  return entities_[place];
}

}  // namespace host
