// What the user may do on a locked sheet. Passwords are only carried, never checked.
#pragma once

#include "sdk/protection_hash.h"
#include "sdk/range.h"
#include "sdk/service.h"

struct SheetProtection {
  bool locked = false;

  /// The 16-bit verifier of a password; 0 for none.
  u16 legacyHash = 0;
  IsoProtectionHash hash;

  // What stays allowed while the sheet is locked.
  bool editObjects = true;
  bool editScenarios = true;
  bool selectLockedCells = true;
  bool selectUnlockedCells = true;
  bool formatCells = false;
  bool formatColumns = false;
  bool formatRows = false;
  bool insertColumns = false;
  bool insertRows = false;
  bool insertHyperlinks = false;
  bool deleteColumns = false;
  bool deleteRows = false;
  bool sort = false;
  bool useAutoFilter = false;
  bool usePivotTables = false;
};

/// Cells of a locked sheet that may be edited with a password of their own, or by certain users.
struct ProtectedRange {
  WStr title;
  RangeList ranges;
  u16 legacyHash = 0;
  IsoProtectionHash hash;

  /// Who needs no password, in the text form of platform/security_descriptor.h; may be empty.
  WStr securityDescriptor;
};

class ISheetProtection : public Service<SheetService::Protection> {
 public:
  virtual const SheetProtection& Protection() const = 0;
  virtual void SetProtection(const SheetProtection& protection) = 0;

  /// In the order of adding; valid until one is added.
  virtual std::span<const ProtectedRange> ProtectedRanges() const = 0;
  virtual void AddProtectedRange(ProtectedRange range) = 0;
};
