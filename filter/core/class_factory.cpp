/*
 * Creates the module's COM classes by id: a table pairs each id with a creating function, and the
 * first match is called.
 */
#include "filter/core/class_factory.h"

#include "filter/core/revision_requests.h"
#include "filter/pivot/pivot_cache_records.h"
#include "filter/reader/source/sup_book_source.h"

namespace xlsb {
namespace {

struct OfferedClass {
  GUID id;
  ComPtr<IUnknown> (*create)();
};

// Gives every class a function of the same signature, so that the table can hold plain pointers.
template <class T>
ComPtr<IUnknown> Create() {
  return MakeCom<T>();
}

constexpr std::initializer_list<OfferedClass> kClasses = {
    {IYQFileRW::kClassId, Create<KYQTabio>},
    {IPivotCacheRecords::kClassId, Create<KXlsbPivotCacheRecords>},
    {ISupBookSrc::kClassId, Create<KXlsbSupBookSrc>},
};

}  // namespace

ComPtr<IUnknown> CreateObject(const GUID& classId) {
  for (const auto& offered : kClasses) {
    if (offered.id == classId) return offered.create();
  }
  return nullptr;
}

}  // namespace xlsb
