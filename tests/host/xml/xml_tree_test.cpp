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
                             "<p:c id='1' p:id='2'>&amp;e;&lt;</p:c><c xmlns='two'> </c><c/></r>"));
  const auto found = host::ElementOf(document.document_element()).Children({"two", "c"});

  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(found[0].IntAttr("id"), 1);
  EXPECT_EQ(found[0].IntAttr({"two", "id"}), 2);
  EXPECT_EQ(found[0].Text(), u"&e;<");
  EXPECT_EQ(found[1].Text(), u" ");
  // The parser would keep a reference to an entity that nothing declares as text.
  for (const char* text : {"<r>&e;</r>", "<r a='&entity;'/>", "<r>&ltx;</r>"}) {
    EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf(text)); }), kDamagedPart) << text;
  }
}

// A part that parses may still be kept as its bytes only when a reader of them takes them.
TEST(XmlTree, TellsMarkupInTheEncodingThatItDeclares) {
  const auto utf16 = [](std::u16string_view text) {
    Bytes bytes{0xFF, 0xFE};
    for (const char16_t c : text) bytes.insert(bytes.end(), {u8(c & 0xFF), u8(c >> 8)});
    return bytes;
  };
  const struct {
    const char* name;
    Bytes bytes;
    bool declared;
  } cases[] = {
      {"no declaration", BytesOf("<r/>"), true},
      {"no encoding", BytesOf("<?xml version='1.0'?><r/>"), true},
      {"UTF-8", BytesOf("<?xml version='1.0' encoding='utf-8'?><r/>"), true},
      {"a single-byte encoding", BytesOf("<?xml version='1.0' encoding='ISO-8859-1'?><r/>"), true},
      {"UTF-16 in UTF-16", utf16(u"<?xml version='1.0' encoding='UTF-16'?><r/>"), true},
      {"UTF-16 in UTF-8", BytesOf("<?xml version='1.0' encoding='UTF-16'?><r/>"), false},
      {"UTF-8 in UTF-16", utf16(u"<?xml version='1.0' encoding='UTF-8'?><r/>"), false},
      {"an unknown encoding", BytesOf("<?xml version='1.0' encoding='bogus-8'?><r/>"), false},
  };
  for (const auto& one : cases) {
    EXPECT_NO_THROW(host::ParseXml(one.bytes)) << one.name;
    EXPECT_EQ(host::DeclaresItsEncoding(one.bytes), one.declared) << one.name;
  }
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
      {"<r/>x", kDamagedPart},
      {"text<r/>", kDamagedPart},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><r>&x;</r>", kDamagedPart},
      {"<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
       "<r>&b;</r>",
       kDamagedPart},
      {"<!DOCTYPE r SYSTEM 'http://example.com/r.dtd'><r/>", kDamagedPart},
      // The declaration comes first, gives the version, and is the only instruction of its name.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><?xml-a b?><r/>", S_OK},
      {"<?xml encoding='UTF-8'?><r/>", kDamagedPart},
      {"<?xml version='1.0' standalone='maybe'?><r/>", kDamagedPart},
      {"<?xml version='1.0' encoding='UTF-8' version='1.0'?><r/>", kDamagedPart},
      {" <?xml version='1.0'?><r/>", kDamagedPart},
      {"<?XML version='1.0'?><r/>", kDamagedPart},
      {"<r><?xml version='1.0'?></r>", kDamagedPart},
  };
  for (const auto& one : cases) {
    const auto bytes = BytesOf(one.text);
    EXPECT_EQ(ResultOf([&] { host::ParseXml(bytes); }), one.result) << one.text;
    EXPECT_EQ(ResultOf([&] { host::ParseXml(bytes, host::XmlDetail::Verbatim); }), one.result)
        << one.text;
    // A tree that takes the text over reads it to its last character as well.
    EXPECT_EQ(ResultOf([&] { host::ParseXml(Bytes(bytes)); }), one.result) << one.text;
  }
}

