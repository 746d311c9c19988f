// The services that do no more than keep what holds for a whole book.
#pragma once

#include "sdk/book_protection.h"
#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/custom_book_views.h"
#include "sdk/function_groups.h"

namespace host {

// Keeps values for a whole book behind the service interfaces: setters replace or append, getters
// return what is held, and nothing is computed beyond a few defaults. The classes share no state
// with each other and need no order of calls. Structs and lists come back as references or spans
// into the object, so a span taken before something is added can dangle afterwards. SetUserName is
// not an override and has to be called through the class itself.
class BookSettings final : public IBookSettings {
 public:
  const BookProperties& Properties() const override { return properties_; }
  void SetProperties(const BookProperties& properties) override { properties_ = properties; }

  const CalculationSettings& Calculation() const override { return calculation_; }
  void SetCalculation(const CalculationSettings& settings) override { calculation_ = settings; }

  const BookExtras& Extras() const override { return extras_; }
  void SetExtras(const BookExtras& extras) override { extras_ = extras; }

  const WStr& UserName() const override { return userName_; }
  void SetUserName(WStrView name) { userName_ = name; }

 private:
  BookProperties properties_;
  CalculationSettings calculation_;
  BookExtras extras_;
  WStr userName_;
};

class FileVersionStore final : public IFileVersion {
 public:
  const FileVersion& Version() const override { return version_; }
  void SetVersion(const FileVersion& version) override { version_ = version; }

 private:
  FileVersion version_;
};

// Empty until a range is set; SetRange can replace the range but not clear it.
class OleSize final : public IOleSize {
 public:
  std::optional<CellRange> Range() const override { return range_; }
  void SetRange(const CellRange& range) override { range_ = range; }

 private:
  std::optional<CellRange> range_;
};

class BookWindows final : public IBookWindows {
 public:
  std::span<const BookWindow> Windows() const override {
    // Callers get at least one window: the default stands in while none was added, and the first
    // AddWindow replaces it rather than joining it. It is static, so the span does not point at a
    // temporary.
    if (windows_.empty()) return {&kDefaultWindow, 1};
    return windows_;
  }

  void AddWindow(const BookWindow& window) override { windows_.push_back(window); }

 private:
  static constexpr BookWindow kDefaultWindow{};

  std::vector<BookWindow> windows_;
};

class BookLocks final : public IBookProtection {
 public:
  const BookProtection& Protection() const override { return protection_; }
  void SetProtection(const BookProtection& protection) override { protection_ = protection; }

  const FileSharing& Sharing() const override { return sharing_; }
  void SetSharing(const FileSharing& sharing) override { sharing_ = sharing; }

 private:
  BookProtection protection_;
  FileSharing sharing_;
};

class CustomBookViews final : public ICustomBookViews {
 public:
  std::span<const CustomBookView> Views() const override { return views_; }
  void AddView(const CustomBookView& view) override { views_.push_back(view); }

 private:
  std::vector<CustomBookView> views_;
};

class FunctionGroups final : public IFunctionGroups {
 public:
  // The fallback applies only while no count was set; a count of 0 is a count and comes back as 0.
  u8 BuiltinGroupCount() const override { return listedCount_.value_or(kBuiltinGroupCount); }
  void SetBuiltinGroupCount(u8 count) override { listedCount_ = count; }
  // Tests whether a count was given, not its value: 0 without groups still gives true, and so does
  // one group without a count. Descriptions have no part in it.
  bool ListsGroups() const override { return listedCount_ || !groups_.empty(); }

  std::span<const WStr> Groups() const override { return groups_; }
  void AddGroup(WStrView name) override { groups_.emplace_back(name); }

  std::span<const FunctionDescription> Descriptions() const override { return descriptions_; }
  void AddDescription(const FunctionDescription& description) override {
    descriptions_.push_back(description);
  }

 private:
  static constexpr u8 kBuiltinGroupCount = 18;

  std::optional<u8> listedCount_;
  std::vector<WStr> groups_;
  std::vector<FunctionDescription> descriptions_;
};

}  // namespace host
