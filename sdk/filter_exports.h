// All that the filter module exports. A host calls it on its main thread, and no exception leaves
// it. A null medium, book, context, registrar or `out` gives E_INVALIDARG.
#pragma once

#include <array>

#include "platform/com.h"

class FilterSaveContext;
class IBook;
class IKFilterEventNotify;
struct FilterMedium;

#define FILTER_API __attribute__((visibility("default")))

/// The values of FileType::directions, or-ed.
namespace file_direction {
inline constexpr u32 kOpen = 1;
inline constexpr u32 kSave = 2;
}  // namespace file_direction

struct FileType {
  u32 id = 0;
  WStr name;

  /// Made of file_direction values.
  u32 directions = 0;

  /// The MediumKind values that it takes, or-ed.
  u32 media = 0;
  WStr pattern;
  WStr description;
  u32 options = 0;
};

class IFileTypeRegistrar : public IUnknown {
 public:
  static constexpr GUID kIid = "2F6B8E15-4D7A-4C93-A1E8-90C35B7D4E62"_guid;

  virtual HRESULT RegisterFileType(const FileType& type) = 0;
};

extern "C" {

FILTER_API HRESULT filterpluginRegister(IFileTypeRegistrar* registrar);
FILTER_API HRESULT filterpluginInitialize();
FILTER_API HRESULT filterpluginTerminate();

/// Reads the medium into the empty `book`. Only S_OK means that the book is whole; S_FALSE stands
/// for a kind of medium that is not read. The sink must answer IKBreakIONotify.
FILTER_API HRESULT filterpluginBuiltinImport(void* reserved, IKFilterEventNotify* notify,
                                             FilterMedium* medium, IBook* book);

/// The same for a path or a storage that is known not to be encrypted.
FILTER_API HRESULT importXlsbByDecrypted(IKFilterEventNotify* notify, FilterMedium* medium,
                                         IBook* book);

/// Saves the context's book, encrypted when the sink has a password for it. A file at the target
/// path is untouched unless the result is S_OK.
FILTER_API HRESULT filterpluginBuiltinExport(void* reserved, IKFilterEventNotify* notify,
                                             FilterMedium* medium, FilterSaveContext* context);

/// Makes an object and stores its interface `iid`. An unknown class gives E_NOTIMPL.
FILTER_API HRESULT CreateYQObject(const GUID& classId, const GUID& iid, void** out);
}

// Two values of the host's XML framework, whose assignment every filter module exports.

struct XmlFxSetGlobalMapperHelper2 {
  FILTER_API XmlFxSetGlobalMapperHelper2& operator=(const XmlFxSetGlobalMapperHelper2& source);

  std::array<u64, 3> state;
};

struct XmlFxSetGlobalMapperRecoverHelper {
  FILTER_API XmlFxSetGlobalMapperRecoverHelper& operator=(
      const XmlFxSetGlobalMapperRecoverHelper& source);

  std::array<u64, 3> state;
};
