#include "filter/core/class_factory.h"

namespace xlsb {
namespace {

struct OfferedClass {
  GUID id;
  ComPtr<IUnknown> (*create)();
};

template <class T>
ComPtr<IUnknown> Create() {
  return MakeCom<T>();
}

constexpr std::initializer_list<OfferedClass> kClasses = {};

}  // namespace

ComPtr<IUnknown> CreateObject(const GUID& classId) {
  for (const auto& offered : kClasses) {
    if (offered.id == classId) return offered.create();
  }
  return nullptr;
}

}  // namespace xlsb
