// A book's macros and toolbars. To the filter they are inert data, carried from file to file.
#pragma once

#include <optional>

#include "platform/storage.h"
#include "sdk/kept_parts.h"

class IVbaProject : public Service<BookService::VbaProject> {
 public:
  /// Null when the book has no project.
  virtual const IStorage* Storage() const = 0;
  /// Drops the signatures, which hold for the project that was signed.
  virtual void SetStorage(const IStorage& project) = 0;

  /// Of the project as it is; empty once it has been replaced.
  virtual std::span<const KeptPart> Signatures() const = 0;
  virtual void AddSignature(KeptPart signature) = 0;
};

/// The content of a part that the host keeps as it is.
template <BookService Id>
class IRetainedPart : public Service<Id> {
 public:
  /// None when the book has no such part.
  virtual std::optional<ByteView> Content() const = 0;
  virtual void SetContent(ByteView content) = 0;
};

using ICommandBars = IRetainedPart<BookService::CommandBars>;
using IControlProject = IRetainedPart<BookService::ControlProject>;
