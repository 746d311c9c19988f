/*
 * Exposes the functions through which a host registers the XLSB type, opens and saves workbooks
 * and creates objects by class id. Those that do work refuse a null required pointer with
 * E_INVALIDARG, then run the rest inside ResultOf, whose value is the HRESULT handed back. The two
 * open functions differ only in the xlsb call that they forward to. A static object brackets it
 * all by starting and stopping the package server.
 */
#include "filter/core/class_factory.h"
#include "filter/core/open_driver.h"
#include "filter/core/save_request.h"
#include "sdk/filter_exports.h"
#include "sdk/filter_medium.h"
#include "sdk/package.h"
#include "sdk/settings.h"

namespace {

constexpr u32 kXlsbFileTypeId = 0xFFF0000C;
constexpr u32 kOpenAndSave = file_direction::kOpen | file_direction::kSave;
constexpr u32 kAllMedia = static_cast<u32>(MediumKind::Path) |
                          static_cast<u32>(MediumKind::Stream) |
                          static_cast<u32>(MediumKind::Storage);

/// Keeps the host's package server running while the module is loaded.
class PackageServerLease {
 public:
  // Runs while the module's statics are constructed, so Startup has returned before the host can
  // call an export.
  PackageServerLease() { server_.Startup(); }
  ~PackageServerLease() { server_.Shutdown(); }

 private:
  OpenXmlServer server_;
} packageServer;

}  // namespace

HRESULT filterpluginRegister(IFileTypeRegistrar* registrar) {
  if (!registrar) return E_INVALIDARG;
  return ResultOf([&] {
    // A host may decline a type that it does not want; the module is sound all the same.
    registrar->RegisterFileType(
        {.id = kXlsbFileTypeId,
         .name = u"XLSB",
         .directions = kOpenAndSave,
         .media = kAllMedia,
         .pattern = u"*.xlsb",
         .description = drax::kCachedTr("yq_yq_persist", "Microsoft Excel Binary Workbook(*.xlsb)",
                                        "TX_ssDesc_Xlsb_Open")});
  });
}

HRESULT filterpluginInitialize() { return S_OK; }

HRESULT filterpluginTerminate() { return S_OK; }

HRESULT filterpluginBuiltinImport(void* /*reserved*/, IKFilterEventNotify* notify,
                                  FilterMedium* medium, IBook* book) {
  // `notify` is optional and goes on unchecked.
  if (!medium || !book) return E_INVALIDARG;
  return ResultOf([&] { return xlsb::OpenMedium(notify, *medium, *book); });
}

HRESULT importXlsbByDecrypted(IKFilterEventNotify* notify, FilterMedium* medium, IBook* book) {
  if (!medium || !book) return E_INVALIDARG;
  return ResultOf([&] { return xlsb::OpenPlainMedium(notify, *medium, *book); });
}

HRESULT filterpluginBuiltinExport(void* /*reserved*/, IKFilterEventNotify* notify,
                                  FilterMedium* medium, FilterSaveContext* context) {
  if (!medium || !context) return E_INVALIDARG;
  // Unlike the open calls this lambda returns nothing, so a failed save can reach ResultOf only as
  // an exception.
  return ResultOf([&] { xlsb::SaveToMedium(notify, *medium, *context); });
}

HRESULT CreateYQObject(const GUID& classId, const GUID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  return ResultOf([&] {
    const auto object = xlsb::CreateObject(classId);
    // A class id without an object gives E_NOTIMPL; otherwise the result is QueryInterface's own,
    // including its failure for an interface that the object lacks.
    return object ? object->QueryInterface(iid, out) : E_NOTIMPL;
  });
}

// Defaulted outside the class, so a memberwise copy is emitted here as an ordinary function that
// other code can link to.
XmlFxSetGlobalMapperHelper2& XmlFxSetGlobalMapperHelper2::operator=(
    const XmlFxSetGlobalMapperHelper2&) = default;

XmlFxSetGlobalMapperRecoverHelper& XmlFxSetGlobalMapperRecoverHelper::operator=(
    const XmlFxSetGlobalMapperRecoverHelper&) = default;
