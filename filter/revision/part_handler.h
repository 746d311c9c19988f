#pragma once

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/record_sizes.h"
#include "sdk/package.h"
#include "sdk/results.h"

namespace xlsb {

/// The base of a class `T` that reads one part. `T` has
///
///   static const auto& GetRecordMap();   // from MakeHandlerMap<T>
template <class T>
class KXlsbPartBaseHandler {
 public:
  /// Dispatches the part's records. The first failure ends it, and is returned so that the caller
  /// can close what it has begun.
  [[nodiscard]] HRESULT Parse(OpenXmlPart& part) noexcept {
    return ResultOf([&] {
      records_.Attach(*part.GetStream());
      while (records_.Next()) {
        if constexpr (T::kRefusesMisSizedRecords) {
          const auto fixedSize = FixedSizeOf(records_.Type());
          if (fixedSize && records_.Data().size() != *fixedSize) Throw(kDamagedPart);
        }
        T::GetRecordMap().Dispatch(static_cast<T&>(*this), records_);
      }
    });
  }

 protected:
  /// A `T` that sees every record of a part that saves copy as it is hides this with true: a
  /// record of a fixed size that has another is then a damaged part, since the next reader would
  /// take it for what its type says.
  static constexpr bool kRefusesMisSizedRecords = false;

  KXlsbRecordReader& Records() { return records_; }

 private:
  KXlsbRecordReader records_;
};

}  // namespace xlsb
