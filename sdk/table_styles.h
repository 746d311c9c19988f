// The styles of tables, pivot tables and slicers, which share one collection.
#pragma once

#include <map>
#include <optional>

#include "platform/guid.h"
#include "sdk/format.h"
#include "sdk/service.h"

using TableStyleId = u32;

inline constexpr TableStyleId kNoTableStyle = 0;

/// The ids below this one are the host's presets.
inline constexpr TableStyleId kFirstCustomTableStyle = 285;

/// The style that a table or a pivot table wears, and which of its elements are shown.
struct TableStyleInfo {
  TableStyleId style = kNoTableStyle;
  bool firstColumn = false;
  bool lastColumn = false;
  bool rowStripes = false;
  bool columnStripes = false;

  /// Only of a pivot table.
  bool rowHeaders = false;
  bool columnHeaders = false;

  /// Of a style from a file; the bits that no setting here stands for are saved as they were.
  std::optional<u16> flagsAsRead{};

  bool operator==(const TableStyleInfo&) const = default;
};

/// The values below FirstOfSlicer are the element types of ECMA-376, in its order.
enum class TableElementType : u32 { WholeTable = 0, FirstOfSlicer = 28, Last = 35 };

struct TableStyleElement {
  std::optional<Dxf> format;
  u32 stripeSize = 1;
};

struct TableStyle {
  WStr name;
  bool forTables = false;
  bool forPivotTables = false;
  bool forSlicers = false;

  /// Every reader of the file knows it by name, so that it needs no definition there.
  bool standard = false;

  std::map<TableElementType, TableStyleElement> elements;

  /// The id that newer versions of Excel give a style, as a file gives it.
  std::optional<GUID> id;

  /// The flags of its record as a file gives them, of which a save changes only those of
  /// `forTables` and `forPivotTables`; empty for a style made here.
  std::optional<u16> flagsAsRead;
};

/// What a new object gets.
struct DefaultTableStyles {
  TableStyleId table = kNoTableStyle;
  TableStyleId pivotTable = kNoTableStyle;
  TableStyleId slicer = kNoTableStyle;
};

/// Of a timeline: the part that an element formats, as a file numbers it.
struct TimelineStyleElement {
  u32 type = 0;

  /// None where the file names no format of the book.
  std::optional<Dxf> format;
};

struct TimelineStyle {
  WStr name;
  std::vector<TimelineStyleElement> elements;
};

/// The book's list of timeline styles, as a file gives it.
struct TimelineStyles {
  /// What a new timeline gets; empty for none.
  WStr defaultStyle;

  /// The custom ones, in the file's order.
  std::vector<TimelineStyle> styles;
};

class ITableStyles : public Service<BookService::TableStyles> {
 public:
  /// One more than the highest id.
  virtual u32 Count() const = 0;

  /// Null for an id that has no style. Valid until a style is added.
  virtual const TableStyle* Style(TableStyleId id) const = 0;

  /// Without regard to case; kNoTableStyle when there is none.
  virtual TableStyleId Find(WStrView name) const = 0;

  /// A custom style of the same name takes over the elements and `forSlicers`, and keeps the rest;
  /// a preset of the same name is no longer found.
  virtual TableStyleId Add(const TableStyle& style) = 0;

  virtual const DefaultTableStyles& Defaults() const = 0;
  virtual void SetDefaults(const DefaultTableStyles& defaults) = 0;

  /// Whether a file listed the slicer styles, which a save also lists for a book that holds
  /// slicers or slicer styles. False for a new book.
  virtual bool SlicerStylesListed() const = 0;
  virtual void SetSlicerStylesListed(bool listed) = 0;

  /// None for a book whose file listed no timeline styles.
  virtual const std::optional<TimelineStyles>& Timelines() const = 0;
  virtual void SetTimelines(std::optional<TimelineStyles> timelines) = 0;

  /// Empty for an id that has no style.
  WStrView NameOf(TableStyleId id) const {
    const auto* style = Style(id);
    return style ? WStrView(style->name) : WStrView();
  }
};
