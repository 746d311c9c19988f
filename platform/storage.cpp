/*
 * Keeps a storage as a map from upper-cased names to children, each holding either a stream or a
 * nested storage. CopyStorage works through the interface alone and calls itself for each nested
 * storage.
 */
#include "platform/storage.h"

#include <map>

#include "platform/text.h"

namespace {

class MemoryStorage : public Implements<IStorage> {
 public:
  std::vector<Element> Elements() const override {
    std::vector<Element> elements;
    for (const auto& [key, child] : children_) elements.push_back({child.name, !child.stream});
    return elements;
  }

  ComPtr<IStream> OpenStream(WStrView name) const override {
    // The stream is the one the storage holds, not a copy, so rewinding it moves the position for
    // everyone who has it open.
    auto stream = Find(name).stream;
    if (stream) ThrowIfFailed(stream->Seek(0));
    return stream;
  }

  ComPtr<IStorage> OpenStorage(WStrView name) const override { return Find(name).storage; }

  ComPtr<IStream> CreateStream(WStrView name) override {
    // Replaces the whole child, so a storage of the same name goes too and the new spelling is
    // kept.
    return (children_[ToUpper(name)] = {.name = WStr(name), .stream = CreateMemoryStream()}).stream;
  }

  ComPtr<IStorage> CreateStorage(WStrView name) override {
    return (children_[ToUpper(name)] = {.name = WStr(name), .storage = StgCreateDocfile()}).storage;
  }

  void DestroyElement(WStrView name) override { children_.erase(ToUpper(name)); }
  GUID Class() const override { return class_; }
  void SetClass(const GUID& classId) override { class_ = classId; }
  HRESULT Commit() override { return S_OK; }

 private:
  struct Child {
    WStr name;
    ComPtr<IStream> stream;
    ComPtr<IStorage> storage;
  };

  // An empty child for a missing name makes both Open methods give null; so does a child of the
  // other kind.
  Child Find(WStrView name) const {
    const auto found = children_.find(ToUpper(name));
    return found == children_.end() ? Child{} : found->second;
  }

  GUID class_;
  std::map<WStr, Child> children_;
};

}  // namespace

ComPtr<IStorage> StgCreateDocfile() { return MakeCom<MemoryStorage>(); }

// Elements of the target with other names stay.
void CopyStorage(const IStorage& source, IStorage& target) {
  target.SetClass(source.Class());
  for (const auto& [name, isStorage] : source.Elements()) {
    if (isStorage) {
      CopyStorage(*source.OpenStorage(name), *target.CreateStorage(name));
    } else {
      CopyStream(*source.OpenStream(name), *target.CreateStream(name));
    }
  }
}
