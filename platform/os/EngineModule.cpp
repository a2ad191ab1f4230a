#include "platform/os/EngineModule.h"

#include "platform/os/DynamicLibrary.h"

#include <string>

namespace platform::os {

const void* engineModuleEntry(const char* moduleFile, const char* entryPoint) {
  const LoadedLibrary module = loadLibrary(moduleFile);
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
