#pragma once
// The options of `kelvo eval --mode=N`: the evaluation mode, the decision
// variables (--var NAME=V or --var NAME=[L,H]), the number of trial points
// (--trials=T), the two variable groups of modes 9 and 13
// (--blocks=B1,B2,L), the flags --sparse and --curvature and the node limit
// of the expression-node modes (--node-limit=L), read from the command line
// before the formulas. The uncertainty functions' names are on.

#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include <string>
#include <vector>

namespace kelvo::host {

struct ModeOptions {
  AnalysisModeSettings settings;
  std::vector<std::string> formulas;  // the arguments after the options
};

// Reads the arguments after "eval" that begin with "--mode="; false with a
// message in problem for a wrong command line: an unknown mode or option, a
// --var text that is no number or interval, a NaN bound, a name that is no
// plain name, reads as a cell or is given twice, --blocks without three
// whole numbers, a node limit that is no whole number from 0 to 2^31 - 1.
// L > H is reordered.
bool readModeOptions(const std::vector<std::string>& arguments, ModeOptions& options,
                     std::string& problem);

}  // namespace kelvo::host
