// The Clp engine module's entry point.
#include "platform/engines/clp/ClpSolves.h"
#include "platform/os/EngineModule.h"

// The braces fill the function pointers by position, so their order must match
// LinearProgramEngine's members; being static, the table outlives the call.
KELVO_ENGINE_MODULE_ENTRY const void* kelvoLinearProgramEngine() {
  static const Corvane::LinearProgramEngine engine{&Corvane::ClpEngine::solveBoundedProgram,
                                                   &Corvane::ClpEngine::readProgramFile,
                                                   &Corvane::ClpEngine::solveProgramWithClp};
  return &engine;
}
