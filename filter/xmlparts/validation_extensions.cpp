/*
 * Reads and writes the custom XML item that adds item colors and the choice of several items to
 * list validations. On reading, each dvExt element that has a list becomes a ValidationExtension
 * in the book's store. On writing, ExtensionsInUse goes through the validations of the sheets to
 * find which stored extensions are still wanted, and WriteDvExtElement writes them in the order of
 * their uuids. The spelling of the flags travels with their values, so that saving can repeat it.
 */
#include "filter/xmlparts/validation_extensions.h"

#include <set>
#include <utility>

#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/mapping.h"
#include "platform/text.h"
#include "sdk/package_parts.h"
#include "sdk/validation_extensions.h"
#include "sdk/validations.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr std::string_view kUri = SUITE_URI("/yq/2023/dataValidationExt");

// A count, so the valid themes are 0 to 11, whereas the index below is itself still valid.
constexpr i64 kThemeColorCount = 12;
constexpr i64 kLastColorIndex = 79;
constexpr auto kBackground = XlsbColor::Indexed(kSystemBackground);

/// The indexes that stand for the text and the background of windows, dialogs and charts.
constexpr auto kSystemColors = MakeMapping<i64, XlsbColor>({
    {kSystemForeground, XlsbColor::Automatic()},
    {kDialogForeground, XlsbColor::Automatic()},
    {kChartForeground, XlsbColor::Automatic()},
    {kDialogBackground, kBackground},
    {kChartBackground, kBackground},
});

// An index outside 0 to 79 becomes the automatic color instead of an error. Of the rest, those in
// kSystemColors are translated and the others stand for themselves.
XlsbColor IndexedColorToColorRef(i64 index) {
  if (index < 0 || index > kLastColorIndex) return XlsbColor::Automatic();
  return kSystemColors.Forward(index).value_or(XlsbColor::Indexed(static_cast<u32>(index)));
}

// When several attributes are present the last one tested wins: with both rgb and theme the result
// is the theme color. A number out of range changes nothing, so a theme of 12 beside a good rgb
// leaves the rgb. With no usable attribute the color is the background.
XlsbColor ReadColorAttributes(XmlElement element) {
  const auto attribute = [element](const char* name) {
    // The qualified name comes first, as WriteDvExtColor writes it with the s prefix; the plain
    // name is accepted as well.
    const auto prefixed = element.Attr({xmlns::kSpreadsheet, name});
    return prefixed ? prefixed : element.Attr(name);
  };
  const auto number = [&](const char* name, int base = 10) {
    return ParseInt(attribute(name).value_or(WStr()), base);
  };

  auto color = kBackground;
  if (attribute("auto")) color = XlsbColor::Automatic();
  if (const auto index = number("indexed")) color = IndexedColorToColorRef(*index);
  // Read as hexadecimal. A number that does not fit 32 bits is passed over, since cutting it down
  // would give some other color.
  if (const auto rgb = number("rgb", 16); rgb && std::in_range<u32>(*rgb)) {
    color = XlsbColor::Rgb(static_cast<u32>(*rgb));
  }
  if (const auto theme = number("theme"); theme && *theme >= 0 && *theme < kThemeColorCount) {
    color = XlsbColor::Theme(static_cast<u32>(*theme));
  }
  // Must come last, because each assignment above replaces the whole color together with its tint.
  color.tint = ParseDouble(attribute("tint").value_or(WStr())).value_or(0);
  return color;
}

class KCustomValidationExtsReader final : public KChildCollector {
 public:
  explicit KCustomValidationExtsReader(IBook& book)
      : KChildCollector({kUri, "dvExt"}), store_(book.Get<IValidationExtensions>()) {}

 private:
  void AddElementAttr(XmlElement element) override {
    const auto list = element.Child({kUri, "list"});
    if (!list) return;
    const auto allowsSeveral = list.Attr("multiSupport");
    const auto showsColors = list.Attr("colorSupport");
    // The two AsSpelt members record how the file wrote the flags, an absent attribute included.
    // The loaded mark is what ExtensionsInUse goes by when no validation names the uuid.
    ValidationExtension extension{.uuid = element.TextAttr("uuid"),
                                  .allowsSeveral = allowsSeveral && IsTrueWord(*allowsSeveral),
                                  .showsColors = showsColors && IsTrueWord(*showsColors),
                                  .allowsSeveralAsSpelt = BoolSpellingOf(allowsSeveral),
                                  .showsColorsAsSpelt = BoolSpellingOf(showsColors),
                                  .loaded = true};
    for (const auto item : list.Children({kUri, "item"})) {
      const auto index = item.IntAttr("index");
      const auto color = item.Child({kUri, "color"});
      // An item without a color, or without an index that fits u32, is left out while the rest of
      // the list stays. If an index occurs twice, the later color replaces the earlier.
      if (!index || !std::in_range<u32>(*index) || !color) continue;
      extension.itemColors[static_cast<u32>(*index)] = ReadColorAttributes(color);
    }
    store_.Add(std::move(extension));
  }

