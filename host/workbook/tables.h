#pragma once

#include <map>

#include "sdk/tables.h"

namespace host {

class Tables final : public ITables {
 public:
  const Table& Add(Table table) override;
  const Table* Find(u32 id) const override;

 private:
  std::map<u32, Table> tables_;
};

}  // namespace host
