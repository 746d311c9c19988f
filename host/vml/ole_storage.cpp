/*
 * Builds the storage that holds an embedded file. Bytes that already form a storage are opened as
 * they are, and other files are wrapped in a packager's stream; a zip gives null, which callers
 * must expect. CreateOleStorageFromPackage instead puts a document's bytes unwrapped into one
 * stream.
 */
#include "sdk/ole_storage.h"

#include "platform/text.h"

namespace {

constexpr std::string_view kZipSignature = "PK\3\4";
constexpr GUID kPackagerClass = "0003000C-0000-0000-C000-000000000046"_guid;

// The words that open a packager's stream, and that announce a file held within it.
constexpr u16 kPackagerSignature = 2;
constexpr u32 kEmbeddedFileMark = 0x00030000;

template <class Number>
void AppendNumber(std::string& out, Number value) {
  // The width of the type is the width in the stream, so the types of the constants are part of
  // the format.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendBlock(std::string& out, std::string_view block) {
  AppendNumber(out, static_cast<u32>(block.size()));
  out += block;
}

/// The label, the source path and the temporary path are all the file's name.
std::string PackagerStream(ByteView file, WStrView fileName) {
  const auto name = ToUtf8(fileName) + '\0';
  // For "a.txt" with 3 bytes the name takes 6 with its null, so the content is 2 + 6 + 6 + 4 + (4
  // + 6) + (4 + 3) = 35 bytes, and the stream 39.
  std::string content;
  AppendNumber(content, kPackagerSignature);
  content.append(name).append(name);
  AppendNumber(content, kEmbeddedFileMark);
  AppendBlock(content, name);
  AppendBlock(content, AsChars(file));

  std::string stream;
  AppendBlock(stream, content);
  return stream;
}

}  // namespace

bool IsSupportedOleFileType(const EmbeddedFileType& type) {
  return !type.contentType.empty() && !type.relationshipType.empty();
}

ComPtr<IStorage> CreateOleStorage(ByteView file, WStrView fileName) {
  if (AsChars(file).starts_with(kZipSignature)) return nullptr;
  if (auto storage = StgOpenStorageOnStream(*CreateMemoryStream({file.begin(), file.end()}))) {
    return storage;
  }
  auto storage = StgCreateDocfile();
  storage->SetClass(kPackagerClass);
  WriteAll(*storage->CreateStream(u"\1Ole10Native"), AsBytes(PackagerStream(file, fileName)));
  return storage;
}

ComPtr<IStorage> CreateOleStorageFromPackage(ByteView document) {
  auto storage = StgCreateDocfile();
  WriteAll(*storage->CreateStream(u"Package"), document);
  return storage;
}
