#pragma once

#include "filter/reader/sheet_source.h"

namespace xlsb {

/// Reads the sheet's comments part, when it has one. A comment joins the shape that the VML part
/// has made for its cell, or gets a new one.
void ReadComments(const SheetSource& source);

}  // namespace xlsb
