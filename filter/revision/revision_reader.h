// Reads the history or the users of a package on their own. A missing part is thrown with its code;
// so is the first failure to read one, once the sink has had its closing calls.
#pragma once

#include "sdk/change_history.h"
#include "sdk/package.h"

namespace xlsb {

class KXlsbImportContext;

class RevisionReader {
 public:
  /// Throws kWorkbookPartMissing when the stream holds no workbook.
  explicit RevisionReader(IStream& package);

  void LoadHeadersAndUsers(IHeaderSink& sink);
  void LoadUsernames(IUserSink& sink);
  void LoadRevisions(KXlsbImportContext& context, ImportMode mode);

  /// The package, with these users in place of its own.
  ComPtr<IStream> CopyWithUsers(std::span<const SharedUser> users);

 private:
  OpenXmlPart& RequirePart(PartKind kind, HRESULT whenMissing) const;
  void ReadComments(KXlsbImportContext& context, IRevisionImporter& importer) const;

  std::unique_ptr<SpreadsheetDocument> document_;
};

}  // namespace xlsb
