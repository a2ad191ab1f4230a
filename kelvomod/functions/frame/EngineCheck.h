#pragma once
// The engine check of the functions that the Gurobi engine treats specially
// (ACOS, ASIN and ATAN on the analysis kinds, and POWER): unless the context
// counts instead of diagnosing, when the selected engine is "Gurobi Solver"
// (in any letter case) the diagnostic 15 is recorded with the function's
// upper-case name at the current Symbol. It never changes a result.

namespace kelvo {

class FunctionCall;

void checkEngine(FunctionCall& call, const wchar_t* name);

}  // namespace kelvo
