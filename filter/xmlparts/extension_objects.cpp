/*
 * Attaches extension data from custom XML to the shapes it names, and writes such data back as a
 * single item. Shapes are matched by name alone, so a finder with a moving start position spreads
 * objects of the same name over successive shapes. A separate test recognises stored items of this
 * kind, by their root and by whether they parse, so that a save can replace them.
 */
#include "filter/xmlparts/extension_objects.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <tinyxml.h>

#include "filter/drawing/xml_element.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/custom_xml.h"
#include "sdk/drawing.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using drawing::AbstractShape;

/// Finds shapes by name. A search starts after the last top-level shape found, wraps around within
/// that sheet, and only then turns to the other sheets. Each document starts at the beginning.
class KShapeFinder {
 public:
  explicit KShapeFinder(IBook& book) {
    for (i32 sheet = 0; sheet < book.SheetCount(); ++sheet) {
      const auto shapes = std::as_const(book.Sheet(sheet)).Get<ISheetDrawing>().Layer().Shapes();
      for (size_t index = 0; index < shapes.size(); ++index) {
        // Walking one top-level shape at a time gives all the shapes nested in it the same place.
        drawing::ForEachShape(shapes.subspan(index, 1), [&](AbstractShape& shape) {
          // emplace keeps an existing entry, so of several shapes with one name inside the same
          // group the first visited is found.
          byName_[shape.name].emplace(Place{sheet, index}, &shape);
        });
      }
    }
  }

  void Restart() { next_ = {}; }

  AbstractShape* Find(const WStr& name) {
    const auto named = byName_.find(name);
    if (named == byName_.end()) return nullptr;
    const auto& shapes = named->second;
    const auto isOnSheet = [&](auto at) {
      return at != shapes.end() && at->first.sheet == next_.sheet;
    };

    auto found = shapes.lower_bound(next_);
    if (!isOnSheet(found)) found = shapes.lower_bound({next_.sheet, 0});
    // The map is never empty, because a name is entered together with a shape. With the name on
    // sheet 0 at indexes 1 and 4, successive searches give 1, 4 and then 1 again.
    if (!isOnSheet(found)) found = shapes.begin();
    const auto& [place, shape] = *found;
    // A nested shape does not move the start, so names from the same group can still be found in
    // any order.
    if (!shape->IsChild()) next_ = {place.sheet, place.index + 1};
    return shape;
  }

 private:
  /// Of a top-level shape, or of the one that a shape lies in.
  struct Place {
    i32 sheet = 0;
    size_t index = 0;

    auto operator<=>(const Place&) const = default;
  };

  std::unordered_map<WStr, std::map<Place, AbstractShape*>> byName_;
  Place next_;
};

/// TinyXML recurses without a limit, so it sees no more tags than could precede a root's content.
/// It keeps what it has parsed of a text that breaks off.
std::string OpeningOf(const std::string& text) {
  constexpr int kMaxTags = 64;
  int tags = 0;
  // The text is cut just before the 65th '<'. Closing tags and comments count too, as the test
  // looks at the character alone.
  return {text.begin(),
          std::ranges::find_if(text, [&](char c) { return c == '<' && ++tags > kMaxTags; })};
}

bool HasCustomDataRoot(const std::string& text) {
  TiXmlDocument document;
  document.Parse(OpeningOf(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
  const auto* root = document.RootElement();
  const auto declares = [root](const char* attribute) {
    const char* uri = root->Attribute(attribute);
    return uri && uri == kCustomDataUri;
  };
  // The root is tested first because declares dereferences it. Both the default and the prefixed
  // declaration must be present.
  return root && root->ValueStr() == "s:customData" && declares("xmlns") && declares("xmlns:s");
}

bool IsWellFormed(const std::string& text) {
  XmlAttrDefaultHandler ignore;
  const auto stream = CreateMemoryStream({text.begin(), text.end()});
  // The whole text is parsed here, since the root test saw no more than its opening.
  return Succeeded(ResultOf([&] { ReadXml(*stream, ignore); }));
}

}  // namespace

void ApplyCustomXmlExtDataToShapes(IBook& book) {
  const auto objects = book.Get<ICustomXmlStore>().ExtensionObjects();
  if (objects.empty()) return;
  KShapeFinder finder(book);
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& object = objects[i];
    // Restarting at a change of item relies on the objects of one item lying next to each other.
    if (i > 0 && object.item != objects[i - 1].item) finder.Restart();
    if (auto* shape = finder.Find(object.name)) shape->extData = {object.type, object.data};
  }
}

bool IsMakerCustomData(const CustomXmlItem& item) {
  // A plain search settles most texts without a conversion or a parse.
  if (item.text.find(FromUtf8(kCustomDataUri)) == WStr::npos) return false;
  const auto text = ToUtf8(item.text);
  return HasCustomDataRoot(text) && IsWellFormed(text);
}

void WriteMakerCustomData(WorkbookPart& workbook, std::span<const ExtensionObject> objects) {
  if (objects.empty()) return;
  auto& part = workbook.AddCustomXmlPart();
  WriteXmlPart(part, u"s:customData", [&](KXmlWriter& out) {
    // Both declarations are needed: the inner elements have no prefix, and HasCustomDataRoot asks
    // for the two of them when it meets this item again.
    out.DeclareNamespace({}, kCustomDataUri);
    out.DeclareNamespace(u"s", kCustomDataUri);
    out.WriteElement(u"extobjs", [&] {
      for (const auto& object : objects) {
        WriteElement(out, u"extobj", {{u"name", object.name}}, [&] {
          WriteElement(out, u"extobjdata", {{u"type", object.type}, {u"data", object.data}});
        });
      }
    });
  });
  WriteDataStoreItem(part, NewItemId());
}

}  // namespace xlsb
