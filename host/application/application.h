#pragma once

#include "host/application/filter_module.h"
#include "host/application/user_interface.h"
#include "platform/threadlite/thread_pool.h"

namespace host {

/// What all books share. The thread that makes it is the main thread, and makes every request.
class Application {
 public:
  /// The user interface is borrowed. Throws when the filter cannot be loaded.
  explicit Application(UserInterface& user) : user_(user) {}

  UserInterface& User() const { return user_; }
  const FilterModule& Filter() const { return filter_; }
  ThreadLiteLib::ThreadPoolManager& ThreadPool() { return pool_; }

 private:
  UserInterface& user_;
  FilterModule filter_;
  ThreadLiteLib::ThreadPoolManager pool_;
};

}  // namespace host
