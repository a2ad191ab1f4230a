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
  bool modeGiven = false;             // --mode=N was among the options
  std::vector<std::string> formulas;  // the arguments after the options
};

// Reads the options of the arguments after "eval", up to the first that is
// no option; false with a message in problem for a wrong command line: an
// unknown mode or option, a
// --var text that is no number or interval, a NaN bound, a name that is no
// plain name, reads as a cell or is given twice, --blocks without three
// whole numbers, a node limit that is no whole number from 0 to 2^31 - 1.
// L > H is reordered.
bool readModeOptions(const std::vector<std::string>& arguments, ModeOptions& options,
                     std::string& problem);

// An argument of `kelvo eval` that is an option: "--" and a letter (a
// formula that starts so begins with "=").
bool isEvalOption(const std::string& argument);

}  // namespace kelvo::host
