#pragma once

#include "filter/core/biff12/record_handler_map.h"
#include "sdk/package.h"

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
      T::GetRecordMap().ReadAll(static_cast<T&>(*this), records_);
    });
  }

 protected:
  KXlsbRecordReader& Records() { return records_; }

 private:
  KXlsbRecordReader records_;
};

}  // namespace xlsb
