// A book's locks. A password is a 16-bit verifier (0 for none) or, in its place, a hash.
#pragma once

#include <optional>

#include "sdk/protection_hash.h"
#include "sdk/service.h"

struct BookProtection {
  bool isProtected = false;
  bool lockStructure = false;
  bool lockWindows = false;
  u16 verifier = 0;
  IsoProtectionHash hash;

  /// The change history cannot be turned off; this lock has a password of its own.
  bool lockRevisions = false;
  u16 revisionsVerifier = 0;
  IsoProtectionHash revisionsHash;

  /// The flags as the file had them; none for protection that the host set.
  std::optional<u16> flagsAsRead;

  friend bool operator==(const BookProtection&, const BookProtection&) = default;
};

/// Who may write to the file.
struct FileSharing {
  bool writeReserved = false;
  u16 verifier = 0;
  IsoProtectionHash hash;

  bool readOnlyRecommended = false;

  /// The word that recommended it, as the file spelt it; none for a recommendation of the host.
  std::optional<u16> readOnlyRecommendedAsRead;

  /// The user followed the recommendation.
  bool openedReadOnly = false;

  friend bool operator==(const FileSharing&, const FileSharing&) = default;
};

class IBookProtection : public Service<BookService::Protection> {
 public:
  virtual const BookProtection& Protection() const = 0;
  virtual void SetProtection(const BookProtection& protection) = 0;

  virtual const FileSharing& Sharing() const = 0;
  virtual void SetSharing(const FileSharing& sharing) = 0;
};
