#pragma once
// Loading a shared library by path and finding its functions by name. A
// loaded library stays loaded for the life of the process.

#include <string>

namespace platform::os {

struct LoadedLibrary {
  void* handle = nullptr;  // null when loading failed
  // On failure: the system error code (ENOENT when the file is absent,
  // otherwise 0) and the loader's message.
  int errorCode = 0;
  std::string errorText;
};

LoadedLibrary loadLibrary(const std::string& path);

// The address of an exported symbol, or null when the library has none.
void* resolveSymbol(const LoadedLibrary& library, const char* name);

}  // namespace platform::os
