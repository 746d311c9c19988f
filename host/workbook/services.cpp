#include "host/workbook/services.h"

#include "host/workbook/book.h"
#include "platform/result.h"

namespace host {
namespace {

/// A class is constructed from its owner when it asks for that.
template <class T, class Owner>
std::unique_ptr<Interface> Create(Owner& owner) {
  if constexpr (std::is_constructible_v<T, Owner&>) {
    return std::make_unique<T>(owner);
  } else {
    return std::make_unique<T>();
  }
}

}  // namespace

std::unique_ptr<Interface> CreateService(BookService id, [[maybe_unused]] Book& book) {
  switch (id) {
    default: Throw(E_NOTIMPL);
  }
}

std::unique_ptr<Interface> CreateService(SheetService id, [[maybe_unused]] Sheet& sheet) {
  switch (id) {
    default: Throw(E_NOTIMPL);
  }
}

}  // namespace host
