/*
 * Serves each request by opening its file as a PreparedSource, which decrypts where necessary, and
 * handing the plain package to a RevisionReader. RewriteUsernames also puts a changed package back
 * in the medium, encrypted again if it was so before. The sink from SetSink takes part in
 * decrypting and encrypting. Exceptions end at ResultOf, so callers of the requests see an
 * HRESULT.
 */
#include "filter/core/revision_requests.h"

#include "filter/core/encrypted_container.h"
#include "filter/core/import_context.h"
#include "filter/core/temp_files.h"
#include "filter/revision/revision_reader.h"
#include "platform/file.h"
#include "sdk/filter_medium.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// The plain package of a medium, for the length of a request.
class PreparedSource {
 public:
  /// Throws E_FAIL when the medium cannot be opened or decrypted.
  PreparedSource(const FilterMedium& medium, IKFilterEventNotify* notify)
      : medium_(medium), notify_(notify) {
    // Different causes are folded into E_FAIL, including a null package that came without an
    // exception. The members below are already initialized when this body runs, so the lambda may
    // fill them.
    if (Failed(ResultOf([this] { PrepareSourceMedium(); })) || !package_) Throw(E_FAIL);
  }

  IStream& Package() const { return *package_; }

  /// Puts `package` in the medium, in the form in which the old one was there.
  void Replace(IStream& package) {
    // A plain medium of any other kind has no package, so the constructor has already thrown for
    // it.
    switch (medium_.kind) {
      case MediumKind::Path: return ReplaceFile(package);
      case MediumKind::Storage: return ReplaceInStorage(package, *medium_.storage);
      default: return ReplaceInStream(package, *medium_.stream);
    }
  }

 private:
  void PrepareSourceMedium() {
    if (const auto container = FindEncryptedContainer(medium_)) {
      // Replace consults this later to choose the form in which the new package is written.
      decrypted_ = true;
      package_ =
          OpenFileStream(DecryptPackageToTempFile(*container, notify_, files_), FileMode::Read);
      return;
    }
    VARIANT noPassword = WStr();
    if (notify_) notify_->FireEvent(FilterEvent::NotEncrypted, 0, &noPassword);
    package_ = OpenPlainPackage();
  }

  ComPtr<IStream> OpenPlainPackage() const {
    switch (medium_.kind) {
      case MediumKind::Path: return OpenFileStream(medium_.path, FileMode::Read);
      case MediumKind::Storage:
        return medium_.storage ? medium_.storage->OpenStream(kPackageStream) : nullptr;
      case MediumKind::Stream: return medium_.stream;
      default: return nullptr;
    }
  }

  void ReplaceFile(IStream& package) const {
    if (decrypted_) return EncryptPackageToFile(package, notify_, medium_.path);
    StagedFile file(medium_.path);
    CopyStream(package, file.Stream());
    // Reached only when the whole package has been copied; a failed copy throws before it.
    file.Replace();
  }

  void ReplaceInStorage(IStream& package, IStorage& storage) const {
    if (decrypted_) {
      // Encrypting comes before removing, so a failure here leaves the old package in the storage.
      const auto container = EncryptPackage(package, notify_);
      RemoveEncryptedPackage(storage);
      CopyStorage(*container, storage);
    } else {
      // package_ is the stream opened from this storage, so its content is replaced in place.
      Overwrite(*package_, package);
    }
    ThrowIfFailed(storage.Commit());
  }

  void ReplaceInStream(IStream& package, IStream& stream) const {
    // A package decrypted from a stream is not written back; this throws before the stream is
    // touched.
    if (decrypted_) Throw(E_FAIL);
    Overwrite(stream, package);
  }

  static void Overwrite(IStream& target, IStream& content) {
    ThrowIfFailed(target.Seek(0));
    // Cuts off what is left of a longer old package: when 3000 bytes replace 5000, the size
    // becomes 3000 and the last 2000 old bytes go.
    ThrowIfFailed(target.SetSize(CopyStream(content, target)));
    ThrowIfFailed(target.Commit());
  }

  FilterMedium medium_;
  IKFilterEventNotify* notify_;
  TempFileList files_;
  bool decrypted_ = false;
  // Declared after files_, so it is released before the list of temporary files that it may be
  // reading from.
  ComPtr<IStream> package_;
};

}  // namespace

HRESULT KYQTabio::SetSink(IKFilterEventNotify* sink) {
  // A null sink is refused, and the one set earlier stays.
  if (!sink) return E_FAIL;
  sink_ = sink;
  return S_OK;
}

HRESULT KYQTabio::ReadRevisionHeaders(const FilterMedium& file, IHeaderSink& sink) {
  return ResultOf([&] {
    const PreparedSource source(file, sink_.Get());
    RevisionReader(source.Package()).LoadHeadersAndUsers(sink);
  });
}

HRESULT KYQTabio::ReadUsernames(const FilterMedium& file, IUserSink& sink) {
  return ResultOf([&] {
    const PreparedSource source(file, sink_.Get());
    RevisionReader(source.Package()).LoadUsernames(sink);
  });
}

HRESULT KYQTabio::RewriteUsernames(const FilterMedium& file, std::span<const SharedUser> users) {
  return ResultOf([&] {
    PreparedSource source(file, sink_.Get());
    // The changed package is built completely before Replace starts to overwrite the source it was
    // read from.
    const auto package = RevisionReader(source.Package()).CopyWithUsers(users);
    source.Replace(*package);
  });
}

HRESULT KYQTabio::ReadRevisionsWithComments(const FilterMedium& file, IBook& book,
                                            ImportMode mode) {
  return ResultOf([&] {
    const PreparedSource source(file, sink_.Get());
    KXlsbImportContext context(book, book.FileName(), sink_.Get());
    RevisionReader(source.Package()).LoadRevisions(context, mode);
  });
}

}  // namespace xlsb
