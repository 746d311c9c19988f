/*
 * Tracks the wrapper records around the current one, which decides whether ReadThrough may skip a
 * record or must pass over a fallback.
 */
#include "filter/core/biff12/block_reader.h"

#include "filter/core/biff12/future_records.h"

namespace xlsb {
namespace {

bool IsFallback(FieldCursor acBegin) {
  acBegin.Skip(sizeof(u16));  // the number of versions
  return frt_product::kVersion.In(acBegin.U32()) < frt_product::kExcel2010;
}

}  // namespace

bool KBlockReader::InSuiteBlock() const { return futureProduct_ == frt_product::kSuite; }

bool KBlockReader::IsSkippable(RecordType type) const {
  switch (type) {
    case BrtFRTBegin:
    case BrtFRTEnd:
    case BrtACBegin:
    case BrtACEnd: return true;
    // Ends the block even inside a wrapper that was never closed, so the caller still sees it.
    case BrtEndSheet: return false;
    default: return inAlternative_ || futureProduct_;
  }
}

void KBlockReader::FollowWrappers() {
  switch (records_.Type()) {
    case BrtFRTBegin: futureProduct_ = frt_product::kProduct.In(records_.Fields().U32()); break;
    case BrtFRTEnd: futureProduct_.reset(); break;
    case BrtACBegin:
      inAlternative_ = true;
      // The exchange stands first so that the mark is spent on this block even if it is no
      // fallback.
      inNeedlessFallback_ = std::exchange(readAlternative_, false) && IsFallback(records_.Fields());
      break;
    case BrtACEnd: inAlternative_ = inNeedlessFallback_ = false; break;
    default: break;
  }
}

}  // namespace xlsb
