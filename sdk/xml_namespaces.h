/*
 * Gives XML names the namespace URIs they are told apart by, as narrow-character constants fit for
 * the `uri` of an XmlName. Such names compare character by character, so a changed letter or an
 * added slash makes another namespace and elements stop matching.
 */
#pragma once

#include <string_view>

/// A URI of the host suite's own vocabularies, from its path.
#define SUITE_URI(path) "http://schemas.zendral.example" path

namespace xmlns {

inline constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kMarkupCompatibility =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view kSpreadsheet =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kSpreadsheetDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr std::string_view kChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view kSlicer =
    "http://schemas.microsoft.com/office/drawing/2010/slicer";
inline constexpr std::string_view kDrawing2010 =
    "http://schemas.microsoft.com/office/drawing/2010/main";
// The macro relies on the joining of adjacent string literals, so its argument must itself be a
// literal, beginning with a slash.
inline constexpr std::string_view kDataTypes = SUITE_URI("/officeDocument/2020/datatype");

}  // namespace xmlns
