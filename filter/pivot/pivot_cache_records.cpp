#include "filter/pivot/pivot_cache_records.h"

#include "filter/core/biff12/block_frames.h"
#include "filter/core/biff12/kept_block_shape.h"
#include "filter/core/progress_callback.h"
#include "filter/core/threaded_request.h"
#include "filter/pivot/pivot_records_reader.h"
#include "sdk/filter_medium.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

class KReadRecordInner : public KDataInner {
 public:
  KReadRecordInner(IStream& stream, IPivotCacheRecordSink& sink, IBreakIO& breakIO)
      : stream_(stream), sink_(sink), progress_(breakIO) {}

 private:
  HRESULT Work() override {
    KPivotCacheRecordsReader(sink_, &progress_).Read(stream_);
    return S_OK;
  }

  IStream& stream_;
  IPivotCacheRecordSink& sink_;
  KProgressCallback progress_;
};

void LoadWithProgress(IStream& stream, IPivotCacheRecordSink& sink, IKFilterEventNotify* notify) {
  using namespace ThreadLiteLib;
  KIOScheduler scheduler({.kind = RequestKind::ReadRecords,
                          .runMode = RunMode::NoCancel,
                          .progress = QueryHostProgress(notify)});
  scheduler.SetTotalUnits(stream.Size());
  // A pool of its own, because the host may ask for rows while another request has the host's.
  ThreadPoolManager pool;
  const auto breakIO = MakeCom<KBreakIO>(scheduler, pool);
  const auto work = MakeCom<KReadRecordInner>(stream, sink, *breakIO);
  scheduler.RunOnIOThread(pool, *work);
  ThrowIfFailed(work->GetResult());
}

/// Whether the part can be given back as it is: a begin record that counts its rows, the rows,
/// and the end record last, each record of a fixed size with that size and each block inside
/// closed where it opens. A reader that finds the
/// rows may still find them in a part that is not so, and the host would save it as it is. The
/// host cannot tell a part that is cut short either, so that fails.
bool IsLaidOut(IStream& stream) {
  KXlsbRecordReader records;
  records.Attach(stream);
  if (!records.Next()) Throw(kDamagedPart);
  bool laidOut = records.Type() == BrtBeginPivotCacheRecords;
  const auto stated = records.Fields().U32();
  size_t rows = 0;
  KBlockShape shape(kBlockFrames);
  shape.Follow(records.Type(), records.Data().size());
  do {
    if (!records.Next()) Throw(kDamagedPart);
    const auto type = records.Type();
    shape.Follow(type, records.Data().size());
    rows += type == BrtPCRRecord || type == BrtPCRRecordDt;
  } while (records.Type() != BrtEndPivotCacheRecords);
  laidOut &= shape.IsWellFormed() && rows == stated && !records.PeekType();
  ThrowIfFailed(stream.Seek(0));
  return laidOut;
}

}  // namespace

HRESULT KXlsbPivotCacheRecords::Init(const FilterMedium& file, WStrView relationshipId,
                                     IKFilterEventNotify* notify) {
  const auto result = ResultOf([&] {
    document_.reset();
    relationshipId_ = relationshipId;
    notify_ = notify;
    if (file.kind == MediumKind::Stream && file.stream) {
      file_.OpenStream(*file.stream, notify);
    } else {
      file_.OpenFile(file.path, file.storage.Get(), notify);
    }
  });
  return Failed(result) ? E_FAIL : S_OK;
}

HRESULT KXlsbPivotCacheRecords::SelectCache(WStrView relationshipId) {
  return ResultOf([&] { relationshipId_ = relationshipId; });
}

HRESULT KXlsbPivotCacheRecords::GetRecordsStream(ComPtr<IStream>& stream) {
  return ResultOf([&]() -> HRESULT {
    auto copy = CreateMemoryStream(ReadAll(*OpenRecordsPart().GetStream()));
    if (!IsLaidOut(*copy)) return S_FALSE;
    stream = std::move(copy);
    return S_OK;
  });
}

HRESULT KXlsbPivotCacheRecords::Load(IPivotCacheRecordSink& sink, bool withProgress) {
  return ResultOf([&] {
    const auto stream = OpenRecordsPart().GetStream();
    if (withProgress) {
      LoadWithProgress(*stream, sink, notify_.Get());
    } else {
      KPivotCacheRecordsReader(sink, nullptr).Read(*stream);
    }
  });
}

OpenXmlPart& KXlsbPivotCacheRecords::OpenRecordsPart() {
  // An open reads the whole directory of the package; one for each cache would be quadratic.
  if (!document_) document_ = file_.OpenDocument();
  const auto* workbook = document_ ? document_->GetWorkbookPart() : nullptr;
  const auto* definition = workbook ? workbook->GetPivotCacheDefPart(relationshipId_) : nullptr;
  auto* records = definition ? definition->FindPart(PartKind::PivotCacheRecords) : nullptr;
  if (!records) Throw(E_FAIL);
  return *records;
}

}  // namespace xlsb
