/*
 * Turns a file, a storage or a stream into one plain package, held either as a path or as a stream
 * in memory. Both open methods close the previous source first, so at most one of path_ and
 * memory_ is set, and OpenDocument reads the one that is. Encrypted sources go through Decrypt,
 * where the sink's answer chooses between memory and a temporary file.
 */
#include "filter/core/read_file_hlp.h"

#include "filter/core/encrypted_container.h"
#include "sdk/event_notify.h"
#include "sdk/package.h"

namespace xlsx_tools {
namespace {

// A failed event, an answer that is no bool and a plain false all lead to the temporary file.
bool WantsDecryptionInMemory(IKFilterEventNotify& notify) {
  VARIANT answer;
  if (Failed(notify.FireEvent(FilterEvent::DecryptInMemory, 0, &answer))) return false;
  const auto* inMemory = std::get_if<bool>(&answer);
  return inMemory && *inMemory;
}

ComPtr<IStream> CopyOf(IStream& source) {
  // Reading moves the position of the caller's stream, so it is noted first and put back
  // afterwards.
  const auto position = source.Position();
  auto copy = CreateMemoryStream(ReadAll(source));
  ThrowIfFailed(source.Seek(position));
  return copy;
}

/// Runs `action`; when it fails, the files that it has made do not wait for the next Close.
template <class Action>
void CloseOnFailure(ReadFileHlp& opener, Action action) {
  // The exception is held as a result so that Close can run before it is thrown again.
  const auto result = ResultOf(action);
  if (Failed(result)) opener.Close();
  ThrowIfFailed(result);
}

}  // namespace

void ReadFileHlp::OpenFile(WStrView path, IStorage* storage, IKFilterEventNotify* notify) {
  auto medium = storage ? FilterMedium::OfStorage(*storage) : FilterMedium::OfPath(path);
  Close();
  CloseOnFailure(*this, [&] {
    if (const auto container = xlsb::FindEncryptedContainer(medium)) {
      Decrypt(*container, notify);
    } else {
      path_ = ExtractPackage(path, storage);
    }
  });
}

void ReadFileHlp::OpenStream(IStream& source, IKFilterEventNotify* notify) {
  Close();
  CloseOnFailure(*this, [&] {
    auto medium = FilterMedium::OfStream(*CopyOf(source));
    if (const auto container = xlsb::FindEncryptedContainer(medium)) {
      Decrypt(*container, notify);
    } else {
      memory_ = medium.stream;
    }
  });
}

std::unique_ptr<SpreadsheetDocument> ReadFileHlp::OpenDocument() const {
  if (memory_) return SpreadsheetDocument::Open(*memory_);
  return path_.empty() ? nullptr : SpreadsheetDocument::Open(path_);
}

void ReadFileHlp::Close() {
  memory_ = nullptr;
  path_.clear();
  // Only files made here are in the list; a caller's own file in path_ is merely forgotten.
  files_.Clear();
}

void ReadFileHlp::Decrypt(IStorage& container, IKFilterEventNotify* notify) {
  if (!notify) Throw(E_FAIL);
  if (WantsDecryptionInMemory(*notify)) {
    memory_ = CreateMemoryStream();
    xlsb::DecryptPackageToStream(container, notify, *memory_);
  } else {
    path_ = xlsb::DecryptPackageToTempFile(container, notify, files_);
  }
}

WStr ReadFileHlp::ExtractPackage(WStrView path, const IStorage* storage) {
  // A storage without a package stream falls back to `path`, as if there were no storage.
  const auto package = storage ? storage->OpenStream(xlsb::kPackageStream) : nullptr;
  return package ? files_.MakeTempCopy(*package) : WStr(path);
}

}  // namespace xlsx_tools
