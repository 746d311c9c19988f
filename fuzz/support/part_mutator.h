// Mutations inside the parts of a package, whose archive and checksums stay sound.
#pragma once

#include "fuzz/support/dice.h"

namespace fuzz {

/// How often a part of this name is chosen, compared with the others; 0 for never.
using PartWeight = size_t (*)(std::string_view name);

/// Changes some bytes of a part, mostly without breaking its records or its XML.
void MutatePart(Bytes& part, Dice& dice);

/// The package with a few changes to one of its parts, or with a relationship led to a part that
/// another part's relationship of the same type leads to.
Bytes MutatePackage(ByteView zip, PartWeight weight, Dice dice);

/// The package with some records or an element of a similar part of the donor.
Bytes SplicePackages(ByteView zip, ByteView donorZip, PartWeight weight, Dice dice);

}  // namespace fuzz
