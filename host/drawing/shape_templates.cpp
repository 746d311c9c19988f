/*
 * Holds the skeleton elements from which a shape without usable markup of its own is written.
 * TemplateOf picks one by kind, and ShapeWriter appends it and then sets the id, the name and the
 * content in it. The prefixes xdr and a are used here without being declared, so a template
 * belongs under a root that declares them.
 */
#include "host/drawing/shape_templates.h"

namespace host {
namespace {

constexpr std::string_view kShape = R"(
<xdr:sp>
  <xdr:nvSpPr><xdr:cNvPr/><xdr:cNvSpPr/></xdr:nvSpPr>
  <xdr:spPr>
    <a:prstGeom prst="rect"><a:avLst/></a:prstGeom>
    <a:solidFill><a:prstClr val="white"/></a:solidFill>
    <a:ln><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln>
  </xdr:spPr>
</xdr:sp>)";

constexpr std::string_view kConnector = R"(
<xdr:cxnSp>
  <xdr:nvCxnSpPr><xdr:cNvPr/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>
  <xdr:spPr>
    <a:prstGeom prst="line"><a:avLst/></a:prstGeom>
    <a:ln><a:solidFill><a:prstClr val="black"/></a:solidFill></a:ln>
  </xdr:spPr>
</xdr:cxnSp>)";

constexpr std::string_view kGroup = R"(
<xdr:grpSp>
  <xdr:nvGrpSpPr><xdr:cNvPr/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
  <xdr:grpSpPr/>
</xdr:grpSp>)";

constexpr std::string_view kPicture = R"(
<xdr:pic>
  <xdr:nvPicPr>
    <xdr:cNvPr/><xdr:cNvPicPr><a:picLocks noChangeAspect="1"/></xdr:cNvPicPr>
  </xdr:nvPicPr>
  <xdr:blipFill><a:blip/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>
  <xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr>
</xdr:pic>)";

constexpr std::string_view kGraphicFrame = R"(
<xdr:graphicFrame>
  <xdr:nvGraphicFramePr><xdr:cNvPr/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>
  <xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm>
  <a:graphic><a:graphicData/></a:graphic>
</xdr:graphicFrame>)";

}  // namespace

// Declares mc and a14 itself, since the root above the shapes is only sure to declare xdr, a and
// r. ShapeWriter puts the frame into the first child and the substitute into the last, so the
// choice has to stay ahead of the fallback.
const std::string_view kSlicerAlternatives = R"(
<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">
  <mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14"/>
  <mc:Fallback/>
</mc:AlternateContent>)";

std::string_view TemplateOf(drawing::ShapeKind kind) {
  switch (kind) {
    case drawing::ShapeKind::Connector: return kConnector;
    case drawing::ShapeKind::Group: return kGroup;
    case drawing::ShapeKind::Picture: return kPicture;
    case drawing::ShapeKind::GraphicFrame: return kGraphicFrame;
    // Kinds without a template of their own, such as Ink, start as a plain rectangle.
    default: return kShape;
  }
}

}  // namespace host
