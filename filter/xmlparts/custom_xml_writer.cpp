/*
 * Writes the stored custom XML items back into the workbook, each with its text, images and
 * properties. Items whose content is produced anew from the host's objects are skipped, so that
 * they do not appear twice. The extension objects follow last, in an item of their own.
 */
#include "filter/xmlparts/custom_xml_writer.h"

#include "filter/drawing/write_helper.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/extension_objects.h"
#include "sdk/calendars.h"
#include "sdk/custom_xml.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

constexpr WStrView kByteOrderMark = u"\uFEFF";

class KCustomXmlWriter {
 public:
  explicit KCustomXmlWriter(const KXlsbWriterEnv& env) : env_(env) {}

  void Write(const CustomXmlItem& item) const {
    if (item.temporary || IsWrittenAfresh(item)) return;
    auto& part = env_.GetWorkbookPart().AddCustomXmlPart();
    // The text goes out as UTF-16, and the mark tells an XML parser so. Text that already starts
    // with one gets no second.
    if (!item.text.starts_with(kByteOrderMark))
      WriteAll(*part.GetStream(), AsBytes(kByteOrderMark));
    part.Persist(AsBytes(item.text));
    RelateImages(part, item);
    WriteDataStoreItem(part, item.id.empty() ? NewItemId() : item.id, item.schemas);
  }

 private:
  bool IsWrittenAfresh(const CustomXmlItem& item) const {
    // The stored calendar item gives way only when the book has calendars to write under the same
    // id; otherwise it is passed through.
    if (item.id == item_id::kCalendars) return !env_.Book().Get<ICustomCalendars>().All().empty();
    return IsMakerCustomData(item);
  }

  void RelateImages(OpenXmlPart& part, const CustomXmlItem& item) const {
    auto& helper = env_.DrawingHelper();
    const drawing::PartScope scope(helper, part);
    for (const auto& [id, media] : item.images) {
      if (auto* image = helper.AddImagePart(*media)) part.Relate(*image, {}, id);
    }
  }

  const KXlsbWriterEnv& env_;
};

}  // namespace

void WriteCustomXmlParts(const KXlsbWriterEnv& env) {
  const auto& store = env.Book().Get<ICustomXmlStore>();
  const KCustomXmlWriter writer(env);
  for (const auto& item : store.Items()) writer.Write(item);
  WriteMakerCustomData(env.GetWorkbookPart(), store.ExtensionObjects());
}

}  // namespace xlsb
