#include "filter/core/save_request.h"

#include "filter/core/encrypted_container.h"
#include "filter/core/temp_files.h"
#include "filter/core/threaded_request.h"
#include "filter/writer/xlsb_writer.h"
#include "platform/file.h"
#include "platform/scope_exit.h"
#include "sdk/background_job.h"
#include "sdk/crypto.h"
#include "sdk/event_notify.h"
#include "sdk/save_context.h"
#include "sdk/settings.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using ThreadLiteLib::RequestKind;

/// Writes the plain package to a stream, or else to the target path.
class KSaveDataInner : public KDataInner {
 public:
  KSaveDataInner(FilterSaveContext& context, const FilterMedium& target, IBreakIO* breakIO)
      : book_(context.Book()),
        paths_{target.path, context.DocumentName(), context.ReplacedFilePath()},
        stream_(target.stream),
        breakIO_(breakIO) {}

 private:
  HRESULT Work() override {
    return stream_ ? KXlsbStreamWriter(paths_.documentName, book_, breakIO_, *stream_).Save()
                   : KXlsbWriter(paths_, book_, breakIO_).Save();
  }

  IBook& book_;
  SavePaths paths_;
  ComPtr<IStream> stream_;
  IBreakIO* breakIO_;
};

HRESULT SaveOnWorker(IKFilterEventNotify* notify, const FilterMedium& target,
                     FilterSaveContext& context, const IBackgroundJob& job) {
  const bool background = context.IsBackgroundSave();
  const auto mode = context.GetRunMode();
  ThreadLiteLib::KIOScheduler scheduler(
      {.kind = background ? RequestKind::BackgroundSave : RequestKind::ForegroundSave,
       .runMode = mode,
       .fileName = context.Book().FileName(),
       .progress = context.Progress(),
       .extraProgress = context.HasExtraProgress()});
  const auto units = context.WorkUnits();
  scheduler.SetTotalUnits(job.IsRunning() ? job.AdjustWorkUnits(units) : units);
  const auto breakIO = MakeCom<KYqSaveBreakIO>(scheduler, BreakNotifyOf(notify)->GetThreadPool());

  const auto work = MakeCom<KSaveDataInner>(context, target, breakIO.Get());
  const auto kindFlag =
      background ? request_flags::kBackgroundSave : request_flags::kForegroundSave;
  const auto result = RunAnnouncedRequest(*notify, *breakIO, *work, kindFlag, mode);
  if (breakIO->GetResult() && !background) notify->FireEvent(FilterEvent::SaveCancelled);
  return result;
}

void SaveXlsb(IKFilterEventNotify* notify, const FilterMedium& target, FilterSaveContext& context) {
  auto& job = context.Book().Get<IBackgroundJob>();
  if (job.IsRunning()) job.SetDrivenByWorker(!context.IsSynchronous());
  ThrowIfFailed(context.IsSynchronous() ? MakeCom<KSaveDataInner>(context, target, nullptr)->Run()
                                        : SaveOnWorker(notify, target, context, job));
}

void SaveXlsbToPath(IKFilterEventNotify* notify, WStrView path, FilterSaveContext& context) {
  if (!ExistEncryptionInfo(notify)) return SaveXlsb(notify, FilterMedium::OfPath(path), context);
  TempFileList files;
  const auto plain = files.MakeTempFile();
  SaveXlsb(notify, FilterMedium::OfPath(plain), context);
  EncryptPackageToFile(*OpenFileStream(plain, FileMode::Read), notify, path);
}

void SaveXlsbToStream(IKFilterEventNotify* notify, IStream& target, FilterSaveContext& context) {
  if (!KSecurityEventHelper::IsProcessSecurityDocument()) Throw(E_FAIL);
  if (!ExistEncryptionInfo(notify)) {
    return SaveXlsb(notify, FilterMedium::OfStream(target), context);
  }
  const auto plain = CreateMemoryStream();
  SaveXlsb(notify, FilterMedium::OfStream(*plain), context);
  ThrowIfFailed(EncryptStreamOOXML(*plain, notify, target, /*increasedSafety=*/true));
}

/// A storage that holds `package` the way the sink wants it: encrypted or plain.
ComPtr<IStorage> WrapPackage(IKFilterEventNotify* notify, IStream& package) {
  if (package.Size() == 0) Throw(E_UNEXPECTED);
  if (ExistEncryptionInfo(notify)) return EncryptPackage(package, notify);
  auto storage = StgCreateDocfile();
  CopyStream(package, *storage->CreateStream(kPackageStream));
  return storage;
}

void SaveXlsbToStorage(IKFilterEventNotify* notify, IStorage& target, FilterSaveContext& context) {
  TempFileList files;
  const auto plain = files.MakeTempFile();
  if (context.HasExtraProgress()) {
    SaveXlsb(notify, FilterMedium::OfPath(plain), context);
  } else {
    const SavePaths paths{plain, plain, context.ReplacedFilePath()};
    ThrowIfFailed(KXlsbWriter(paths, context.Book(), nullptr, /*intoStorage=*/true).Save());
  }
  const auto staged = WrapPackage(notify, *OpenFileStream(plain, FileMode::Read));
  staged->SetClass(target.Class());

  // The old package goes in either form, lest it be read in place of the new one or leak its text.
  target.DestroyElement(kPackageStream);
  RemoveEncryptedPackage(target);
  CopyStorage(*staged, target);
  ThrowIfFailed(target.Commit());
}

/// Lets the writer read the file being replaced also when that is encrypted.
void PrepareOriginalForSave(FilterSaveContext& context, IKFilterEventNotify* notify,
                            TempFileList& files) {
  auto original = FilterMedium::OfPath(context.ReplacedFilePath());
  if (original.path.empty()) return;
  WStr copy;
  // The book is whole without that file, so one that is lost or damaged must not stop its save.
  const auto result = ResultOf([&] {
    const auto container = FindEncryptedContainer(original);
    if (container) copy = DecryptPackageToTempFile(*container, notify, files);
  });
  if (Succeeded(result) && !copy.empty()) context.SetReadableCopy(copy);
}

}  // namespace

void SaveToMedium(IKFilterEventNotify* notify, const FilterMedium& medium,
                  FilterSaveContext& context) {
  const ScopeExit end([&] { context.End(); });
  ThrowIfFailed(context.Begin(notify, medium));
  TempFileList files;
  PrepareOriginalForSave(context, notify, files);
  if (medium.kind == MediumKind::Path) {
    SaveXlsbToPath(notify, medium.path, context);
  } else if (medium.kind == MediumKind::Stream && medium.stream) {
    SaveXlsbToStream(notify, *medium.stream, context);
  } else if (medium.kind == MediumKind::Storage && medium.storage) {
    SaveXlsbToStorage(notify, *medium.storage, context);
  } else {
    Throw(E_FAIL);
  }
}

}  // namespace xlsb
