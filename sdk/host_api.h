#pragma once

/// Marks what a host defines and exports. The filter's calls are bound to it when it is loaded.
#define HOST_API __attribute__((visibility("default")))

/// The base of an interface whose object has one owner, who outlives every reference handed out.
class HOST_API Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  virtual ~Interface() = default;
};
