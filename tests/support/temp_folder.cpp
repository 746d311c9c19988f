/*
 * Gives a test a folder of its own for as long as the object lives, and reads and writes whole
 * files.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>

#include "platform/guid.h"

namespace test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(fs::temp_directory_path() / (u"test" + GuidToText(NewGuid()))) {
  fs::create_directory(path_);
}

// The overload with an error code doesn't throw for a file that can't be removed, which in a
// destructor would end the program.
TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

WStr TempFolder::PathOf(WStrView name) const { return (path_ / name).u16string(); }

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order, so tests could not compare the names unsorted.
  std::sort(names.begin(), names.end());
  return names;
}

Bytes ReadFile(WStrView path) {
  Bytes content(fs::file_size(path));
  std::ifstream(fs::path(path), std::ios::binary)
      .read(reinterpret_cast<char*>(content.data()), std::ssize(content));
  return content;
}

// The stream is a temporary, closed at the end of the statement, so the file can be copied or
// opened right after the call.
void WriteFile(WStrView path, ByteView content) {
  std::ofstream(fs::path(path), std::ios::binary) << AsChars(content);
}

}  // namespace test
