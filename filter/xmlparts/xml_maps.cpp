/*
 * Hands the stored XML maps to the host on import, and on save writes them out again element by
 * element. Import passes the raw stream with the imported connections, so these must be known by
 * then. WriteXmlMaps goes ahead only when HasCompleteSchemas finds a schema with content for each
 * map; KXmlMapsWriter then writes the schemas, followed by the maps, and turns each connection
 * into its id in the saved file.
 */
#include "filter/xmlparts/xml_maps.h"

#include <algorithm>
#include <set>

#include "filter/core/import_context.h"
#include "filter/reader/imported_links.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/package_parts.h"
#include "sdk/xml_maps.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

// One fault stops the whole part: an empty schema, even one that no map uses, or a map whose
// schema is not there. With schemas A and B, a map that names C gives false.
bool HasCompleteSchemas(const IXmlMaps& maps) {
  std::set<WStrView> ids;
  for (const auto& schema : maps.Schemas()) {
    if (schema.content.empty()) return false;
    ids.insert(schema.id);
  }
  return std::ranges::all_of(maps.Maps(),
                             [&](const XmlMap& map) { return ids.contains(map.schemaId); });
}

class KXmlMapsWriter {
 public:
  KXmlMapsWriter(OpenXmlPart& part, const SavedLinks& links) : out_(part), links_(links) {}

  // Like Excel's, the part has no declaration.
  void Write(const IXmlMaps& maps) {
    out_.WriteElement(u"MapInfo", [&] {
      out_.DeclareNamespace({}, xmlns::kSpreadsheet);
      out_.WriteAttr(u"SelectionNamespaces", maps.SelectionNamespaces());
      for (const auto& schema : maps.Schemas()) WriteSchema(schema);
      for (const auto& map : maps.Maps()) WriteMap(map);
    });
    // Needed although no declaration was started, because this commits the output and finishes the
    // part.
    out_.EndDocument();
  }

 private:
  void WriteSchema(const XmlSchema& schema) {
    out_.WriteElement(u"Schema", [&] {
      out_.WriteAttr(u"ID", schema.id);
      // This and the next two attributes are left out when empty; the ID is written in any case.
      out_.WriteAttrText(u"SchemaRef", schema.references, {});
      out_.WriteAttrText(u"Namespace", schema.targetNamespace, {});
      out_.WriteAttrText(u"SchemaLanguage", schema.language, {});
      // The content is markup already, and escaping it would turn its tags into text.
      out_.WriteRaw(schema.content);
    });
  }

  void WriteMap(const XmlMap& map) {
    out_.WriteElement(u"Map", [&] {
      out_.WriteAttrInt(u"ID", map.id);
      out_.WriteAttr(u"Name", map.name);
      out_.WriteAttr(u"RootElement", map.rootElement);
      out_.WriteAttr(u"SchemaID", map.schemaId);
      WriteFlag(u"ShowImportExportValidationErrors", map.showValidationErrors,
                map.showValidationErrorsAsSpelt);
      WriteFlag(u"AutoFit", map.autoFit, map.autoFitAsSpelt);
      WriteFlag(u"Append", map.append, map.appendAsSpelt);
      WriteFlag(u"PreserveSortAFLayout", map.preserveSortAndFilterLayout,
                map.preserveSortAndFilterLayoutAsSpelt);
      WriteFlag(u"PreserveFormat", map.preserveFormat, map.preserveFormatAsSpelt);
      if (map.dataBinding) WriteDataBinding(*map.dataBinding);
    });
  }

  void WriteDataBinding(const XmlDataBinding& binding) {
    // Whether the attribute appears and what it says are decided apart: a binding that names a
    // connection but has none to point to is written with the id 0.
    const auto id = binding.connection ? links_.ConnectionIdOf(*binding.connection) : 0;
    out_.WriteElement(u"DataBinding", [&] {
      if (binding.namesConnection) out_.WriteAttrInt(u"ConnectionID", id);
      // The optional members keep an absent attribute apart from an empty or false one, so only
      // what is set gets written. The load mode has no such state and is always written.
      if (binding.fileBinding) {
        WriteFlag(u"FileBinding", *binding.fileBinding, binding.fileBindingAsSpelt);
      }
      if (binding.name) out_.WriteAttr(u"DataBindingName", *binding.name);
      if (binding.fileBindingName) out_.WriteAttr(u"FileBindingName", *binding.fileBindingName);
      out_.WriteAttrInt(u"DataBindingLoadMode", binding.loadMode);
    });
  }

  // The suite spells them as words; a file's own spelling stays.
  void WriteFlag(WStrView name, bool value, BoolSpelling asRead) {
    // A flag that the file left out is Absent and still gets written, as a word; one with any
    // other spelling is passed on with that spelling.
    const auto spelling = asRead == BoolSpelling::Absent ? BoolSpelling::Word : asRead;
    out_.WriteAttrBool(name, value, spelling);
  }

  KXmlWriter out_;
  const SavedLinks& links_;
};

}  // namespace

void ImportXmlMaps(const WorkbookPart& workbook, KXlsbImportContext& context) {
  if (auto* part = workbook.GetXmlMapsPart()) {
    // The host parses the whole part before it takes a map, so a damaged one leaves none.
    ReadUnlessDamaged([&] {
      context.Book().Get<IXmlMaps>().Import(*part->GetStream(), context.Links().connections);
    });
  }
}

void WriteXmlMaps(const KXlsbWriterEnv& env) {
  const auto& maps = env.Book().Get<IXmlMaps>();
  // Checked before the part is added, so that a book whose maps cannot be saved does not end up
  // with an empty part.
  if (maps.Maps().empty() || !HasCompleteSchemas(maps)) return;
  KXmlMapsWriter(env.GetWorkbookPart().AddXmlMapsPart(), env.Links()).Write(maps);
}

}  // namespace xlsb
