#pragma once
// The variance of a list of Values in two passes: the mean first, then the
// sum of the squared deviations from it, so that equal values give 0 and
// large values with small spread keep their digits (the one-pass form
// q - s*s/n cancels below 0). Plain numbers are summed directly; any other
// kind goes through the runtime operators and squareValue, so that trial
// and analysis values take part as the arithmetic decides.

#include <vector>

namespace kelvo {

class FunctionCall;
class Value;

enum class VarianceKind { sample, population };

// The variance of values into the call's scratch Value: the squared
// deviations divided by n - 1 (sample) or n (population). Fewer than two
// values (sample) or none (population) give #DIV/0!.
Value* varianceOfValues(FunctionCall& call, const std::vector<const Value*>& values,
                        VarianceKind how);

// The square root of that variance (the standard deviation).
Value* standardDeviationOfValues(FunctionCall& call, const std::vector<const Value*>& values,
                                 VarianceKind how);

}  // namespace kelvo
