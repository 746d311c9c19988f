#pragma once

#include <functional>

#include "driver/terminal.h"
#include "host/application/application.h"
#include "host/application/book_file.h"
#include "host/workbook/book.h"

namespace driver {

/// Throws Failure for a name that the host cannot spell, and would take for another.
FilterMedium MediumOf(const std::string& file);

/// Only a user who will replace a file is asked for the password that reserves it.
enum class Intent { Read, Replace };

/// The host with one book, as a command uses it. Failures are thrown as Failure.
class Session {
 public:
  host::Application& Application() { return application_; }
  host::Book& Book() { return book_; }
  host::BookFile& File() { return file_; }

  void Open(const std::string& file, Intent intent = Intent::Read);
  void Save(const std::string& file);

  /// Runs a request to read, which Ctrl-C cancels, and whose failure is told as one of `file`.
  void Request(const std::string& file, const std::function<void()>& request);

 private:
  HRESULT Interruptibly(const std::function<void()>& request);

  Terminal terminal_;
  host::Application application_{terminal_};
  host::Book book_;
  host::BookFile file_{application_, book_};
};

}  // namespace driver
