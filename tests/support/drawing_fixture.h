// A sheet with a drawing, from its markup.
#pragma once

#include <gmock/gmock.h>

#include "sdk/drawing.h"
#include "tests/support/round_trip.h"
#include "tests/support/workbook_fixture.h"

namespace test {

using testing::HasSubstr;
using testing::Not;

inline const std::string kDrawingPart = "xl/drawings/drawing1.xml";
inline const std::string kOfficeRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string kPng = "\x89PNG\r\n\x1A\npixels";

/// Declares xdr, a and r.
extern const std::string kDrawingPrefixes;

/// The first sheet has the drawing; its columns are 64 pixels wide and its rows 20 high.
Package WithDrawing(const std::string& anchors, WorkbookFixture workbook = {});

/// Adds a part, or a further relationship to one, and `type` is the end of an ECMA-376 type or a
/// whole one.
void AddPart(Package& package, const std::string& source, const std::string& id,
             const std::string& type, const std::string& name, const std::string& contentType,
             const std::string& content);

std::string Marker(const std::string& name, const std::string& column,
                   const std::string& columnOffset, const std::string& row,
                   const std::string& rowOffset);

/// A two-cell anchor from B2 to C3.
std::string Anchored(const std::string& shape);

// Shape elements. `identity` goes into cNvPr.
std::string Sp(const std::string& name, const std::string& attributes = {},
               const std::string& identity = {}, const std::string& content = {});
std::string Pic(const std::string& blip, const std::string& properties = {});
std::string Frame(const std::string& uri, const std::string& content);
std::string Group(const std::string& shapes);

std::string Alternatives(const std::string& choiceAttributes, const std::string& choice,
                         const std::string& fallback);

drawing::ShapeList ShapesOf(IBook& book);

/// The relationship that the first attribute of this name in a part, or the first after `after`,
/// stands for.
Link LinkBy(const Package& package, const std::string& part, const std::string& attribute,
            const std::string& after = {});

}  // namespace test
