/*
 * Brings every kind of medium that can be read down to a path, which OpenXlsb loads into the book.
 * OpenMedium looks for encryption first and decrypts to a temporary file; a plain stream or
 * storage is copied to one, and a plain path is used as it is. OpenXlsb then wraps the load in a
 * KOpenDataInner and runs it as an announced request with a scheduler and a break IO. The
 * TempFileList of each route is a local that must live until OpenXlsb has returned.
 */
#include "filter/core/open_driver.h"

#include "filter/core/encrypted_container.h"
#include "filter/core/import_context.h"
#include "filter/core/temp_files.h"
#include "filter/core/threaded_request.h"
#include "filter/core/workbook_import.h"
#include "sdk/book_status.h"
#include "sdk/event_notify.h"
#include "sdk/results.h"
#include "sdk/settings.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// The total until the size of the package is known.
constexpr u64 kProvisionalTotal = 0x40000000;

/// A package that is part of another document is read without a display of its own.
enum class Origin { File, Embedded };

// Holds the import context by reference, so the context must outlive the work.
class KOpenDataInner : public KDataInner {
 public:
  KOpenDataInner(WStrView path, KXlsbImportContext& context)
      : medium_(FilterMedium::OfPath(path)), context_(context) {}

 private:
  HRESULT Work() override { return KXlsbReader(medium_, context_).LoadWorkbook(); }

  FilterMedium medium_;
  KXlsbImportContext& context_;
};

HRESULT OpenXlsb(IKFilterEventNotify* notify, WStrView path, IBook& book,
                 Origin origin = Origin::File) {
  book.Get<IBookStatus>().SetFormat(BookFormat::BinaryWorkbook);
  const auto progress = origin == Origin::File ? QueryHostProgress(notify) : nullptr;
  // An unattended run cannot be cancelled and also gets no progress, even for a file of its own.
  const auto mode = IsRunningUnattended() ? RunMode::NoCancel : RunMode::EscapeCancels;
  ThreadLiteLib::KIOScheduler scheduler(
      {.kind = ThreadLiteLib::RequestKind::Open,
       .runMode = mode,
       .fileName = book.FileName(),
       .progress = mode == RunMode::NoCancel ? nullptr : progress});
  scheduler.SetTotalUnits(kProvisionalTotal);
  const auto breakIO = MakeCom<KYqOpenBreakIO>(scheduler, BreakNotifyOf(notify)->GetThreadPool());

  const ScreenDpi dpi{static_cast<u32>(drax::logicalDpiX()), static_cast<u32>(drax::logicalDpiY())};
  // The context gets a bare pointer to the break IO. Declared after it and before the work, it is
  // destroyed between the two.
  KXlsbImportContext context(book, book.FileName(), notify, breakIO.Get(), dpi);
  const auto work = MakeCom<KOpenDataInner>(path, context);
  const auto result = RunAnnouncedRequest(*notify, *breakIO, *work, request_flags::kOpen, mode);
  // A break result that is set overrides whatever the request returned: the sheet pass still runs,
  // and the caller gets kCancelled.
  if (!breakIO->GetResult()) return result;
  context.PostImportSheetPass();
  return kCancelled;
}

HRESULT OpenXlsbFromStorage(IKFilterEventNotify* notify, const IStorage* storage, IBook& book) {
  const auto package = storage ? storage->OpenStream(kPackageStream) : nullptr;
  if (!package) return E_UNEXPECTED;
  if (package->Size() == 0) return E_FAIL;
  TempFileList files;
  return OpenXlsb(notify, files.MakeTempCopy(*package), book, Origin::Embedded);
}

}  // namespace

HRESULT OpenMedium(IKFilterEventNotify* notify, FilterMedium& medium, IBook& book) {
  TempFileList files;
  if (auto container = FindEncryptedContainer(medium)) {
    const auto plain = DecryptPackageToTempFile(*container, notify, files);
    // The container is in memory, which the book is about to need.
    container = nullptr;
    return OpenXlsb(notify, plain, book);
  }
  VARIANT noPassword = WStr();
  if (notify) notify->FireEvent(FilterEvent::NotEncrypted, 0, &noPassword);
  // OpenPlainMedium has no case for a stream and would answer S_FALSE, so streams are handled
  // here, where `files` keeps the copy.
  if (medium.kind != MediumKind::Stream) return OpenPlainMedium(notify, medium, book);
  return medium.stream ? OpenXlsb(notify, files.MakeTempCopy(*medium.stream), book) : E_INVALIDARG;
}

HRESULT OpenPlainMedium(IKFilterEventNotify* notify, const FilterMedium& medium, IBook& book) {
  switch (medium.kind) {
    case MediumKind::Path: return OpenXlsb(notify, medium.path, book);
    case MediumKind::Storage: return OpenXlsbFromStorage(notify, medium.storage.Get(), book);
    default: return S_FALSE;
  }
}

}  // namespace xlsb
