// What the user may do on a locked sheet. Passwords are only carried, never checked.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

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

  /// Of a file's sheet: the word of each setting, in the record's order, of the record with the
  /// 16-bit verifier and of the one with the hash. The bits besides the setting's own are saved as
  /// they were.
  std::vector<u32> wordsAsRead{};
  std::vector<u32> hashedWordsAsRead{};

  bool operator==(const SheetProtection&) const = default;
};

enum class AccessPermission : u32 { Invisible = 0, Visible = 1, Edit = 3 };

struct RangeUser {
  WStr id;
  AccessPermission permission = AccessPermission::Edit;
};

/// What the users of the host suite may do with a protected range.
struct RangeRights {
  WStr creator;
  std::vector<RangeUser> users;
  AccessPermission others = AccessPermission::Edit;

  bool HidesFromAnyone() const {
    return others == AccessPermission::Invisible ||
           std::ranges::count(users, AccessPermission::Invisible, &RangeUser::permission) > 0;
  }
};

/// The same for the rest of the sheet, which belongs to its master user.
struct SheetRights {
  WStr master;
  std::optional<WStr> passwordUuid;
  AccessPermission others = AccessPermission::Visible;
  /// The sheet has an entry in the book's list of rights, which it keeps with nothing in it.
  bool listed = false;
};

/// Cells of a locked sheet that may be edited with a password of their own, or by certain users.
struct ProtectedRange {
  WStr title;
  RangeList ranges;
  u16 legacyHash = 0;
  IsoProtectionHash hash;

  /// Who needs no password, in the text form of platform/security_descriptor.h; may be empty.
  WStr securityDescriptor;

  std::optional<RangeRights> rights;
};

class ISheetProtection : public Service<SheetService::Protection> {
 public:
  virtual const SheetProtection& Protection() const = 0;
  virtual void SetProtection(const SheetProtection& protection) = 0;

  /// In the order of adding; valid until one is added.
  virtual std::span<const ProtectedRange> ProtectedRanges() const = 0;
  virtual void AddProtectedRange(ProtectedRange range) = 0;

  virtual const SheetRights& Rights() const = 0;
  virtual void SetRights(SheetRights rights) = 0;

  /// For the first range of that title; nothing happens when there is none.
  virtual void SetRangeRights(const WStr& title, RangeRights rights) = 0;
};
