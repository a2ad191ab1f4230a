#pragma once

#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// Solves the problem's program with Clp (its quadratic simplex when the
// objective has a quadratic part) and stores the status and final values.
void solveProgramWithClp(ProgramData& data);

}  // namespace Corvane
