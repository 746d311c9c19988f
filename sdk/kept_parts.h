// Parts that nothing here interprets and that a save gives back as the package stores them: the
// people and threads of comments, a book's sensitivity label, the signatures of a macro project.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "sdk/package.h"
#include "sdk/service.h"

struct KeptPart {
  PartKind kind = PartKind::Unknown;
  /// As the file had it.
  WStr contentType;
  std::shared_ptr<const PackedContent> content;
};

/// The parts that hang off one owner, in the order in which they were added.
template <auto Id>
class IKeptParts : public Service<Id> {
 public:
  virtual std::span<const KeptPart> Parts() const = 0;
  virtual void Add(KeptPart part) = 0;
};

/// Those of the package itself, of the workbook, and of a sheet.
using IPackageKeptParts = IKeptParts<BookService::PackageKeptParts>;
using IBookKeptParts = IKeptParts<BookService::KeptParts>;
using ISheetKeptParts = IKeptParts<SheetService::KeptParts>;
