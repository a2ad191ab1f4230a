#pragma once
// The options of `kelvo eval --mode=N`: the evaluation mode, the decision
// variables (--var NAME=V or --var NAME=[L,H]), the number of trial points
// (--trials=T) and the flags --sparse and --curvature, read from the
// command line before the formulas.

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
// plain name, reads as a cell or is given twice. L > H is reordered.
bool readModeOptions(const std::vector<std::string>& arguments, ModeOptions& options,
                     std::string& problem);

}  // namespace kelvo::host
