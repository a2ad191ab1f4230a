#pragma once
// A model's exceptions to its intended kind as a JSON array for the
// diagnosis report.

#include "brennix/problem/CDiagnosticsException.h"

namespace web::json {
class value;
}

namespace DAG::Kelvo {

// One object per exception, in the engine's order: formula, name,
// right-hand side, uncertain, occurrence and variable addresses; short keys
// ("ConstraintFormula" …) or, when verbose, the report's labels
// ("Constraint Formula" …).
web::json::value makeExceptionTable(const Corvane::CDiagnosticsExceptionCollection& exceptions,
                                    bool verbose);

}  // namespace DAG::Kelvo
