#include "host/crypto/data_spaces.h"

#include "host/crypto/primitives.h"
#include "sdk/crypto.h"

namespace host {
namespace {

constexpr WStrView kDataSpace = u"StrongEncryptionDataSpace";
constexpr WStrView kTransform = u"StrongEncryptionTransform";
constexpr WStrView kTransformId = u"{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}";

constexpr u32 kListHeaderSize = 8;
constexpr u32 kStreamComponent = 0;
constexpr u32 kTransformType = 1;
constexpr u32 kVersion = 1;
constexpr u32 kReserved = 4;

class Fields {
 public:
  Fields& U32(u32 value) { return Raw(BytesOfValue(value)); }

  /// With its size in bytes before it, and padded to four bytes.
  Fields& Text(WStrView text) {
    U32(AsBytes(text).size()).Raw(AsBytes(text));
    bytes_.resize(bytes_.size() + bytes_.size() % sizeof(u32));
    return *this;
  }

  /// `fields` after a size that counts itself too.
  Fields& Sized(const Fields& fields) {
    return U32(sizeof(u32) + fields.bytes_.size()).Raw(fields.bytes_);
  }

  Fields& ListOfOne() { return U32(kListHeaderSize).U32(1); }

  /// Those that can read, update and write it.
  Fields& Versions() { return U32(kVersion).U32(kVersion).U32(kVersion); }

  void WriteTo(IStorage& storage, WStrView name) const {
    WriteAll(*storage.CreateStream(name), bytes_);
  }

 private:
  Fields& Raw(ByteView bytes) {
    std::copy(bytes.begin(), bytes.end(), std::back_inserter(bytes_));
    return *this;
  }

  Bytes bytes_;
};

}  // namespace

void WriteDataSpaces(IStorage& container) {
  const auto root = container.CreateStorage(kDataSpacesName);
  Fields().Text(u"Microsoft.Container.DataSpaces").Versions().WriteTo(*root, u"Version");
  Fields()
      .ListOfOne()
      .Sized(Fields().U32(1).U32(kStreamComponent).Text(kEncryptedPackageName).Text(kDataSpace))
      .WriteTo(*root, u"DataSpaceMap");
  Fields().ListOfOne().Text(kTransform).WriteTo(*root->CreateStorage(u"DataSpaceInfo"), kDataSpace);

  // The cipher's name, block size and mode stay blank: the encryption information has them.
  Fields()
      .Sized(Fields().U32(kTransformType).Text(kTransformId))
      .Text(u"Microsoft.Container.EncryptionTransform")
      .Versions()
      .Text({})
      .U32(0)
      .U32(0)
      .U32(kReserved)
      .WriteTo(*root->CreateStorage(u"TransformInfo")->CreateStorage(kTransform), u"\u0006Primary");
}

}  // namespace host
