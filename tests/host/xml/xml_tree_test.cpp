#include "host/xml/xml_tree.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "sdk/results.h"
#include "tests/support/package.h"

namespace test {
namespace {

TEST(XmlTree, ResolvesNamesByNamespaceAndExpandsNoEntity) {
  const auto document =
      host::ParseXml(BytesOf("<r xmlns='one' xmlns:p='two'>"
                             "<p:c id='1' p:id='2'>&e;&lt;</p:c><c xmlns='two'> </c><c/></r>"));
  const auto found = host::ElementOf(document.document_element()).Children({"two", "c"});

  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(found[0].IntAttr("id"), 1);
  EXPECT_EQ(found[0].IntAttr({"two", "id"}), 2);
  EXPECT_EQ(found[0].Text(), u"&e;<");
  EXPECT_EQ(found[1].Text(), u" ");
}

TEST(XmlTree, ACopyTakesItsNamespacesAndLineEndsAlong) {
  const auto source = host::ParseXml(BytesOf("<r xmlns:a='1' xmlns:b='2'><a:c>x&#13;\n</a:c></r>"));
  const auto target = host::ParseXml(BytesOf("<t xmlns:a='other' xmlns:b='2'/>"));
  const auto copy = host::AppendCopy(target.first_child(), source.first_child().first_child());
  EXPECT_EQ(host::ToMarkup(copy), "<a:c xmlns:a=\"1\">x&#13;\n</a:c>");
}

TEST(XmlTree, RefusesMalformedDeepAndDenseDocuments) {
  const auto deep = Repeated("<a>", 100'000) + Repeated("</a>", 100'000);
  EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf(deep)); }), kLimitExceeded);
  const auto dense = "<r>" + Repeated("<a/>", 300'000) + "</r>";
  EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf(dense)); }), kLimitExceeded);
  EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf("<a><b></a>")); }), kDamagedPart);
}

// A part that is kept is written from its tree, so anything that the tree would lose, or that
// would reach the next reader of a saved part, is refused.
TEST(XmlTree, TakesOneElementWithoutDocumentType) {
  const struct {
    const char* text;
    HRESULT result;
  } cases[] = {
      {"<?xml version='1.0'?>\r\n<!-- c --><?p i?><r/> \r\n<!-- c -->", S_OK},
      {"", kDamagedPart},
      {"<?xml version='1.0'?>", kDamagedPart},
      {"<a:clrMap xmlns:a='x'/><a:theme xmlns:a='x'><a:f/></a:theme>", kDamagedPart},
      {"<r/><r/>", kDamagedPart},
      {"<r/>text", kDamagedPart},
      {"text<r/>", kDamagedPart},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><r>&x;</r>", kDamagedPart},
      {"<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
       "<r>&b;</r>",
       kDamagedPart},
      {"<!DOCTYPE r SYSTEM 'http://example.com/r.dtd'><r/>", kDamagedPart},
  };
  for (const auto& one : cases) {
    const auto bytes = BytesOf(one.text);
    EXPECT_EQ(ResultOf([&] { host::ParseXml(bytes); }), one.result) << one.text;
    EXPECT_EQ(ResultOf([&] { host::ParseXml(bytes, host::XmlDetail::Verbatim); }), one.result)
        << one.text;
  }
}

TEST(XmlTree, CountsTheDepthFromTheTagsOfAnyEncoding) {
  const auto nested = [](int depth, const std::string& inside = "") {
    return Repeated("<a>", depth) + inside + Repeated("</a>", depth);
  };
  const auto parse = [](ByteView bytes) { return ResultOf([&] { host::ParseXml(bytes); }); };
  const std::string noTags = "<b x='>' y=\"<c>\"/><!-- <c> --><![CDATA[<c>]]><?p <c>?>";
  const struct {
    std::string text;
    HRESULT result;
  } cases[] = {
      {nested(256), S_OK},
      {nested(257), kLimitExceeded},
      // Told before a parser could find the end missing.
      {Repeated("<a>", 257), kLimitExceeded},
      {nested(255, Repeated(noTags, 300)), S_OK},
      // Refused for its document type, once the scan has read past it.
      {"<!DOCTYPE a [<!ELEMENT a ANY><!-- > -->]>" + nested(256), kDamagedPart},
  };
  for (const auto& [text, result] : cases) {
    EXPECT_EQ(parse(BytesOf(text)), result) << text.substr(0, 60);
    const auto wide = u'\uFEFF' + FromUtf8(text);
    EXPECT_EQ(parse(AsBytes(wide)), result) << text.substr(0, 60);
  }
}

TEST(XmlTree, CopiesDoNotMultiplyAHugeDeclaration) {
  const auto source =
      host::ParseXml(BytesOf("<r xmlns:a='" + Repeated("u", 100'000) + "'><c/></r>"));
  pugi::xml_document target;
  EXPECT_EQ(ResultOf([&] { host::AppendCopy(target, source.first_child().first_child()); }),
            kLimitExceeded);
}

}  // namespace
}  // namespace test
