/*
 * Writes a book as a plain package and, when the sink has encryption information, encrypts that
 * into the real target. SaveToMedium begins and ends the save context, makes an encrypted original
 * readable and chooses the route for a path, a stream or a storage. A PlainTarget tells
 * KSaveDataInner where to write, and that work runs either directly or as an announced request.
 * Plain copies on disk belong to TempFileList locals, which must last until the copy has been
 * read.
 */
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

/// Where the writer puts the plain package: at a path, or into a stream. The plain form of a
/// file's save is written into a stream that stands for the file.
struct PlainTarget {
  static PlainTarget Of(const FilterMedium& medium, FilterSaveContext& context) {
    // A stream takes precedence over a path, and its target carries no replaced file.
    if (medium.stream) return {{.documentName = context.DocumentName()}, medium.stream};
    return {{medium.path, context.DocumentName(), context.ReplacedFilePath()}, nullptr};
  }

  static PlainTarget StandingFor(IStream& file, FilterSaveContext& context) {
    // The path stays empty because the output goes to `file`, while the source still names the
    // file being replaced.
    return {{.documentName = context.DocumentName(), .source = context.ReplacedFilePath()}, &file};
  }

  SavePaths paths;
  // Owning the stream matters: callers pass a temporary from OpenFileStream, which is gone after
  // their statement. When this is null, the writer for paths is used.
  ComPtr<IStream> stream;
};

class KSaveDataInner : public KDataInner {
 public:
  KSaveDataInner(FilterSaveContext& context, PlainTarget target, IBreakIO* breakIO)
      : book_(context.Book()), target_(std::move(target)), breakIO_(breakIO) {}

 private:
  HRESULT Work() override {
    return target_.stream
               ? KXlsbStreamWriter(target_.paths, book_, breakIO_, *target_.stream).Save()
               : KXlsbWriter(target_.paths, book_, breakIO_).Save();
  }

  IBook& book_;
  PlainTarget target_;
  // Not owned, and null for a synchronous save.
  IBreakIO* breakIO_;
};

HRESULT SaveOnWorker(IKFilterEventNotify* notify, PlainTarget target, FilterSaveContext& context,
                     const IBackgroundJob& job) {
  const bool background = context.IsBackgroundSave();
  const auto mode = context.GetRunMode();
  ThreadLiteLib::KIOScheduler scheduler(
      {.kind = background ? RequestKind::BackgroundSave : RequestKind::ForegroundSave,
       .runMode = mode,
       .fileName = context.Book().FileName(),
       .progress = context.Progress(),
       .extraProgress = context.HasExtraProgress()});
  const auto units = context.WorkUnits();
  // A background job that is running may change the number of units, so it is asked before the
  // total is set.
  scheduler.SetTotalUnits(job.IsRunning() ? job.AdjustWorkUnits(units) : units);
  const auto breakIO = MakeCom<KYqSaveBreakIO>(scheduler, BreakNotifyOf(notify)->GetThreadPool());

  const auto work = MakeCom<KSaveDataInner>(context, std::move(target), breakIO.Get());
  const auto kindFlag =
      background ? request_flags::kBackgroundSave : request_flags::kForegroundSave;
  const auto result = RunAnnouncedRequest(*notify, *breakIO, *work, kindFlag, mode);
  // Only a cancelled foreground save is announced to the sink. The result is returned unchanged in
  // either case.
  if (breakIO->GetResult() && !background) notify->FireEvent(FilterEvent::SaveCancelled);
  return result;
}

void SaveXlsb(IKFilterEventNotify* notify, PlainTarget target, FilterSaveContext& context) {
  auto& job = context.Book().Get<IBackgroundJob>();
  // The job has to know who drives it before the work starts: the worker, unless the save is
  // synchronous.
  if (job.IsRunning()) job.SetDrivenByWorker(!context.IsSynchronous());
  // A synchronous save runs the work right here, without scheduler, progress or break IO.
  // RunObjectStep accepts such a null break IO and runs its step in place.
  ThrowIfFailed(context.IsSynchronous()
                    ? MakeCom<KSaveDataInner>(context, std::move(target), nullptr)->Run()
                    : SaveOnWorker(notify, std::move(target), context, job));
}

void SaveXlsb(IKFilterEventNotify* notify, const FilterMedium& target, FilterSaveContext& context) {
  SaveXlsb(notify, PlainTarget::Of(target, context), context);
}

/// Returns the path of a new file of `files` that holds the plain package.
WStr SavePlainCopy(IKFilterEventNotify* notify, FilterSaveContext& context, TempFileList& files) {
  auto plain = files.MakeTempFile();
  // The stream is a temporary that this function lets go of at the end of the statement, before a
  // caller opens the same path for reading.
  SaveXlsb(notify, PlainTarget::StandingFor(*OpenFileStream(plain, FileMode::Update), context),
           context);
  return plain;
}

