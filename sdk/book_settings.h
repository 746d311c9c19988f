// The settings that hold for a whole book.
#pragma once

#include <optional>

#include "platform/guid.h"
#include "sdk/custom_book_views.h"
#include "sdk/foreign_blocks.h"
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

  /// The author asked that saves leave out personal information, such as the authors' names.
  bool removePersonalInformation = false;
  bool hideBordersOfUnselectedTables = false;
  bool askedAboutSolution = false;
  bool showInkAnnotation = true;
  bool saveExternalLinkValues = true;
  bool publishItems = false;
  bool checkCompatibility = false;
  ObjectDisplay objects = ObjectDisplay::All;
  bool showPivotChartFilter = false;
  bool autoCompressPictures = true;
  bool refreshAllConnections = false;

  /// The version of the theme that the book was last saved with; 0 when not known.
  u32 themeVersion = 0;

  /// The flags as the file had them; none for settings that the host made.
  std::optional<u32> flagsAsRead;

  friend bool operator==(const BookProperties&, const BookProperties&) = default;
};

struct CalculationSettings {
  bool manual = false;

  /// Automatic calculation leaves data tables to be calculated on request.
  bool exceptTables = false;
  bool r1c1References = false;

  /// Numbers are rounded for good to what their formats show.
  bool precisionAsDisplayed = false;
  bool recalculateBeforeSave = true;
  bool fullCalculationOnLoad = false;

  /// The stored results may not be those of the formulas, so the next program should not trust
  /// them.
  bool resultsOutdated = false;

  /// The version of the engine that calculated the stored results, as the file names it; none for
  /// results that the host gave. Another program calculates anew what an older engine than its own
  /// left.
  std::optional<u32> engineVersion;

  bool iterate = false;
  u32 iterationCount = 100;
  double maxChange = 0.001;

  bool multiThreaded = true;
  bool automaticThreadCount = true;
  u32 threadCount = 1;

  /// The flags as the file had them; none for settings that the host made.
  std::optional<u16> flagsAsRead;
  /// The code of the mode as the file had it, which may name no mode.
  std::optional<u32> modeAsRead;

  /// The file gave no settings, so that whatever reads it next calculates as it would for such a
  /// file; a save writes none while they stay as they were read.
  bool absentAsRead = false;

  friend bool operator==(const CalculationSettings&, const CalculationSettings&) = default;
};

/// How far a book that several authors share had come when it was last saved.
struct RevisionPointer {
  u64 lastSavedRevision = 0;
  WStr documentId;
  u32 coauthoringVersionLast = 0;
  u32 coauthoringVersionMax = 0;
  GUID lastSaveUid{};

  friend bool operator==(const RevisionPointer&, const RevisionPointer&) = default;
};

/// How the program that saved the book was to recover it after a failure.
struct FileRecovery {
  bool autoRecoverOff = false;
  bool savedAfterCrash = false;
  bool loadedForDataOnly = false;
  bool loadedRepaired = false;

  /// The flags as the file had them; none for settings that the host made.
  std::optional<u8> flagsAsRead;

  friend bool operator==(const FileRecovery&, const FileRecovery&) = default;
};

/// What newer programs keep of the book's pictures, and the accuracy of its calculation.
struct PictureOptions {
  /// Cropped and edited pictures lose what they no longer show.
  bool discardEditData = false;
  u32 defaultDpi = 220;

  /// The calculation engine's rules of accuracy that the book asks for.
  u32 accuracyVersion = 0;

  /// The flags as the file had them; none for options that the host made.
  std::optional<u8> flagsAsRead;

  friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

/// How the book is saved as a web page.
struct WebPublishing {
  bool relyOnCss = true;
  bool organizeInFolder = true;
  bool longFileNames = true;
  bool relyOnVml = false;
  bool allowPng = false;

  /// The screen that pages are laid out for, counted in the sizes from 544 x 376 up; 3 is 800 x
  /// 600.
  u8 targetScreen = 3;
  u32 dotsPerInch = 96;

  /// 0 for the system's code page.
  u32 codePage = 0;

  /// The flags as the file had them; none for options that the host made.
  std::optional<u16> flagsAsRead;

  friend bool operator==(const WebPublishing&, const WebPublishing&) = default;
};

enum class SmartTagDisplay : u8 { All = 0, NoIndicator = 1, None = 2 };

/// Whether the smart tags of cells are saved with the book and how they show.
struct SmartTagOptions {
  bool embed = false;
  SmartTagDisplay show = SmartTagDisplay::All;

  /// The flags as the file had them; none for options that the host made.
  std::optional<u8> flagsAsRead;

  friend bool operator==(const SmartTagOptions&, const SmartTagOptions&) = default;
};

/// A kind of smart tag that cells of the book may carry.
struct SmartTagType {
  WStr namespaceUri;
  WStr name;

  /// Where the tag's recogniser can be had; may be empty.
  WStr url;

  friend bool operator==(const SmartTagType&, const SmartTagType&) = default;
};

/// What a file holds beside its settings, which a book built in the host has none of. Each part is
/// saved only when it was read.
struct BookExtras {
  /// The folder that the book was last saved in, as the program that saved it spelt it; empty when
  /// not known. A copy made by any means keeps it, so it tells where the book came from, not where
  /// it is.
  WStr savedFolder;
  std::optional<RevisionPointer> revision;
  std::optional<FileRecovery> recovery;
  std::optional<PictureOptions> pictures;
  std::optional<WebPublishing> webPublishing;
  std::optional<SmartTagOptions> smartTags;
  std::vector<SmartTagType> smartTagTypes;

  /// Charts follow the cells that their data come from when those move.
  std::optional<bool> chartsTrackReferenceBase;
  /// The flags that hold it, as the file had them.
  std::optional<u8> chartTrackingFlagsAsRead;

  /// The macro project's type library; null when the book names none.
  GUID typeLibrary{};

  /// The features of the engine that calculated the stored results, as the file lists them. A book
  /// whose results the host gave lists the filter's own; one whose file named its engine and listed
  /// no features lists none.
  std::optional<std::vector<WStr>> calculationFeatures;

  std::vector<ForeignBlock> foreignBlocks;

  friend bool operator==(const BookExtras&, const BookExtras&) = default;
};

class IBookSettings : public Service<BookService::Settings> {
 public:
  virtual const BookProperties& Properties() const = 0;
  virtual void SetProperties(const BookProperties& properties) = 0;

  virtual const CalculationSettings& Calculation() const = 0;
  virtual void SetCalculation(const CalculationSettings& settings) = 0;

  virtual const BookExtras& Extras() const = 0;
  virtual void SetExtras(const BookExtras& extras) = 0;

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
