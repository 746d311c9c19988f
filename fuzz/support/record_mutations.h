// Changes to a list of records that leave each record's frame intact.
#pragma once

#include "fuzz/support/dice.h"
#include "tests/support/records.h"

namespace fuzz {

/// Changes a field, or cuts, drops, repeats, moves or retypes records. There must be some.
void MutateRecords(test::Records& records, Dice& dice);

/// Inserts a run of the donor's records. Neither list may be empty.
void SpliceRecords(test::Records& records, const test::Records& donor, Dice& dice);

}  // namespace fuzz
