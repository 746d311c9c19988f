/*
 * Reads a part of XML maps into schemas, maps and data bindings, then finds and updates the maps
 * by id. Import takes the schemas first, because a map is kept only if its schema was. Cells must
 * be bound after Import, as BindCell drops a cell whose map is not there yet.
 */
#include "host/xmlparts/xml_maps.h"

#include <set>
#include <utility>

#include "host/xml/xml_tree.h"
#include "platform/text.h"
#include "sdk/xml_namespaces.h"

namespace host {
namespace {

XmlSchema ReadSchema(XmlElement element) {
  XmlSchema schema{element.TextAttr("ID"), element.TextAttr("SchemaRef"),
                   element.TextAttr("Namespace"), element.TextAttr("SchemaLanguage")};
  // The copy declares the prefixes that the schema inherits from the elements around it.
  pugi::xml_document content;
  // The copies go into a document of their own, so the markup printed from it stands without the
  // rest of the part. With no elements to copy it is empty, by which Import knows a schema to
  // leave out.
  for (const auto child : element.Children()) AppendCopy(content, NodeOf(child));
  schema.content = FromUtf8(ToMarkup(content));
  return schema;
}

// `connections` leads from the id stored in the part to the value that the binding keeps. That an
// id was named is recorded apart, so it is still known when the id leads nowhere.
XmlDataBinding ReadDataBinding(XmlElement element, const std::map<u32, i32>& connections) {
  XmlDataBinding binding{.namesConnection = element.Attr("ConnectionID").has_value(),
                         .name = element.Attr("DataBindingName"),
                         .fileBindingName = element.Attr("FileBindingName"),
                         .fileBinding = element.BoolAttr("FileBinding"),
                         .fileBindingAsSpelt = BoolSpellingOf(element.Attr("FileBinding"))};
  // A missing id becomes -1, which no u32 can be, and so skips the lookup like any id out of
  // range. With connections {5: 0}, "5" sets 0, while "7" leaves `connection` as it was made.
  const auto id = element.IntAttr("ConnectionID").value_or(-1);
  const auto found =
      std::in_range<u32>(id) ? connections.find(static_cast<u32>(id)) : connections.end();
  if (found != connections.end()) binding.connection = found->second;
  const auto mode = element.IntAttr("DataBindingLoadMode");
  if (mode && std::in_range<u32>(*mode)) binding.loadMode = static_cast<u32>(*mode);
  return binding;
}

/// None for a map without an id that tables could name it by.
std::optional<XmlMap> ReadMap(XmlElement element, const std::map<u32, i32>& connections) {
  const auto id = element.IntAttr("ID");
  if (!id || !std::in_range<u32>(*id)) return std::nullopt;
  // An absent flag and a false one both read as false here, so the spelling is taken from the
  // attribute itself, before that difference is lost.
  const auto flag = [element](XmlName name) { return element.BoolAttr(name).value_or(false); };
  const auto spelling = [element](XmlName name) { return BoolSpellingOf(element.Attr(name)); };
  XmlMap map{
      .id = static_cast<u32>(*id),
      .name = element.TextAttr("Name"),
      .rootElement = element.TextAttr("RootElement"),
      .schemaId = element.TextAttr("SchemaID"),
      .showValidationErrors = flag("ShowImportExportValidationErrors"),
      .autoFit = flag("AutoFit"),
      .append = flag("Append"),
      .preserveSortAndFilterLayout = flag("PreserveSortAFLayout"),
      .preserveFormat = flag("PreserveFormat"),
      .showValidationErrorsAsSpelt = spelling("ShowImportExportValidationErrors"),
      .autoFitAsSpelt = spelling("AutoFit"),
      .appendAsSpelt = spelling("Append"),
      .preserveSortAndFilterLayoutAsSpelt = spelling("PreserveSortAFLayout"),
      .preserveFormatAsSpelt = spelling("PreserveFormat"),
  };
  if (const auto binding = element.Child({xmlns::kSpreadsheet, "DataBinding"})) {
    map.dataBinding = ReadDataBinding(binding, connections);
  }
  return map;
}

}  // namespace

void XmlMaps::Import(IStream& part, const std::map<u32, i32>& connections) {
  // Verbatim, because the content of the schemas is printed from this tree: otherwise their
  // comments, instructions and some white space would be gone.
  const auto document = ParseXml(ReadAll(part), XmlDetail::Verbatim);
  const auto root = ElementOf(document.document_element());
  selectionNamespaces_ = root.TextAttr("SelectionNamespaces");
  // A schema without its document is damaged, and so is a map without its schema: neither can be
  // saved, so neither is taken, and what was bound to such a map is no longer bound once read.
  std::set<WStr> schemaIds;
  for (const auto element : root.Children({xmlns::kSpreadsheet, "Schema"})) {
    auto schema = ReadSchema(element);
    if (schema.content.empty()) continue;
    schemaIds.insert(schema.id);
    schemas_.push_back(std::move(schema));
  }
  for (const auto element : root.Children({xmlns::kSpreadsheet, "Map"})) {
    auto map = ReadMap(element, connections);
    // The order of the checks matters: emplace comes last, so a map refused for its schema does
    // not occupy its id. Of two maps with one id the first stays. The size before the push_back is
    // the place that the map is about to get.
    if (map && schemaIds.contains(map->schemaId) &&
        mapsById_.emplace(map->id, maps_.size()).second) {
      maps_.push_back(std::move(*map));
    }
  }
}

const XmlMap* XmlMaps::FindMap(u32 id) const {
  const auto found = mapsById_.find(id);
  return found == mapsById_.end() ? nullptr : &maps_[found->second];
}

void XmlMaps::SetConnection(u32 mapId, i32 connection) {
  const auto found = mapsById_.find(mapId);
  if (found == mapsById_.end()) return;
  auto& binding = maps_[found->second].dataBinding;
  // A map that was read without a binding gets one here, so that it can hold the connection.
  if (!binding) binding.emplace();
  binding->connection = connection;
  binding->namesConnection = true;
}

void XmlMaps::BindCell(i32 sheetIndex, MappedCell cell) {
  if (FindMap(cell.node.mapId)) cellsBySheet_[sheetIndex].push_back(std::move(cell));
}

std::span<const MappedCell> XmlMaps::MappedCells(i32 sheetIndex) const {
  // A sheet without cells gives an empty span and no entry. The span of another holds until
  // BindCell adds to that sheet.
  const auto found = cellsBySheet_.find(sheetIndex);
  if (found == cellsBySheet_.end()) return {};
  return found->second;
}

}  // namespace host
