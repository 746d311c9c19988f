#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "filter/core/biff12/record_reader.h"
#include "filter/reader/rich_string.h"
#include "sdk/progress.h"

namespace xlsb {

class KXlsbImportContext;
class KImportedStyles;

/// Reads the shared-string part into the context's table. The styles must have been read.
///
/// A large part is decoded on a thread of its own, while the calling thread hands the items to the
/// table in their order; nothing but the decoding leaves the calling thread.
class KSstPartHandler {
 public:
  explicit KSstPartHandler(KXlsbImportContext& context);

  /// Throws kDamagedPart for a list without its end, since cells would lose their texts.
  void Read(IStream& stream);

 private:
  struct Batch {
    std::vector<XlsbRichStr> items;
    u64 bytes = 0;  // Read for these items, for the progress.
    // The distinct items that the list says it holds, as far as the part can hold them.
    u32 announced = 0;
  };

  struct ByteCount final : IProgressCallback {
    void Advance(u64 count) override { bytes += count; }
    u64 bytes = 0;
  };

  // The decoding side.
  void Decode(IStream& stream);
  void OnBrtBeginSst(FieldCursor fields);
  void OnBrtSSTItem(FieldCursor fields);
  void HandOver(HRESULT ended);

  // The calling side.
  bool TakeBatch(Batch& batch, HRESULT& ended);

  KXlsbImportContext& context_;
  const KImportedStyles& styles_;
  ByteCount read_;
  u64 partSize_ = 0;
  KXlsbRecordReader records_;
  Batch filling_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> ready_;
  bool ended_ = false;
  HRESULT failure_ = S_OK;
  bool stopping_ = false;
};

}  // namespace xlsb
