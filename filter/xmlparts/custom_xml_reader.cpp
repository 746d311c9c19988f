/*
 * Sorts the custom XML items of a workbook by id. One pass copies general items into the host's
 * store, with their schemas and, for one particular id, their images. The other pass hands the
 * items with known ids to their own readers. Both passes go through the same list without
 * duplicates, so an item is handled once in each.
 */
#include "filter/xmlparts/custom_xml_reader.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "filter/core/import_context.h"
#include "filter/xmlparts/cloud_disk_books.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/range_permissions.h"
#include "filter/xmlparts/related_images.h"
#include "filter/xmlparts/validation_extensions.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/custom_xml.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

// An id listed here is withheld from the store. The calendars' id is not listed, so such an item
// is stored like any other.
constexpr WStrView kItemsKeptFromStore[] = {
    item_id::kCloudDiskBooks,
    item_id::kRangePermissions,
    item_id::kValidationExtensions,
    // Data of the suite that has no reader here.
    u"{5B6E1BEA-DA6E-404D-A594-47BC0834F975}",
    u"{CD1C4670-C9DD-4F05-A785-5888FA61E3C8}",
};

/// Each once, however many relationships lead to it.
std::vector<OpenXmlPart*> ItemsOf(const WorkbookPart& workbook) {
  auto parts = workbook.GetCustomXmlParts();
  std::unordered_set<const OpenXmlPart*> seen;
  // insert reports false for a pointer it already holds, so the first occurrence stays and the
  // order of the rest is unchanged.
  std::erase_if(parts, [&](const auto* part) { return !seen.insert(part).second; });
  return parts;
}

class KCustomXmlPartImporter {
 public:
  explicit KCustomXmlPartImporter(KXlsbImportContext& context)
      : store_(context.Book().Get<ICustomXmlStore>()), helper_(context.DrawingHelper()) {}

  void Import(OpenXmlPart& part) {
    const auto id = ReadItemId(part);
    // An item without a usable id has just received a new one, which matches nothing in the list,
    // so it goes to the store.
    if (std::ranges::count(kItemsKeptFromStore, id) > 0) return;
    // An item that is damaged is left out, as a damaged side part is.
    auto content = ReadAll(*part.GetStream());
    if (!IsSoundMarkup(content)) return;
    auto& item = store_.AddPart(*CreateMemoryStream(std::move(content)), id);
    item.schemas = ReadItemSchemas(part);
    // Related images are collected for this one id; other items are stored with an empty image
    // map.
    if (id != item_id::kWithImages) return;
    ForEachRelatedImage(part, helper_, [&](const Relationship& relationship, const Media& media) {
      item.images[relationship.id] = &media;
    });
  }

 private:
  ICustomXmlStore& store_;
  KXlsxDrawingHelper& helper_;
};

}  // namespace

void ImportCustomXmlParts(const WorkbookPart& workbook, KXlsbImportContext& context) {
  KCustomXmlPartImporter importer(context);
  for (auto* part : ItemsOf(workbook)) importer.Import(*part);
}

void ReadCustomXmlParts(const WorkbookPart& workbook, KXlsbImportContext& context) {
  bool hasPermissions = false;
  for (auto* part : ItemsOf(workbook)) {
    const auto id = ReadItemId(*part);
    if (id == item_id::kCloudDiskBooks) {
      ReadUnlessDamaged([&] { ReadNetdiskSupbooks(*part, context); });
    } else if (id == item_id::kValidationExtensions) {
      // Each item has its own guard, so that damage in one does not keep the others from being
      // read.
      ReadUnlessDamaged([&] { ReadDataValidationExt(*part, context.Book()); });
    } else if (id == item_id::kRangePermissions && !std::exchange(hasPermissions, true)) {
      ReadUnlessDamaged([&] { ReadAllowEditUser(*part, context.Book()); });
    }
  }
}

}  // namespace xlsb
