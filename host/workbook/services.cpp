/*
 * Turns a service number into a new object of the class that serves it, with one switch for the
 * book's services and one for a sheet's. The enum type of the number picks the overload, so
 * Protection of a book and Protection of a sheet lead to different classes. Both go through
 * Create, which passes the owner on to the constructors that take it. Nothing is remembered here:
 * a second call with the same number makes a second, separate object, so the caller has to keep
 * the first.
 */
#include "host/workbook/services.h"

#include "host/drawing/drawings.h"
#include "host/drawing/hyperlinks.h"
#include "host/formula/external_books.h"
#include "host/formula/formulas.h"
#include "host/formula/names.h"
#include "host/package/kept_parts.h"
#include "host/pivot/pivot_caches.h"
#include "host/pivot/pivot_tables.h"
#include "host/pivot/slicers.h"
#include "host/revision/change_history.h"
#include "host/vml/services.h"
#include "host/workbook/background_job.h"
#include "host/workbook/book.h"
#include "host/workbook/book_settings.h"
#include "host/workbook/book_status.h"
#include "host/workbook/cells.h"
#include "host/workbook/conditional_formats.h"
#include "host/workbook/data_sources.h"
#include "host/workbook/macros.h"
#include "host/workbook/metadata_types.h"
#include "host/workbook/range_features.h"
#include "host/workbook/sheet_layout.h"
#include "host/workbook/sheet_settings.h"
#include "host/workbook/strings.h"
#include "host/workbook/styles.h"
#include "host/workbook/table_styles.h"
#include "host/workbook/tables.h"
#include "host/workbook/theme.h"
#include "host/xmlparts/custom_ui.h"
#include "host/xmlparts/custom_xml.h"
#include "host/xmlparts/data_types.h"
#include "host/xmlparts/document_properties.h"
#include "host/xmlparts/xml_maps.h"
#include "platform/result.h"
#include "sdk/calendars.h"
#include "sdk/validation_extensions.h"