// The parser reads names as they are spelt; a namespace-aware reader of the saved part would not.
TEST(XmlTree, TakesOnlyNamesThatResolveOnce) {
  const struct {
    const char* text;
    HRESULT result;
  } cases[] = {
      {"<r xmlns:a='1' a:x='1' x='2' xml:space='preserve'><a:c a:x='1'/></r>", S_OK},
      {"<r xmlns:a='1'><c xmlns:a='2' xmlns:b='1' a:x='1' b:x='2'/></r>", S_OK},
      {"<r xmlns:a='1'><c/></r><!-- a sibling's scope ends with it -->", S_OK},
      {"<r><s xmlns:a='1'/><a:c/></r>", kDamagedPart},
      {"<r><s xmlns:a='1'/><c a:x='1'/></r>", kDamagedPart},
      {"<r x='1' y='2' x='3'/>", kDamagedPart},
      {"<r xmlns:a='1' xmlns:b='1' a:x='1' b:x='2'/>", kDamagedPart},
      {"<r xmlns:a='1' xmlns:a='2'/>", kDamagedPart},
      {"<r xmlns:a=''/>", kDamagedPart},
      // Names of XML, with one colon at most, and the prefixes of XML bound as they are for good.
      {"<r\u00e9 xmlns:xml='http://www.w3.org/XML/1998/namespace' _a.b-\u00b7c='1'/>", S_OK},
      {"<r><x1/><1x/></r>", kDamagedPart},
      {"<r xmlns:a='1'><a:b:c/></r>", kDamagedPart},
      {"<r a:b:c='1' xmlns:a='1'/>", kDamagedPart},
      {"<r><a\u00a0b/></r>", kDamagedPart},
      {"<r xmlns:xml='urn:other'/>", kDamagedPart},
      {"<r xmlns:xmlns='urn:other'/>", kDamagedPart},
      {"<r xmlns:a='http://www.w3.org/XML/1998/namespace'/>", kDamagedPart},
      {"<r xmlns='http://www.w3.org/2000/xmlns/'/>", kDamagedPart},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(ResultOf([&] { host::ParseXml(BytesOf(one.text)); }), one.result) << one.text;
  }
}

// A tree is written in UTF-8 whatever its source was, so a source that is not well-formed in its
// own encoding would make a saved part that no reader takes.
TEST(XmlTree, TakesOnlyCharactersOfTheDeclaredEncoding) {
  const auto utf16 = [](std::u16string_view text, bool bigEndian = false) {
    Bytes bytes;
    for (const char16_t unit : text) {
      const u8 low = unit & 0xFF, high = unit >> 8;
      bytes.insert(bytes.end(), bigEndian ? std::initializer_list<u8>{high, low}
                                          : std::initializer_list<u8>{low, high});
    }
    return bytes;
  };
  const struct {
    const char* what;
    Bytes bytes;
    HRESULT result;
  } cases[] = {
      {"UTF-8", BytesOf("<r a='\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'/>"), S_OK},
      {"an 8-bit byte", BytesOf("<r name=\"\xFF\"/>"), kDamagedPart},
      {"a cut sequence", BytesOf("<r>\xE2\x82</r>"), kDamagedPart},
      {"an overlong '<'", BytesOf("<r>\xC0\xBC</r>"), kDamagedPart},
      {"a half of UTF-16", BytesOf("<r>\xED\xA0\x80</r>"), kDamagedPart},
      {"a control character", BytesOf("<r>\x01</r>"), kDamagedPart},
      {"a '<' in a value", BytesOf("<r Type='<x'/>"), kDamagedPart},
      {"a '<' in a double-quoted value", BytesOf("<r><c Type=\"a<b\"/></r>"), kDamagedPart},
      {"references", BytesOf("<r a='&#65;&#x1F600;&amp;&#x;'>&#9;&#xe000;&#12</r>"), S_OK},
      {"a reference to a control character", BytesOf("<r>x&#1;</r>"), kDamagedPart},
      {"a reference to no character", BytesOf("<r a='&#xFFFF;'/>"), kDamagedPart},
      {"a reference to a half", BytesOf("<r>&#55296;</r>"), kDamagedPart},
      {"zeros after the root", BytesOf(std::string("<r/>\0\0", 6)), S_OK},
      {"a zero inside", BytesOf(std::string("<r>\0</r>", 8)), kDamagedPart},
      {"Latin-1", BytesOf("<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xE9'/>"), S_OK},
      {"UTF-16", utf16(u"\uFEFF<r a='\u00E9\U0001F600'/>"), S_OK},
      {"UTF-16 without a mark", utf16(u"<r/>", true), S_OK},
      {"a lone lead", utf16(u"\uFEFF<r>\xD800</r>"), kDamagedPart},
      {"a lone trail", utf16(u"\uFEFF<r>\xDC00x</r>"), kDamagedPart},
      {"a '<' in a wide value", utf16(u"\uFEFF<r a='<'/>"), kDamagedPart},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(ResultOf([&] { host::ParseXml(one.bytes); }), one.result) << one.what;
    EXPECT_EQ(ResultOf([&] { host::ParseXml(Bytes(one.bytes)); }), one.result) << one.what;
  }
  auto oddLength = utf16(u"\uFEFF<r/>");
  oddLength.push_back(0xE9);
  EXPECT_EQ(ResultOf([&] { host::ParseXml(oddLength); }), kDamagedPart);

  const auto latin1 =
      host::ParseXml(BytesOf("<?xml version='1.0' encoding='latin1'?><r a='\xE9'/>"));
  EXPECT_EQ(host::ElementOf(latin1.document_element()).Attr("a"), u"\u00E9");
}

