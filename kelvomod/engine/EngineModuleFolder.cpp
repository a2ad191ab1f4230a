// The installed library's engine modules lie in a folder below its own
// (KelvoInstall.cmake puts them there); the loader of engine modules finds
// that folder through this function, whichever library or program beside it
// loads them.
#include "platform/os/EngineModule.h"

KELVO_ENGINE_MODULE_FOLDER(KELVO_ENGINE_MODULE_INSTALL_FOLDER)
