// Settings that the sheets of a book tend to hold alike.
#pragma once

#include <memory>
#include <vector>

struct PrintSettings;
struct SheetProperties;
struct SheetProtection;
struct SheetView;

namespace host {

/// One copy of each setting for the sheets that are given it one after another, as those of a book
/// made from one template are: a sheet given what the sheet before it was given holds that one's
/// copy. Settings are alike when a save writes them alike, which their `==` may not tell: it takes
/// a negative zero for zero and a colour for its bytes. One thread at a time, as for the book's
/// memory.
class SharedSheetSettings {
 public:
  std::shared_ptr<const PrintSettings> Share(PrintSettings settings);
  std::shared_ptr<const SheetProperties> Share(SheetProperties properties);
  std::shared_ptr<const SheetProtection> Share(SheetProtection protection);
  std::shared_ptr<const std::vector<SheetView>> Share(std::vector<SheetView> views);

 private:
  std::shared_ptr<const PrintSettings> print_;
  std::shared_ptr<const SheetProperties> properties_;
  std::shared_ptr<const SheetProtection> protection_;
  std::shared_ptr<const std::vector<SheetView>> views_;
};

}  // namespace host
