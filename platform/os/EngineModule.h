#pragma once
// Engine modules: the adapters of the third-party engines that the stand-ins
// call (the data-mining, optimisation and imaging libraries), each built as a
// module of its own and loaded the first time a stand-in needs it, so that a
// process pays for loading an engine only when it uses one.
//
// Where a module is found: the library that installs with the modules names
// their folder, relative to its own, with KELVO_ENGINE_MODULE_FOLDER in one
// of its files. A loader linked with that library (the library itself, or a
// program or library beside it, which may carry this code from the support
// archives) loads the module from that folder by its full path, wherever the
// tree was installed and whatever run path the caller has. Without such a
// library, or when its folder lacks the module (the build tree), the module
// is found by its file name through the run path of the code that loads it
// (in the build tree, its folder of engine modules).

#include <stdexcept>

namespace platform::os {

// A module that cannot be loaded, or that lacks its entry point.
class EngineModuleMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the module (once per process) and returns what its entry point, a
// function without arguments, returns: the module's engine interface, which
// lives as long as the process.
const void* engineModuleEntry(const char* moduleFile, const char* entryPoint);

// Names the folder, relative to this library's, that holds its engine
// modules: the function returns the folder's text, which lies inside the
// library, so that its address tells where the library is.
#define KELVO_ENGINE_MODULE_FOLDER(folder)                                                     \
  extern "C" __attribute__((visibility("default"))) const char* kelvo_engine_module_folder() { \
    static const char text[] = folder;                                                         \
    return text;                                                                               \
  }

// Marks a module's entry point, the one name a module exports (modules are
// built with hidden symbols, so that none binds to a loader's like-named one).
#define KELVO_ENGINE_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

// A module that hands over functions of a C library hands them as a table
// named as the library names them: the library's header lists them as
// LIST(X), X(name) for each function; the table is
// `struct T { LIST(KELVO_ENGINE_FUNCTION_SLOT) };` and the module's entry
// point fills it with `T{LIST(KELVO_ENGINE_FUNCTION_ADDRESS)}`.
#define KELVO_ENGINE_FUNCTION_SLOT(name) decltype(&::name) name;
#define KELVO_ENGINE_FUNCTION_ADDRESS(name) &::name,

template <class Interface>
const Interface& engineModule(const char* moduleFile, const char* entryPoint) {
  return *static_cast<const Interface*>(engineModuleEntry(moduleFile, entryPoint));
}

}  // namespace platform::os
