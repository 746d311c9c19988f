// The host's configuration and texts. All of it may be asked for on any thread.
#pragma once

#include "platform/types.h"
#include "sdk/host_api.h"

enum class RegistryRoot : u32 {
  /// The host's own settings.
  Application = 3,
  Machine = 12,
  // The settings of the installed versions of Office.
  Office11 = 13,
  Office12 = 14,
  Office14 = 15,
  Office15 = 16,
};

/// Empty when there is no such value.
HOST_API WStr _zof_RegQueryValue(RegistryRoot root, WStrView key, WStrView name);
HOST_API i32 _zof_RegQueryValueI(RegistryRoot root, WStrView key, WStrView name, i32 fallback);

enum class HostFeature : u32 {
  NativeNumberFormats = 0x400000E,
  /// Start-up workbooks are also looked for in Excel's folder.
  ExcelStartupFolder = 0x400002D,
  /// A mask of the Office versions whose folders are searched for linked workbooks; 1 is all.
  OfficeFolders = 0x400002F,
};

/// 0 when the feature is off.
HOST_API u32 _zof_QueryFeatureState(HostFeature feature);

/// Folders, in Windows syntax; empty when the host has none.
HOST_API WStr UserAppDataFolder();
HOST_API WStr AlternateStartupFolder();

/// The password of a workbook that is encrypted only to protect it against writing.
HOST_API WStr DefaultWorkbookPassword();

/// Whether nobody watches the host work: an open then shows no progress and cannot be cancelled.
HOST_API bool IsRunningUnattended();

struct KSecurityEventHelper {
  /// Whether the host keeps documents in streams of its own. Only then is a stream saved to, or
  /// searched for an encrypted container.
  HOST_API static bool IsProcessSecurityDocument();
};

namespace drax {

/// The translation of `source`, told from its namesakes by `key`; `source` when there is none.
HOST_API WStr kCachedTr(std::string_view context, std::string_view source, std::string_view key);

HOST_API double logicalDpiX();
HOST_API double logicalDpiY();

}  // namespace drax
