#pragma once
// The steps that the simulation and optimization parameters share: a value
// spread evenly over the range of two numbers, or taken from a table, at
// the current position of the parameter's run, with the range and the
// values of every position kept in the call's record in the registration
// pass.

#include <cstdint>

namespace kelvo {

class FunctionCall;
class Value;
struct CalcParameterRecord;

// Where the parameter's run stands: position current (1-based) of count.
struct ParameterRun {
  std::int32_t current = 1;
  std::int32_t count = 1;
};

enum class ParameterOutcome {
  valued,   // the parameter's value is in the call's scratch Value
  copied,   // a table argument that is no array, copied as the value
  refused,  // the error value is in the scratch Value
};

// The value lower + (position - 1) x (upper - lower) / (count - 1), lower
// when count is 1 or less.
double spreadValue(double lower, double upper, std::int32_t position, std::int32_t count);

// The range form (two numbers and an optional base value) or the table
// form (a table, or a table, a missing argument and a base value) of the
// parameter. With baseValueRuns, the value becomes the record's finite
// base value, else the midpoint of the range (NaN for a table without a
// record).
ParameterOutcome runParameterSteps(FunctionCall& call, std::int32_t count, const Value* args,
                                   const ParameterRun& run, CalcParameterRecord* record,
                                   bool baseValueRuns);

// The record of parameter call `index`, null when it has none.
CalcParameterRecord* parameterRecordAt(FunctionCall& call, std::int32_t index);

// The range form: two or three arguments, the first two of a kind up to 4.
bool isParameterRangeForm(std::int32_t count, const Value* args);
// The table form: one argument, or three whose second is missing and whose
// third is of a kind up to 4.
bool isParameterTableForm(std::int32_t count, const Value* args);

}  // namespace kelvo
