#pragma once

#include <set>

#include "filter/formula/decoder.h"
#include "sdk/change_history.h"

namespace xlsb {

/// What the readers of one history share.
struct RevisionImport {
  RevisionImport(KXlsbImportContext& importContext, IRevisionImporter& hostImporter)
      : context(importContext), importer(hostImporter), decoder(context, importer.Binder()) {}

  /// For a change whose own flag may be out of date: the headers know better.
  void LookUpReviewed(RevisionPrefix& change) const {
    change.reviewed = reviewedIds.contains(change.id);
  }

  KXlsbImportContext& context;
  IRevisionImporter& importer;
  KXlsbFormulaDecoder decoder;
  /// Of all the headers read so far.
  std::set<u32> reviewedIds;
};

}  // namespace xlsb
