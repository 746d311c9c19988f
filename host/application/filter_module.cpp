/*
 * Loads the filter's shared library, looks up its entry points and forwards imports, exports and
 * object creation to them. The constructor initializes the filter and then has it register its
 * file type, and the destructor terminates it before the handle is closed.
 */
#include "host/application/filter_module.h"

#include <stdexcept>

#include <dlfcn.h>

namespace host {
namespace {

// Copies the registered type into the caller's variable, which must outlive it. A second
// registration would replace the first.
class Registrar : public Implements<IFileTypeRegistrar> {
 public:
  explicit Registrar(FileType& registered) : registered_(registered) {}

  HRESULT RegisterFileType(const FileType& type) override {
    registered_ = type;
    return S_OK;
  }

 private:
  FileType& registered_;
};

// dlopen and dlsym both report failure with null. dlerror() tells of the latest failure, so it is
// read at once.
void* Loaded(void* result) {
  if (!result) throw std::runtime_error(dlerror());
  return result;
}

}  // namespace

// One name serves as the symbol to look up and as the declaration that gives its type.
#define ENTRY_POINT(name) reinterpret_cast<decltype(&name)>(Loaded(dlsym(handle_, #name)))

std::filesystem::path FilterModule::DefaultPath() {
  return std::filesystem::read_symlink("/proc/self/exe").replace_filename("libxlsbfilter.so");
}

FilterModule::FilterModule(const std::filesystem::path& path)
    : handle_(Loaded(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))),
      import_(ENTRY_POINT(filterpluginBuiltinImport)),
      export_(ENTRY_POINT(filterpluginBuiltinExport)),
      create_(ENTRY_POINT(CreateYQObject)),
      terminate_(ENTRY_POINT(filterpluginTerminate)) {
  ThrowIfFailed(ENTRY_POINT(filterpluginInitialize)());
  ThrowIfFailed(ENTRY_POINT(filterpluginRegister)(MakeCom<Registrar>(type_).Get()));
}

FilterModule::~FilterModule() {
  terminate_();
  dlclose(handle_);
}

HRESULT FilterModule::Import(IKFilterEventNotify& notify, FilterMedium& medium, IBook& book) const {
  return import_(nullptr, &notify, &medium, &book);
}

HRESULT FilterModule::Export(IKFilterEventNotify& notify, FilterMedium& medium,
                             FilterSaveContext& context) const {
  return export_(nullptr, &notify, &medium, &context);
}

// The caller takes over the reference; CreateObject adopts it without adding another.
void* FilterModule::Create(const GUID& classId, const GUID& iid) const {
  void* object = nullptr;
  ThrowIfFailed(create_(classId, iid, &object));
  return object;
}

}  // namespace host