TEST(XmlTree, CountsTheDepthFromTheTagsOfAnyEncoding) {
  const auto nested = [](int depth, const std::string& inside = "") {
    return Repeated("<a>", depth) + inside + Repeated("</a>", depth);
  };
  const auto parse = [](ByteView bytes) { return ResultOf([&] { host::ParseXml(bytes); }); };
  const std::string noTags = "<b x='>' y=\"'\"/><!-- <c> --><![CDATA[<c>]]><?p <c>?>";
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

// The stream parser compares each attribute of an element with all the others before it lets
// them be counted, which takes minutes for a part of a few megabytes.
TEST(XmlTree, CountsTheAttributesFromTheTags) {
  const auto element = [](int attributes, const std::string& value = "1") {
    std::string text = "<c";
    for (int i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "='" + value + "'";
    return text + "/>";
  };
  const struct {
    std::string text;
    HRESULT result;
  } cases[] = {
      {"<r>" + element(1024) + "</r>", S_OK},
      {"<r>" + element(1025) + "</r>", kLimitExceeded},
      {"<r>" + element(1, Repeated("=", 5000)) + "</r>", S_OK},
      // Told before a parser could find the end tag that does not match.
      {"<r><x></y>" + element(1025) + "</r>", kLimitExceeded},
  };
  const auto parse = [](ByteView bytes) { return ResultOf([&] { host::ParseXml(bytes); }); };
  const auto readFlat = [](ByteView bytes) {
    return ResultOf([&] { host::ReadFlatXml(bytes, [](const auto&) {}); });
  };
  for (const auto& [text, result] : cases) {
    EXPECT_EQ(parse(BytesOf(text)), result) << text.substr(0, 60);
    EXPECT_EQ(readFlat(BytesOf(text)), result) << text.substr(0, 60);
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

namespace test {
namespace {

// A part read without its tree is held to what a tree takes, and stricter where a tree would keep
// what a well-formed document cannot hold.
TEST(XmlTree, AFlatReadTakesWhatATreeTakes) {
  const std::string cases[] = {
      "<?xml version='1.0' encoding='UTF-8'?>\r\n<!-- c --><?p i?><r><c a='1'/><c/></r> \r\n",
      "\xEF\xBB\xBF<r><c/></r>",
      "<r xmlns:p='u'><p:c a='&amp;&#65;&#x1F600;'><d/></p:c></r>",
      "",
      "<r/><r/>",
      "<r/>text",
      "text<r/>",
      "<r><c></r>",
      "<!DOCTYPE r [<!ENTITY x 'y'>]><r>&x;</r>",
      "<r name=\"\xFF\"/>",
      "<r><c Type='<x'/></r>",
      "<r a='&#xFFFF;'/>",
      "<?xml version='1.0' encoding='ISO-8859-1'?><r><c a='\xE9'/></r>",
      "<?xml version='1.0' encoding='UTF-16'?><r/>",
      Repeated("<a>", 257) + Repeated("</a>", 257),
      "<r>" + Repeated("<a/>", 300'000) + "</r>",
  };
  const auto readFlat = [](ByteView bytes, std::vector<WStr>& children) {
    return ResultOf([&] {
      host::ReadFlatXml(bytes, [&](const host::FlatXmlElement& child) {
        children.push_back(WStr(child.LocalName()) + u"=" + child.Attr("a").value_or(u"-"));
      });
    });
  };
  for (const auto& text : cases) {
    const auto bytes = BytesOf(text);
    std::vector<WStr> flat, fromTree;
    const auto result = readFlat(bytes, flat);
    const auto treeResult = ResultOf([&] {
      const auto document = host::ParseXml(bytes);
      for (const auto child : host::ElementOf(document.document_element()).Children()) {
        fromTree.push_back(FromUtf8(child.LocalName()) + u"=" + child.Attr("a").value_or(u"-"));
      }
    });
    EXPECT_EQ(result, treeResult) << text.substr(0, 60);
    if (result == S_OK) {
      EXPECT_EQ(flat, fromTree) << text.substr(0, 60);
    }
  }
  for (const char* stricter : {"<r><c a='&e;'/></r>", "<r><c a='1' a='2'/></r>", "<r><p:c/></r>"}) {
    std::vector<WStr> children;
    EXPECT_EQ(readFlat(BytesOf(stricter), children), kDamagedPart) << stricter;
  }
}

}  // namespace
}  // namespace test
