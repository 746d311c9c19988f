// The topics that cells have subscribed to with the RTD function.
#pragma once

#include "sdk/service.h"
#include "sdk/token.h"

struct SheetCell {
  i32 sheet = 0;
  CellAddress cell;

  auto operator<=>(const SheetCell&) const = default;
};

struct RealTimeTopic {
  /// The server's name, then the strings that tell the topic.
  std::vector<WStr> strings;
  /// The last that the server sent; none before its first answer.
  std::optional<Scalar> value{};
  std::vector<SheetCell> cells{};
};

class IRealTimeData : public Service<BookService::RealTimeData> {
 public:
  /// Those that the host is serving. An opened file adds none.
  virtual std::span<const RealTimeTopic> Topics() const = 0;

  /// The opened file says that the cell's result comes from a topic, so it is out of date.
  virtual void AddVolatileCell(SheetCell cell) = 0;
};
