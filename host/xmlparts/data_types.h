#pragma once

#include "platform/intern_table.h"
#include "sdk/data_types.h"

namespace host {

class DataTypes final : public IDataTypes {
 public:
  std::optional<u32> IdentifyDataType(DataType type) override;
  const DataType& DataTypeAt(u32 place) const override;
  u32 IdentifyEntity(const DataTypeEntity& entity) override;
  const DataTypeEntity& EntityAt(u32 place) const override;

 private:
  /// The id and the version of each of `types_`.
  InternTable<std::pair<i32, u32>> identities_;
  std::vector<DataType> types_;
  InternTable<DataTypeEntity> entities_;
};

}  // namespace host