namespace host {
namespace {

using CustomCalendars = ItemList<ICustomCalendars, CustomCalendar>;
using ValidationExtensions = ItemList<IValidationExtensions, ValidationExtension>;

/// A class is constructed from its owner when it asks for that.
template <class T, class Owner>
std::unique_ptr<Interface> Create(Owner& owner) {
  // The test is made at compile time and the branch not taken is not instantiated. SheetViews has
  // no default constructor and SheetSort has none that takes a sheet, so an ordinary if would
  // compile for neither. A constructor whose parameter the owner does not convert to counts as
  // absent.
  if constexpr (std::is_constructible_v<T, Owner&>) {
    return std::make_unique<T>(owner);
  } else {
    return std::make_unique<T>();
  }
}

}  // namespace

// The caller owns the result. A service such as Styles keeps the reference it is given, so the
// book has to outlive it. A new service needs a case here and its header above.
std::unique_ptr<Interface> CreateService(BookService id, Book& book) {
  switch (id) {
    case BookService::Drawings: return Create<BookDrawings>(book);
    case BookService::ShapeIds: return Create<ShapeIds>(book);
    case BookService::CellImages: return Create<CellImages>(book);
    case BookService::Windows: return Create<BookWindows>(book);
    case BookService::Protection: return Create<BookLocks>(book);
    case BookService::VbaProject: return Create<VbaProject>(book);
    case BookService::ChangeHistory: return Create<ChangeHistory>(book);
    case BookService::OleSize: return Create<OleSize>(book);
    case BookService::FunctionGroups: return Create<FunctionGroups>(book);
    case BookService::CustomViews: return Create<CustomBookViews>(book);
    case BookService::CommandBars: return Create<CommandBars>(book);
    case BookService::FileVersion: return Create<FileVersionStore>(book);
    case BookService::BackgroundJob: return Create<BackgroundJob>(book);
    case BookService::ControlProject: return Create<ControlProject>(book);
    case BookService::Names: return Create<Names>(book);
    case BookService::Formulas: return Create<Formulas>(book);
    case BookService::ExternalBooks: return Create<ExternalBooks>(book);
    case BookService::Tables: return Create<Tables>(book);
    case BookService::PivotCaches: return Create<PivotCaches>(book);
    case BookService::SlicerCaches: return Create<SlicerCaches>(book);
    case BookService::Connections: return Create<Connections>(book);
    case BookService::RealTimeData: return Create<RealTimeData>(book);
    // Strings takes the address of the book's memory in its constructor, so Memory() has to be
    // usable by the time this runs.
    case BookService::Strings: return Create<Strings>(book);
    // Styles adds the Normal style and format 0 while it is built, but asks the book for the theme
    // only when a colour is resolved, so the two can be made in either order.
    case BookService::Styles: return Create<Styles>(book);
    case BookService::TableStyles: return Create<TableStyles>(book);
    case BookService::Theme: return Create<Theme>(book);
    case BookService::DocumentProperties: return Create<DocumentProperties>(book);
    case BookService::CustomUi: return Create<CustomUi>(book);
    case BookService::CustomXml: return Create<CustomXmlStore>(book);
    case BookService::DataTypes: return Create<DataTypes>(book);
    // An ItemList has no constructor that takes an owner, so the book goes unused here.
    case BookService::Calendars: return Create<CustomCalendars>(book);
    case BookService::PackageKeptParts: return Create<PackageKeptParts>(book);
    case BookService::KeptParts: return Create<BookKeptParts>(book);
    case BookService::MetadataTypes: return Create<MetadataTypes>(book);
    case BookService::ValidationExtensions: return Create<ValidationExtensions>(book);
    case BookService::XmlMaps: return Create<XmlMaps>(book);
    case BookService::Settings: return Create<BookSettings>(book);
    case BookService::Status: return Create<BookStatus>(book);
    // With a default the compiler need not warn of an enumerator that has no case, so a forgotten
    // one shows only when that service is asked for.
    default: Throw(E_NOTIMPL);
  }
}

// Services that share settings, such as SheetViews and PageSetup, keep the reference and go back
// to the sheet on later calls, so the sheet has to stay at its address while they live.
std::unique_ptr<Interface> CreateService(SheetService id, [[maybe_unused]] Sheet& sheet) {
  switch (id) {
    case SheetService::Cells: return Create<Cells>(sheet);
    case SheetService::Layout: return Create<SheetLayout>(sheet);
    // The names cross here: SheetSettings serves a sheet's Properties, while BookSettings serves
    // the book's Settings.
    case SheetService::Properties: return Create<SheetSettings>(sheet);
    case SheetService::Views: return Create<SheetViews>(sheet);
    case SheetService::CustomViews: return Create<CustomSheetViews>(sheet);
    case SheetService::PageSetup: return Create<PageSetup>(sheet);
    case SheetService::Protection: return Create<SheetLocks>(sheet);
    case SheetService::AutoFilter: return Create<SheetAutoFilter>(sheet);
    case SheetService::SortState: return Create<SheetSort>(sheet);
    case SheetService::ConditionalFormats: return Create<ConditionalFormats>(sheet);
    case SheetService::Validations: return Create<Validations>(sheet);
    case SheetService::IgnoredErrors: return Create<IgnoredErrors>(sheet);
    case SheetService::Sparklines: return Create<SparklineGroups>(sheet);
    case SheetService::CustomProperties: return Create<CustomSheetProperties>(sheet);
    case SheetService::PivotTables: return Create<PivotTables>(sheet);
    case SheetService::KeptParts: return Create<SheetKeptParts>(sheet);
    case SheetService::Slicers: return Create<Slicers>(sheet);
    case SheetService::Drawing: return Create<SheetDrawing>(sheet);
    case SheetService::QueryTables: return Create<QueryTables>(sheet);
    case SheetService::Comments: return Create<Comments>(sheet);
    case SheetService::HeaderFooterPictures: return Create<HeaderFooterPictures>(sheet);
    case SheetService::Hyperlinks: return Create<Hyperlinks>(sheet);
    case SheetService::BackgroundPicture: return Create<BackgroundPicture>(sheet);
    default: Throw(E_NOTIMPL);
  }
}

}  // namespace host
