// The Ipopt engine module's entry point.
#include "platform/brennix/solvers/ProgramEngines.h"
#include "platform/engines/ipopt/IpoptSolves.h"
#include "platform/os/EngineModule.h"

// Hands the caller the table of the two solves; being static, it stays valid after the return.
KELVO_ENGINE_MODULE_ENTRY const void* kelvoSmoothProgramEngine() {
  static const Corvane::SmoothProgramEngine engine{&Corvane::IpoptEngine::solveSmoothProgram,
                                                   &Corvane::IpoptEngine::solveMixedSmoothProgram};
  return &engine;
}
