/*
 * Keeps the process's settings in one map behind a mutex and answers typed queries from it.
 * Writers go through SetRegistryValue and readers through _zof_RegQueryValue, the two places that
 * take the lock; the other queries add a fixed key and a default. Translation goes to Qt, and the
 * logical resolution is a constant.
 */
#include "host/application/settings.h"

#include <QCoreApplication>
#include <map>
#include <mutex>
#include <utility>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace {

using EntryName = std::tuple<RegistryRoot, WStr, WStr>;

constexpr double kLogicalDpi = 96;
constexpr WStrView kFeaturesKey = u"Features";

// Guards `registry`. It is not recursive, so code that holds it must not call SetRegistryValue or
// _zof_RegQueryValue.
std::mutex registryMutex;
std::map<EntryName, WStr> registry;

// Both parts are upper-cased, so `Options` and `OPTIONS` name the same entry.
EntryName NameOf(RegistryRoot root, WStrView key, WStrView name) {
  return {root, ToUpper(key), ToUpper(name)};
}

WStr NameOf(HostFeature feature) { return IntToText(static_cast<u32>(feature)); }

}  // namespace

void host::SetRegistryValue(RegistryRoot root, WStrView key, WStrView name,
                            std::optional<WStr> value) {
  const std::lock_guard lock(registryMutex);
  if (value) {
    registry[NameOf(root, key, name)] = std::move(*value);
  } else {
    registry.erase(NameOf(root, key, name));
  }
}

void host::SetFeatureState(HostFeature feature, u32 state) {
  SetRegistryValue(RegistryRoot::Application, kFeaturesKey, NameOf(feature), IntToText(state));
}

// Returns a copy, since the entry may change once the lock is released. An absent entry and an
// empty one look the same to the caller.
WStr _zof_RegQueryValue(RegistryRoot root, WStrView key, WStrView name) {
  const std::lock_guard lock(registryMutex);
  const auto found = registry.find(NameOf(root, key, name));
  return found == registry.end() ? WStr() : found->second;
}

// The fallback also covers text from which ParseInt gets no number.
i32 _zof_RegQueryValueI(RegistryRoot root, WStrView key, WStrView name, i32 fallback) {
  return static_cast<i32>(ParseInt(_zof_RegQueryValue(root, key, name)).value_or(fallback));
}

u32 _zof_QueryFeatureState(HostFeature feature) {
  return _zof_RegQueryValueI(RegistryRoot::Application, kFeaturesKey, NameOf(feature), 0);
}

WStr UserAppDataFolder() {
  return _zof_RegQueryValue(RegistryRoot::Application, u"Folders", u"AppData");
}

WStr AlternateStartupFolder() {
  return _zof_RegQueryValue(RegistryRoot::Application, u"Options", u"AltStartup");
}

WStr DefaultWorkbookPassword() {
  const auto set = _zof_RegQueryValue(RegistryRoot::Application, u"Security", u"DefaultPassword");
  // A public constant of the file format, not a secret.
  return set.empty() ? u"VelvetSweatshop" : set;
}

bool IsRunningUnattended() {
  return _zof_RegQueryValueI(RegistryRoot::Application, u"Options", u"Unattended", 0) != 0;
}

bool KSecurityEventHelper::IsProcessSecurityDocument() {
  return _zof_RegQueryValueI(RegistryRoot::Application, u"Security", u"StreamDocuments", 1) != 0;
}

// The views need not end in a zero, which Qt's translate expects, so each is copied into a
// std::string first.
WStr drax::kCachedTr(std::string_view context, std::string_view source, std::string_view key) {
  return ToWStr(QCoreApplication::translate(std::string(context).c_str(),
                                            std::string(source).c_str(), std::string(key).c_str()));
}

double drax::logicalDpiX() { return kLogicalDpi; }

double drax::logicalDpiY() { return kLogicalDpi; }
