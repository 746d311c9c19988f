// The settings that hold for a whole book.
#pragma once

#include <optional>

#include "sdk/range.h"
#include "sdk/service.h"

/// When the values of linked workbooks are fetched anew.
enum class LinkUpdate : u8 { AskUser = 0, Never = 1, Always = 2 };

struct BookProperties {
  /// The book's name in the macro project; may be empty.
  WStr codeName;
  bool date1904 = false;
  bool hidePivotFieldList = false;
  bool createBackup = false;
  LinkUpdate linkUpdate = LinkUpdate::AskUser;

  friend bool operator==(const BookProperties&, const BookProperties&) = default;
};

struct CalculationSettings {
  bool manual = false;
  bool r1c1References = false;

  /// Numbers are rounded for good to what their formats show.
  bool precisionAsDisplayed = false;
  bool recalculateBeforeSave = true;
  bool fullCalculationOnLoad = false;

  /// The stored results may not be those of the formulas, so the next program should not trust
  /// them.
  bool resultsOutdated = false;

  bool iterate = false;
  u32 iterationCount = 100;
  double maxChange = 0.001;

  bool multiThreaded = true;
  bool automaticThreadCount = true;
  u32 threadCount = 1;

  friend bool operator==(const CalculationSettings&, const CalculationSettings&) = default;
};

class IBookSettings : public Service<BookService::Settings> {
 public:
  virtual const BookProperties& Properties() const = 0;
  virtual void SetProperties(const BookProperties& properties) = 0;

  virtual const CalculationSettings& Calculation() const = 0;
  virtual void SetCalculation(const CalculationSettings& settings) = 0;

  /// The name of whoever works on the book; may be empty.
  virtual const WStr& UserName() const = 0;
};

/// The program that wrote the opened file. The versions are decimal numbers, or empty.
struct FileVersion {
  WStr application;
  WStr lastEdited;
  WStr lowestEdited;
  WStr build;

  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

class IFileVersion : public Service<BookService::FileVersion> {
 public:
  virtual const FileVersion& Version() const = 0;
  virtual void SetVersion(const FileVersion& version) = 0;
};

/// The cells that show when the book is embedded in another document.
class IOleSize : public Service<BookService::OleSize> {
 public:
  virtual std::optional<CellRange> Range() const = 0;
  virtual void SetRange(const CellRange& range) = 0;
};
