// A book and a sheet are made of services, one for each topic, each with its header in sdk/.
// An interface names its own number, so that `sheet.Get<IPageSetup>()` finds it:
//
//   class IPageSetup : public Service<SheetService::PageSetup> { ... };
#pragma once

#include <type_traits>

#include "platform/types.h"
#include "sdk/host_api.h"

/// The numbers from 100 on are for topics that have no established one.
enum class BookService : u32 {
  Windows = 0,
  Protection = 1,
  Drawings = 2,
  VbaProject = 5,
  OleContainer = 6,
  ChangeHistory = 9,
  OleSize = 10,
  FunctionGroups = 11,
  CustomViews = 12,
  CommandBars = 13,
  Connections = 14,
  XmlMaps = 16,
  CustomXml = 17,
  CustomUi = 18,
  TextStyles = 19,
  TableStyles = 20,
  FileVersion = 23,
  LinkManager = 24,
  SlicerCaches = 25,
  BackgroundJob = 26,
  WebExtensions = 28,
  ControlProject = 29,
  CellImages = 31,
  DataTypes = 32,
  ValidationExtensions = 47,

  Settings = 100,
  Status,
  Strings,
  ShapeIds,
  Styles,
  Theme,
  Names,
  Formulas,
  ExternalBooks,
  RealTimeData,
  Tables,
  PivotCaches,
  DocumentProperties,
  Calendars,
  PackageKeptParts,
  KeptParts,
  MetadataTypes,
};

enum class SheetService : u32 {
  Views = 0,
  Protection = 1,
  PageSetup = 2,
  Drawing = 3,
  Hyperlinks = 4,
  Controls = 6,
  HeaderFooterPictures = 10,
  QueryTables = 11,
  CustomProperties = 12,
  SortState = 13,
  CustomViews = 15,
  IgnoredErrors = 16,
  Scripts = 18,
  Comments = 21,
  Slicers = 22,
  BackgroundPicture = 23,
  Sparklines = 25,

  Properties = 100,
  Cells,
  Layout,
  AutoFilter,
  ConditionalFormats,
  Validations,
  PivotTables,
  KeptParts,
};

template <auto Id>
class Service : public Interface {
 public:
  static constexpr auto kService = Id;
};

/// A service exists from the first time it is asked for, empty, and lives as long as its owner. A
/// look through a const owner makes none: an empty one stands in until there is one.
template <class Id>
class ServiceOwner : public Interface {
 public:
  template <class T>
  T& Get() {
    return static_cast<T&>(GetService(T::kService));
  }

  template <class T>
  const T& Get() const {
    return static_cast<const T&>(ViewService(T::kService));
  }

 protected:
  virtual Interface& GetService(Id id) const = 0;
  virtual const Interface& ViewService(Id id) const = 0;
};
