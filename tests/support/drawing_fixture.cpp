/*
 * Builds the XML of a sheet's drawing by joining strings, and wraps it into a package. The
 * fragments nest: a shape goes into an anchor, and the anchors into WithDrawing, which supplies
 * the root element and its namespaces. Arguments go in as they are, without escaping, so a caller
 * can pass markup but has to escape plain text.
 */
#include "tests/support/drawing_fixture.h"

#include "platform/text.h"

namespace test {

const std::string kDrawingPrefixes =
    R"( xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

Package WithDrawing(const std::string& anchors, WorkbookFixture workbook) {
  // The id is written before the relationship exists. It relies on Relate giving rId1 to the
  // sheet's first relationship, so nothing else may be related from the sheet earlier.
  workbook.sheets[0].after.push_back(Record{BrtDrawing}.Text(u"rId1"));
  auto package = MakePackage(workbook);
  package.Add(kSheetPart, PartKind::Drawing, kDrawingPart,
              "<xdr:wsDr" + kDrawingPrefixes + ">" + anchors + "</xdr:wsDr>");
  return package;
}

// A second call for the same part replaces its content and content type, so a further relationship
// needs the same content passed again.
void AddPart(Package& package, const std::string& source, const std::string& id,
             const std::string& type, const std::string& name, const std::string& contentType,
             const std::string& content) {
  package.parts[name] = BytesOf(content);
  package.contentTypes[name] = contentType;
  package.Relate(source,
                 {id, type.starts_with("http") ? type : kOfficeRelationships + "/" + type, name});
}

std::string Marker(const std::string& name, const std::string& column,
                   const std::string& columnOffset, const std::string& row,
                   const std::string& rowOffset) {
  return "<xdr:" + name + "><xdr:col>" + column + "</xdr:col><xdr:colOff>" + columnOffset +
         "</xdr:colOff><xdr:row>" + row + "</xdr:row><xdr:rowOff>" + rowOffset +
         "</xdr:rowOff></xdr:" + name + ">";
}

// Columns and rows count from 0, so 1, 1 is B2 and 2, 2 is C3. With zero offsets the shape ends at
// the top left corner of C3 and covers just B2.
std::string Anchored(const std::string& shape) {
  return "<xdr:twoCellAnchor>" + Marker("from", "1", "0", "1", "0") +
         Marker("to", "2", "0", "2", "0") + shape + "<xdr:clientData/></xdr:twoCellAnchor>";
}

// `attributes` follows the tag name directly, so it needs a leading space.
std::string Sp(const std::string& name, const std::string& attributes, const std::string& identity,
               const std::string& content) {
  return "<xdr:sp" + attributes + R"(><xdr:nvSpPr><xdr:cNvPr id="7" name=")" + name + '"' +
         (identity.empty() ? "/>" : ">" + identity + "</xdr:cNvPr>") +
         R"(<xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="star5"/></xdr:spPr>)" + content +
         "</xdr:sp>";
}

std::string Pic(const std::string& blip, const std::string& properties) {
  return R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="8" name="Photo"/><xdr:cNvPicPr>)" + properties +
         "</xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>" + blip +
         "</xdr:blipFill><xdr:spPr/></xdr:pic>";
}

std::string Frame(const std::string& uri, const std::string& content) {
  return R"(<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id="9" name="Frame"/>)"
         R"(<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>)"
         R"(<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm>)"
         R"(<a:graphic><a:graphicData uri=")" +
         uri + "\">" + content + "</a:graphicData></a:graphic></xdr:graphicFrame>";
}

// The children's space is 127000 wide and the group 63500, so distances in x are halved: a child's
// 128270 becomes 6350 + (128270 - 1270) / 2 = 69850. The children's height is 0, which leaves no
// vertical scale to divide by.
std::string Group(const std::string& shapes) {
  return R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="10" name="Group"/><xdr:cNvGrpSpPr/>)"
         R"(</xdr:nvGrpSpPr><xdr:grpSpPr><a:xfrm><a:off x="6350" y="12700"/>)"
         R"(<a:ext cx="63500" cy="63500"/><a:chOff x="1270" y="0"/><a:chExt cx="127000" cy="0"/>)"
         "</a:xfrm></xdr:grpSpPr>" +
         shapes + "</xdr:grpSp>";
}

// The space before the attributes is already written here. Only mc is declared, so a prefix named
// in Requires has to be declared by the caller.
std::string Alternatives(const std::string& choiceAttributes, const std::string& choice,
                         const std::string& fallback) {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
         "<mc:Choice " +
         choiceAttributes + ">" + choice + "</mc:Choice><mc:Fallback>" + fallback +
         "</mc:Fallback></mc:AlternateContent>";
}

drawing::ShapeList ShapesOf(IBook& book) {
  return book.Sheet(0).Get<ISheetDrawing>().Layer().Shapes();
}

Link LinkBy(const Package& package, const std::string& part, const std::string& attribute,
            const std::string& after) {
  const auto text = package.TextOf(part);
  // The leading space keeps `id` from matching inside `r:id`, so a prefixed attribute is asked for
  // with its prefix. If the attribute or `after` is not found, substr gets npos and throws
  // std::out_of_range.
  const auto lead = " " + attribute + "=\"";
  const auto value = text.substr(text.find(lead, text.find(after))).substr(lead.size());
  return package.LinkOf(part, FromUtf8(value.substr(0, value.find('"'))));
}

}  // namespace test
