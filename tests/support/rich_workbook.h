#pragma once

#include "tests/support/package.h"

namespace test {

/// A workbook with a little of most features, for what must hold across them all. An open reads
/// every one of its parts.
Package RichWorkbook();

}  // namespace test
