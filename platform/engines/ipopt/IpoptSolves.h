#pragma once
// The solves of the Ipopt engine module (Ipopt and Bonmin).

#include "platform/brennix/solvers/SmoothProgram.h"

namespace Corvane::IpoptEngine {

ProgramSolution solveSmoothProgram(const SmoothProgram& program);
ProgramSolution solveMixedSmoothProgram(const SmoothProgram& program);

}  // namespace Corvane::IpoptEngine
