// Changes to an XML tree that leave it well-formed.
#pragma once

#include <pugixml.hpp>

#include "fuzz/support/dice.h"

namespace fuzz {

/// Changes a value or a name, or drops, repeats or nests an element or an attribute.
void MutateXml(pugi::xml_document& document, Dice& dice);

/// Copies one of the donor's elements into the document.
void SpliceXml(pugi::xml_document& document, const pugi::xml_document& donor, Dice& dice);

}  // namespace fuzz
