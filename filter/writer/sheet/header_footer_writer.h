#pragma once

#include "sdk/page_setup.h"

namespace xlsb {

/// Joins the sections that are not empty, each after its code "&L", "&C" or "&R".
WStr BuildHeaderFooterText(const HeaderFooterSectionTexts& sections);

/// The same, without the code of the host's default font where a section begins with it.
WStr BuildHeaderFooterTextStrippingDefaultFont(const HeaderFooterSectionTexts& sections);

}  // namespace xlsb
