/*
 * Forwards each solve through a table of function pointers obtained from an engine module: bounded
 * programs go to the Clp module, smooth and mixed smooth ones to the Ipopt module.
 */
#include "platform/brennix/solvers/ProgramEngines.h"

#include "platform/os/EngineModule.h"

namespace Corvane {

const LinearProgramEngine& linearProgramEngine() {
  // The static is set on the first call; if loading throws, it stays unset and the next call tries
  // again.
  static const LinearProgramEngine& engine = platform::os::engineModule<LinearProgramEngine>(
      "libkelvo_clp_engine.so", "kelvoLinearProgramEngine");
  return engine;
}

const SmoothProgramEngine& smoothProgramEngine() {
  static const SmoothProgramEngine& engine = platform::os::engineModule<SmoothProgramEngine>(
      "libkelvo_ipopt_engine.so", "kelvoSmoothProgramEngine");
  return engine;
}

ProgramSolution solveBoundedProgram(const BoundedProgram& program) {
  return linearProgramEngine().solveBoundedProgram(program);
}

ProgramSolution solveSmoothProgram(const SmoothProgram& program) {
  return smoothProgramEngine().solveSmoothProgram(program);
}

ProgramSolution solveMixedSmoothProgram(const SmoothProgram& program) {
  return smoothProgramEngine().solveMixedSmoothProgram(program);
}

}  // namespace Corvane
