#pragma once

#include <memory>

#include "sdk/service.h"

namespace host {

class Book;
class Sheet;

/// Makes the host's class for a service. Throws E_NOTIMPL for a number that has none.
std::unique_ptr<Interface> CreateService(BookService id, Book& book);
std::unique_ptr<Interface> CreateService(SheetService id, Sheet& sheet);

}  // namespace host
