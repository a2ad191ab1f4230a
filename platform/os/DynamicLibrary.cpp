/*
 * Wraps dlopen and dlsym so that a failed load comes back as data in the record.
 */
#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace platform::os {

LoadedLibrary loadLibrary(const std::string& path) {
  LoadedLibrary library;
  library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) {
    // dlerror hands out its message once and then clears it, so the pointer is kept.
    const char* message = dlerror();
    library.errorText = message ? message : "";
    library.errorCode = access(path.c_str(), F_OK) != 0 && errno == ENOENT ? ENOENT : 0;
  }
  return library;
}

void* resolveSymbol(const LoadedLibrary& library, const char* name) {
  return library.handle ? dlsym(library.handle, name) : nullptr;
}

}  // namespace platform::os