  IValidationExtensions& store_;
};

void WriteDvExtColor(KXmlWriter& out, const XlsbColor& color) {
  switch (color.kind) {
    case ColorKind::Indexed: out.WriteAttrInt(u"s:indexed", static_cast<u8>(color.value)); break;
    case ColorKind::Theme: out.WriteAttrInt(u"s:theme", color.value); break;
    // Written with eight digits, so that the value 0x12 becomes 00000012, which the reader parses
    // in base 16.
    case ColorKind::Rgb: out.WriteAttrUInt(u"s:rgb", color.value, UIntFormat::Hex32); break;
    case ColorKind::Automatic: out.WriteAttrBool(u"s:auto", true); break;
    // Returns at once, so that no tint is written where there is no color to apply it to.
    case ColorKind::None: return;
  }
  if (color.tint != 0) out.WriteAttrDouble(u"s:tint", color.tint);
}

void WriteDvExtElement(KXmlWriter& out, const ValidationExtension& extension) {
  out.WriteElement(u"dvExt", [&] {
    out.WriteAttr(u"uuid", extension.uuid);
    out.WriteElement(u"list", [&] {
      out.WriteAttrBool(u"multiSupport", extension.allowsSeveral, extension.allowsSeveralAsSpelt);
      out.WriteAttrBool(u"colorSupport", extension.showsColors, extension.showsColorsAsSpelt);
      for (const auto& item : extension.itemColors) {
        out.WriteElement(u"item", [&] {
          out.WriteAttrInt(u"index", item.first);
          out.WriteElement(u"color", [&] { WriteDvExtColor(out, item.second); });
        });
      }
    });
  });
}

/// By uuid. A validation that a file gives does not say which extension is its own, so those that
/// came with the file stay while the book has a list that they could belong to.
std::map<WStrView, const ValidationExtension*> ExtensionsInUse(const IBook& book) {
  std::set<WStrView> named;
  // One list validation on any sheet is enough to keep the loaded extensions of the whole book.
  bool hasList = false;
  for (i32 index = 0; index < book.SheetCount(); ++index) {
    for (const auto& validation : std::as_const(book.Sheet(index)).Get<IValidations>().All()) {
      const auto& uuid = validation.Texts().extensionUuid;
      if (!uuid.empty()) named.insert(uuid);
      hasList = hasList || validation.type == ValidationType::List;
    }
  }
  // Keys and pointers lead into the store, so the result is good only while the store stays
  // unchanged. Of two extensions with the same uuid the later one remains.
  std::map<WStrView, const ValidationExtension*> inUse;
  for (const auto& extension : book.Get<IValidationExtensions>().All()) {
    // An extension without the loaded mark needs a validation that names its uuid; a list
    // somewhere in the book does not keep it.
    if ((extension.loaded && hasList) || named.contains(extension.uuid)) {
      inUse[extension.uuid] = &extension;
    }
  }
  return inUse;
}

}  // namespace

void ReadDataValidationExt(OpenXmlPart& item, IBook& book) {
  KCustomValidationExtsReader reader(book);
  item.Read(reader);
}

void WriteDataValidationExt(const KXlsbWriterEnv& env) {
  // Asks whether the store is empty, not whether anything is in use. If the extensions are all
  // temporary or unused, the item is still written, with an empty root.
  if (env.Book().Get<IValidationExtensions>().All().empty()) return;
  auto& part = env.GetWorkbookPart().AddCustomXmlPart();
  WriteXmlPart(part, u"dvExts", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kUri);
    // WriteDvExtColor writes the prefix as part of plain names such as s:rgb, so without this
    // declaration the prefix would be unbound and the item would not be valid XML with namespaces.
    out.DeclareNamespace(u"s", xmlns::kSpreadsheet);
    for (const auto& [uuid, extension] : ExtensionsInUse(env.Book())) {
      if (!extension->temporary) WriteDvExtElement(out, *extension);
    }
  });
  WriteDataStoreItem(part, item_id::kValidationExtensions, {kUri});
}

}  // namespace xlsb