void SaveXlsbToPath(IKFilterEventNotify* notify, WStrView path, FilterSaveContext& context) {
  // Without encryption the writer gets the real path. Otherwise it writes to a temporary file, and
  // only the encrypted form is written to `path`.
  if (!ExistEncryptionInfo(notify)) return SaveXlsb(notify, FilterMedium::OfPath(path), context);
  TempFileList files;
  const auto plain = SavePlainCopy(notify, context, files);
  EncryptPackageToFile(*OpenFileStream(plain, FileMode::Read), notify, path);
}

void SaveXlsbToStream(IKFilterEventNotify* notify, IStream& target, FilterSaveContext& context) {
  // Tested ahead of the encryption information, so it also refuses a plain save into a stream.
  if (!KSecurityEventHelper::IsProcessSecurityDocument()) Throw(E_FAIL);
  if (!ExistEncryptionInfo(notify)) {
    return SaveXlsb(notify, FilterMedium::OfStream(target), context);
  }
  // The plain package is held in memory here, unlike on the path and storage routes, which use a
  // temporary file.
  const auto plain = CreateMemoryStream();
  SaveXlsb(notify, FilterMedium::OfStream(*plain), context);
  ThrowIfFailed(EncryptStreamOOXML(*plain, notify, target, /*increasedSafety=*/true));
}

/// A storage that holds `package` the way the sink wants it: encrypted or plain.
ComPtr<IStorage> WrapPackage(IKFilterEventNotify* notify, IStream& package) {
  // An empty package fails here, before SaveXlsbToStorage has changed anything in the target.
  if (package.Size() == 0) Throw(E_UNEXPECTED);
  if (ExistEncryptionInfo(notify)) return EncryptPackage(package, notify);
  auto storage = StgCreateDocfile();
  CopyStream(package, *storage->CreateStream(kPackageStream));
  return storage;
}

void SaveXlsbToStorage(IKFilterEventNotify* notify, IStorage& target, FilterSaveContext& context) {
  TempFileList files;
  WStr plain;
  // With extra progress the save takes the common route through SaveXlsb. Otherwise the stream
  // writer is called directly, with no break IO and without informing the background job.
  if (context.HasExtraProgress()) {
    plain = SavePlainCopy(notify, context, files);
  } else {
    plain = files.MakeTempFile();
    // `copy` keeps the stream alive after this statement and releases it at the end of the block,
    // before the file is opened for reading below.
    const auto copy = PlainTarget::StandingFor(*OpenFileStream(plain, FileMode::Update), context);
    ThrowIfFailed(KXlsbStreamWriter(copy.paths, context.Book(), nullptr, *copy.stream,
                                    /*intoStorage=*/true)
                      .Save());
  }
  // The new content is complete in a storage of its own before the old package is removed, so a
  // failed write or encryption leaves the target as it was.
  const auto staged = WrapPackage(notify, *OpenFileStream(plain, FileMode::Read));
  staged->SetClass(target.Class());

  // The old package goes in either form, lest it be read in place of the new one or leak its text.
  target.DestroyElement(kPackageStream);
  RemoveEncryptedPackage(target);
  CopyStorage(*staged, target);
  // Comes last, so that the removal and the new content are committed together.
  ThrowIfFailed(target.Commit());
}

/// Lets the writer read the file being replaced also when that is encrypted.
void PrepareOriginalForSave(FilterSaveContext& context, IKFilterEventNotify* notify,
                            TempFileList& files) {
  auto original = FilterMedium::OfPath(context.ReplacedFilePath());
  if (original.path.empty()) return;
  // The book is whole without that file, so one that is lost or damaged must not stop its save;
  // a copy that cannot be written must, as would any other write.
  ComPtr<IStream> plain;
  const auto read = ResultOf([&] {
    const auto container = FindEncryptedContainer(original);
    // For an original that is not encrypted `plain` stays null, and the context keeps reading the
    // file itself.
    if (!container) return;
    plain = CreateMemoryStream();
    DecryptPackageToStream(*container, notify, *plain);
  });
  // Both tests are needed: a decryption that fails halfway leaves `plain` set but incomplete.
  if (Failed(read) || !plain) return;
  // Decrypting has moved the position, and the copy must begin at the first byte.
  ThrowIfFailed(plain->Seek(0));
  // `files` belongs to SaveToMedium, so the copy stays available while the package is written.
  context.SetReadableCopy(files.MakeTempCopy(*plain));
}

}  // namespace

void SaveToMedium(IKFilterEventNotify* notify, const FilterMedium& medium,
                  FilterSaveContext& context) {
  // Set up before Begin, so End also runs when Begin fails.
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
    // A stream or storage medium whose pointer is null ends here too.
    Throw(E_FAIL);
  }
}

}  // namespace xlsb
