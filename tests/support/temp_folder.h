#pragma once

#include <filesystem>

#include "platform/types.h"

namespace test {

/// A new folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  WStr PathOf(WStrView name) const;

  /// The names of what it holds, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

Bytes ReadFile(WStrView path);
void WriteFile(WStrView path, ByteView content);

}  // namespace test
