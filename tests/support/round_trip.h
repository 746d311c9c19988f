// Opens and saves through the exports of the loaded filter module. A failure is thrown, so
// `ResultOf([&] { Open(package); })` gives its code.
#pragma once

#include <memory>

#include "host/application/save_context.h"
#include "host/workbook/book.h"
#include "tests/support/package.h"

namespace host {
class Application;
}

namespace test {

/// The application of the helpers below, whose user answers nothing.
host::Application& SharedApplication();

/// The path of a new file with the package, which lasts as long as the program.
WStr FileOf(const Package& package);

std::unique_ptr<host::Book> Open(const Package& package);

Package Save(host::Book& book, const host::SaveOptions& options = {});

Package Resave(const Package& package);

/// The saved records of a sheet that had these after its sheet data.
Records ResaveSheet(const Records& after);

}  // namespace test
