#pragma once
// The host side of `kelvo simulate MODEL_FILE [--trials N] [--seed S]`: the
// simulation model is loaded and simulated, then each output's statistics
// print as "NAME.KEY = VALUE" (count, mean, stdDev, min, max, p1, p5, p10,
// p25, p50, p75, p90, p95, p99) and each formula of the "formulas" section
// as "NAME = VALUE", values as `kelvo eval` prints them. A failure prints
// a status document instead (FailureDocument: the solver's error code and
// message).
#include <ostream>
#include <string>
#include <vector>

namespace kelvo::host {

// The exit status: 0 success, 1 a failed run, 2 a wrong command line
// (named on err).
int simulateModel(const std::vector<std::string>& arguments, std::ostream& out,
                  std::ostream& err);

}  // namespace kelvo::host
