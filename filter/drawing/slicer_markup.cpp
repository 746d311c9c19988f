// A slicer's frame, and what stands in for it where slicers are not known.
#include "filter/drawing/drawing_write_callback.h"
#include "filter/drawing/write_helper.h"
#include "filter/drawing/xml_element.h"
#include "platform/text.h"
#include "sdk/settings.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr std::string_view kRectangle = R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)";

constexpr std::string_view kFallbackIdentity =
    R"(<xdr:nvSpPr><xdr:cNvPr id="0" name=""/>)"
    R"(<xdr:cNvSpPr><a:spLocks noTextEdit="1"/></xdr:cNvSpPr></xdr:nvSpPr>)";

constexpr std::string_view kFallbackLook =
    R"(<a:solidFill><a:prstClr val="white"/></a:solidFill>)"
    R"(<a:ln w="1"><a:solidFill><a:prstClr val="green"/></a:solidFill></a:ln>)";

WStr FallbackText() {
  return drax::kCachedTr(
      "yq_yq_dap",
      "This shape represents a slicer.\n\n"
      "Slicers can't be used in this version, please update to latest version of Vyx Office.",
      "TX_DAP_Fallback_Shape_Tip");
}

// DrawingML fixes the order of shape properties as transform, geometry, fill, line. A caller that
// adds a look must therefore write it after this call.
void WriteGeometry(IXmlWriter& writer, const drawing::Transform2D& transform) {
  drawing::writeTransform(writer, transform);
  writer.WriteRawBytes(kRectangle);
}

// The schema wants bodyPr, lstStyle and then the paragraph. The size is in hundredths of a point,
// so 1100 is 11 pt.
void WriteFallbackText(IXmlWriter& writer) {
  WriteElement(writer, u"a:bodyPr", {{u"vertOverflow", u"clip"}, {u"horzOverflow", u"clip"}});
  WriteElement(writer, u"a:lstStyle");
  WriteElement(writer, u"a:p", {}, [&] {
    WriteElement(writer, u"a:r", {}, [&] {
      WriteElement(writer, u"a:rPr", {{u"sz", u"1100"}});
      WriteElement(writer, u"a:t", {}, [&] { writer.WriteText(FallbackText()); });
    });
  });
}

}  // namespace

// The shape must have a graphic, as it is dereferenced unchecked. The prefix is declared on the
// element itself, so the surrounding markup need not know it.
void KYqDrawingWriteCallback::writeSlicer(IXmlWriter& writer, const Shape& shape) {
  WriteElement(writer, u"sle:slicer",
               {{u"xmlns:sle", FromUtf8(xmlns::kSlicer)}, {u"name", shape.graphic->slicerName}});
}

// The first attribute goes on the element that the caller has open, so call this before that
// element gets any content. It resets the default namespace for everything inside.
void KYqDrawingWriteCallback::writeSlicerFallBack(IXmlWriter& writer, const Shape& shape) {
  writer.WriteAttr(u"xmlns", u"");
  WriteElement(writer, u"xdr:sp", {{u"macro", u""}, {u"textlink", u""}}, [&] {
    writer.WriteRawBytes(kFallbackIdentity);
    WriteElement(writer, u"xdr:spPr", {}, [&] {
      WriteGeometry(writer, helper_.GetExportTransform(shape));
      writer.WriteRawBytes(kFallbackLook);
    });
    WriteElement(writer, u"xdr:txBody", {}, [&] { WriteFallbackText(writer); });
  });
}

// A shape without media, or with media that cannot be saved, still gets a whole picture element:
// the blip then merely lacks its r:embed. The relationship belongs to the helper's current part,
// which must be the drawing being written.
void KYqDrawingWriteCallback::writeSlicerAsPic(IXmlWriter& writer, const Shape& shape) {
  const auto id = shape.media ? helper_.AddImageRelationship(*shape.media) : WStr();
  WriteElement(writer, u"xdr:pic", {}, [&] {
    WriteElement(writer, u"xdr:nvPicPr", {}, [&] {
      WriteElement(writer, u"xdr:cNvPr", {{u"id", IntToText(shape.Id())}, {u"name", shape.name}});
      writer.WriteRawBytes(R"(<xdr:cNvPicPr><a:picLocks noChangeAspect="1"/></xdr:cNvPicPr>)");
    });
    WriteElement(writer, u"xdr:blipFill", {}, [&] {
      WriteElement(writer, u"a:blip", {}, [&] {
        if (!id.empty()) writer.WriteAttr(u"r:embed", id);
      });
      writer.WriteRawBytes("<a:stretch><a:fillRect/></a:stretch>");
    });
    WriteElement(writer, u"xdr:spPr", {},
                 [&] { WriteGeometry(writer, helper_.GetExportTransform(shape)); });
  });
}

}  // namespace xlsb
