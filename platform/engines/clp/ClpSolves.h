#pragma once
// What the Clp engine module does: programs solved by Clp and CBC, read by
// CoinUtils.

#include "platform/brennix/solvers/ProgramEngines.h"

namespace Corvane::ClpEngine {

ProgramSolution solveBoundedProgram(const BoundedProgram& p);
ProgramFileReading readProgramFile(const char* file, bool lp, NamedProgram& named,
                                   std::wstring& fault);
void solveProgramWithClp(ProgramData& data);

}  // namespace Corvane::ClpEngine
