#pragma once
// The engines that solve programs, each in an engine module of its own
// (platform/engines/clp, platform/engines/ipopt) that is loaded the first
// time a program of its kind is solved.

#include "platform/brennix/solvers/BoundedProgram.h"
#include "platform/brennix/solvers/NamedProgram.h"
#include "platform/brennix/solvers/ProgramData.h"
#include "platform/brennix/solvers/SmoothProgram.h"

namespace Corvane {

enum class ProgramFileReading { read, unreadable, malformed };

// Clp and CBC (with CoinUtils' file readers).
struct LinearProgramEngine {
  ProgramSolution (*solveBoundedProgram)(const BoundedProgram& program);
  // The program of an .lp file (lp) or an .mps file; for a malformed one,
  // fault tells what the reader could not read, with its line and word
  // where it knows them (may be empty).
  ProgramFileReading (*readProgramFile)(const char* file, bool lp, NamedProgram& named,
                                        std::wstring& fault);
  // Solves the problem's program with Clp (its quadratic simplex when the
  // objective has a quadratic part) and stores the status and final values.
  void (*solveProgramWithClp)(ProgramData& data);
};

// Ipopt and Bonmin.
struct SmoothProgramEngine {
  ProgramSolution (*solveSmoothProgram)(const SmoothProgram& program);
  ProgramSolution (*solveMixedSmoothProgram)(const SmoothProgram& program);
};

// The loaded engines; a module that cannot be loaded throws
// platform::os::EngineModuleMissing.
const LinearProgramEngine& linearProgramEngine();
const SmoothProgramEngine& smoothProgramEngine();

}  // namespace Corvane
