#include "platform/os/EngineModule.h"

#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

// Defined by the library that names its modules' folder
// (KELVO_ENGINE_MODULE_FOLDER); null in a process without it. The reference
// is bound through the loader's own dependencies, so it is found also when
// the loader was opened with local symbols only (as a C# host opens the
// binding).
extern "C" const char* kelvo_engine_module_folder() __attribute__((weak));

namespace platform::os {

namespace {

// The module's path in the folder that the linked library names; empty
// without such a library or when the module is not there.
std::string namedModulePath(const char* moduleFile) {
  if (!kelvo_engine_module_folder) return {};
  const char* folder = kelvo_engine_module_folder();
  Dl_info library;
  if (!dladdr(folder, &library) || !library.dli_fname) return {};
  const std::filesystem::path path =
      std::filesystem::path(library.dli_fname).parent_path() / folder / moduleFile;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace

const void* engineModuleEntry(const char* moduleFile, const char* entryPoint) {
  const std::string namedPath = namedModulePath(moduleFile);
  const LoadedLibrary module = loadLibrary(namedPath.empty() ? moduleFile : namedPath);
  if (!module.handle) {
    throw EngineModuleMissing(std::string("The engine module ") + moduleFile +
                              " could not be loaded: " + module.errorText);
  }
  using Entry = const void* (*)();
  const auto entry = reinterpret_cast<Entry>(resolveSymbol(module, entryPoint));
  if (!entry) {
    throw EngineModuleMissing(std::string("The engine module ") + moduleFile +
                              " has no entry point " + entryPoint + ".");
  }
  return entry();
}

}  // namespace platform::os
