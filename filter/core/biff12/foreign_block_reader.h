// Collects the blocks of future records that another program writes for itself, so that a save
// gives them back.
#pragma once

#include <optional>
#include <vector>

#include "filter/core/biff12/record_reader.h"
#include "sdk/foreign_blocks.h"

namespace xlsb {

class KForeignBlockReader {
 public:
  /// After each record of a part: `handled` says whether a reader took it, and so writes it
  /// again from the model.
  void Follow(const KXlsbRecordReader& records, bool handled) {
    // Outside a block, nearly every record is of no interest.
    if (current_ || records.Type() == BrtFRTBegin) FollowInBlock(records, handled);
  }

  /// At the end of the part: the blocks seen, but for those that hold a record that a reader took,
  /// a record of a fixed size that has another, or a block that they open and do not close, or
  /// close and do not open; a last one without its end record is included.
  std::vector<ForeignBlock> Finish();

  /// Inside a block, every record is followed.
  bool InBlock() const { return current_.has_value(); }

 private:
  void FollowInBlock(const KXlsbRecordReader& records, bool handled);
  void EndBlock();

  // A block while it is read.
  struct Capture {
    ForeignBlock block;
    size_t depth = 1;
    /// A copy is whole or is not made: these leave it out.
    bool cut = false;
    bool read = false;
  };

  // Each kept record costs more than its bytes, so a part of many tiny ones keeps only whole
  // blocks up to a bound.
  static constexpr size_t kMostKeptRecords = 100'000;
  size_t keptRecords_ = 0;
  std::optional<Capture> current_;
  std::vector<ForeignBlock> blocks_;
};

}  // namespace xlsb
