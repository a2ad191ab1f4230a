#pragma once
// The walk of a call lifted over dimensioned arrays (kind 6), for the
// dispatcher.

#include <cstdint>
#include <functional>

namespace kelvo {

class Context;
class Value;

// Collects the dimensions of the dimensioned-array arguments (and of the
// dimensioned elements of array arguments) once each, in argument order,
// and visits every combination of their positions, the first dimension
// fastest. At each combination, step n (counting from 1) writes each such
// argument's number at the combination into its scratch Value (the same
// element of an array scratch Value), then asks element for the value of
// that combination; element returns false to stop the walk, which then
// gives false. When all combinations are done, the values become result's
// data over the collected dimensions.
bool walkDimensionCombinations(
    Context& context, std::int32_t count, const Value* args, Value* scratch,
    std::int32_t threadSlot, Value& result,
    const std::function<bool(std::int32_t step, double& value)>& element);

}  // namespace kelvo
