#include "filter/pivot/pivot_cache_records.h"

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

/// The host cannot tell a part that is cut short, and would hand it back to be saved.
void ThrowUnlessWhole(IStream& stream) {
  KXlsbRecordReader records;
  records.Attach(stream);
  do {
    if (!records.Next()) Throw(kDamagedPart);
  } while (records.Type() != BrtEndPivotCacheRecords);
  ThrowIfFailed(stream.Seek(0));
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
  return ResultOf([&] {
    auto copy = CreateMemoryStream(ReadAll(*OpenRecordsPart().GetStream()));
    ThrowUnlessWhole(*copy);
    stream = std::move(copy);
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
