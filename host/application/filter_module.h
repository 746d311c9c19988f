#pragma once

#include <filesystem>

#include "sdk/filter_exports.h"

namespace host {

/// The loaded filter. Its code stays in memory, so the objects that it has made may outlive this.
class FilterModule {
 public:
  /// libxlsbfilter.so in the folder of the running program.
  static std::filesystem::path DefaultPath();

  /// Throws std::runtime_error, with the loader's own words, when it cannot be loaded.
  explicit FilterModule(const std::filesystem::path& path = DefaultPath());
  FilterModule(const FilterModule&) = delete;
  FilterModule& operator=(const FilterModule&) = delete;
  ~FilterModule();

  /// The type of file that the filter has registered.
  const FileType& Type() const { return type_; }

  [[nodiscard]] HRESULT Import(IKFilterEventNotify& notify, FilterMedium& medium,
                               IBook& book) const;
  [[nodiscard]] HRESULT Export(IKFilterEventNotify& notify, FilterMedium& medium,
                               FilterSaveContext& context) const;

  /// A new object of the filter's; throws when it has no such class.
  template <class Interface>
  ComPtr<Interface> CreateObject(const GUID& classId) const {
    return ComPtr<Interface>::Adopt(static_cast<Interface*>(Create(classId, Interface::kIid)));
  }

 private:
  void* Create(const GUID& classId, const GUID& iid) const;

  void* handle_;
  decltype(&filterpluginBuiltinImport) import_;
  decltype(&filterpluginBuiltinExport) export_;
  decltype(&CreateYQObject) create_;
  decltype(&filterpluginTerminate) terminate_;
  FileType type_;
};

}  // namespace host
