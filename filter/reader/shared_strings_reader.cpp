#include "filter/reader/shared_strings_reader.h"

#include <thread>

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/reader/sst_chunk_table.h"
#include "platform/scope_exit.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

constexpr size_t kItemsPerBatch = 2048;

// Below this a thread costs more than it saves.
constexpr u64 kLeastSizeToDecodeAside = 256 * 1024;

// A record of an empty item: its type and size, the flags and the text's count.
constexpr u64 kSmallestItemRecord = 7;

}  // namespace

KSstPartHandler::KSstPartHandler(KXlsbImportContext& context)
    : context_(context), styles_(context.Styles()), records_(&read_) {}

void KSstPartHandler::Read(IStream& stream) {
  std::thread decoding;
  const ScopeExit stop([&] {
    if (!decoding.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    decoding.join();
  });
  if (stream.Size() >= kLeastSizeToDecodeAside) {
    decoding = std::thread([this, &stream] { Decode(stream); });
  } else {
    Decode(stream);
  }

  auto* progress = context_.GetProgressCallback();
  auto& table = context_.SharedStrings();
  Batch batch;
  HRESULT ended = S_OK;
  while (TakeBatch(batch, ended)) {
    if (progress && batch.bytes > 0) progress->Advance(batch.bytes);
    if (batch.announced > 0) table.Reserve(batch.announced);
    for (auto& item : batch.items) {
      context_.ThrowIfCancelled();
      table.Append(std::move(item));
    }
  }
  ThrowIfFailed(ended);
}

bool KSstPartHandler::TakeBatch(Batch& batch, HRESULT& ended) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
  if (ready_.empty()) {
    ended = failure_;
    return false;
  }
  batch = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

// A thread's entry: what fails is handed over with the items before it.
void KSstPartHandler::Decode(IStream& stream) {
  static constexpr auto kHandlers = MakeHandlerMap<KSstPartHandler>({
      {BrtBeginSst, &KSstPartHandler::OnBrtBeginSst},
      {BrtSSTItem, &KSstPartHandler::OnBrtSSTItem},
  });
  const auto result = ResultOf([&] {
    partSize_ = stream.Size();
    records_.Attach(stream);
    if (!records_.PeekType()) return;
    if (!kHandlers.ReadThrough(BrtEndSst, *this, records_)) Throw(kDamagedPart);
  });
  HandOver(Failed(result) ? result : S_FALSE);
}

// The count of distinct items sizes the table once; a count that the part is too small to hold
// is taken only as far as it could.
void KSstPartHandler::OnBrtBeginSst(FieldCursor fields) {
  fields.U32();  // The cells that refer to an item, which a save counts again.
  filling_.announced =
      static_cast<u32>(std::min<u64>(fields.U32(), partSize_ / kSmallestItemRecord));
}

void KSstPartHandler::OnBrtSSTItem(FieldCursor fields) {
  if (filling_.items.empty()) filling_.items.reserve(kItemsPerBatch);
  filling_.items.push_back(ReadRichStr(fields, styles_));
  if (filling_.items.size() == kItemsPerBatch) HandOver(S_OK);
}

/// `ended` is S_OK while more is to come.
void KSstPartHandler::HandOver(HRESULT ended) {
  filling_.bytes = std::exchange(read_.bytes, 0);
  bool stopping = false;
  {
    const std::lock_guard lock(mutex_);
    ready_.push_back(std::exchange(filling_, {}));
    if (ended != S_OK) {
      ended_ = true;
      failure_ = Failed(ended) ? ended : S_OK;
    }
    stopping = stopping_;
  }
  changed_.notify_all();
  // The caller has given up; the thread's entry ends the reading.
  if (stopping && ended == S_OK) Throw(kCancelled);
}

}  // namespace xlsb
