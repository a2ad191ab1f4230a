/*
 * Gives a stepping parameter its value for the current step of a run, either spread evenly over a
 * range or taken from a table. The shape of the arguments chooses the form, and other shapes are
 * refused with an error value. Both forms first set the stepped value, then, in the registration
 * pass, store the bounds, the points and any base value in the parameter's record. Last, runs that
 * ask for the base value overwrite the stepped one. That order lets a base value registered in a
 * call be used by the same call.
 */
#include "kelvomod/uncertainty/parameters/ParameterSteps.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CalcParameterRecord.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/parameters/CalcParamList.h"

#include <cmath>
#include <limits>
#include <string>

namespace kelvo {
namespace {

// What stands for an exact 0 in the structure analysis, so that the
// parameter is not taken for a constant zero.
constexpr double kParameterZeroStandIn = 1.4901161193848e-8;

bool isParameterScalar(const Value& v) { return isScalarNumberKind(v.kind); }

// A number result of exactly 0 in the structure analysis without trials.
void standInForZero(FunctionCall& call) {
  Context& c = *call.context;
  const bool analysis = c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap;
  // Limited to number results, so a text or boolean taken from a table is left as it is.
  if (analysis && currentTrialSlot(c, false).trialCount == 0 && call.scratch.kind == kind::number &&
      call.scratch.number == 0)
    call.scratch.setNumber(kParameterZeroStandIn);
}

ParameterOutcome rangeSteps(FunctionCall& call, std::int32_t count, const Value* args,
                            const ParameterRun& run, CalcParameterRecord* record,
                            bool baseValueRuns) {
  if (count == 3 && !isParameterScalar(args[2])) {
    call.error(errorvalue::value);
    return ParameterOutcome::refused;
  }
  const double lower = args[0].number;
  const double upper = args[1].number;
  call.scratch.setNumber(spreadValue(lower, upper, run.current, run.count));
  // Done before the base value is set below, so a base value of exactly 0 stays 0.
  standInForZero(call);
  if (record && call.context->registrationPass) {
    record->lower = lower;
    record->upper = upper;
    // Registration can meet the same record again, so the old points are dropped before the new
    // ones are appended.
    record->pointNumbers.clear();
    for (std::int32_t i = 1; i <= run.count; ++i)
      record->pointNumbers.push_back(spreadValue(lower, upper, i, run.count));
    if (count == 3) record->baseValue = args[2].number;
  }
  // Without a finite base value the midpoint is used: bounds 2 and 8 give 5.
  if (baseValueRuns)
    call.scratch.setNumber(record && std::isfinite(record->baseValue) ? record->baseValue
                                                                      : (lower + upper) / 2);
  return ParameterOutcome::valued;
}

ParameterOutcome tableSteps(FunctionCall& call, std::int32_t count, const Value* args,
                            const ParameterRun& run, CalcParameterRecord* record,
                            bool baseValueRuns) {
  const Value& table = args[0];
  // A lone value that is not an array has nothing to step through. It is passed on unchanged, and
  // neither the record nor the base value plays a part.
  if (table.kind != kind::array) {
    call.copyOf(table);
    return ParameterOutcome::copied;
  }
  const std::int32_t type = calcParamListType(table);
  double number = std::numeric_limits<double>::quiet_NaN();
  std::wstring text;
  bool flag = false;
  // The type comes from the first element, so a text at the current step of a number list is
  // refused here, before anything is registered.
  if (!calcParamElementAt(table, run.current, number, text, flag, type)) {
    call.recordErrorAtSymbol(kErrorCalcParamType);
    call.error(errorvalue::value);
    return ParameterOutcome::refused;
  }
  if (type == calcparamtype::text)
    call.scratch.setString(text);
  else if (type == calcparamtype::boolean)
    call.scratch.setBoolean(flag ? 1 : 0);
  else
    call.scratch.setNumber(number);
  standInForZero(call);
  if (record && call.context->registrationPass) {
    calcParamBounds(table, record->lower, record->upper);
    calcParamPoints(table, run.count, record->pointNumbers, record->pointTexts,
                    record->pointBooleans);
    if (count == 3) record->baseValue = args[2].number;
  }
  // Replaces the element whatever its type, so the result is a number even for a text or boolean
  // table. Without a record there are no stored bounds to average, and the result is NaN.
  if (baseValueRuns) {
    double base = std::numeric_limits<double>::quiet_NaN();
    if (record)
      base = std::isfinite(record->baseValue) ? record->baseValue
                                              : (record->lower + record->upper) / 2;
    call.scratch.setNumber(base);
  }
  return ParameterOutcome::valued;
}

}  // namespace

double spreadValue(double lower, double upper, std::int32_t position, std::int32_t count) {
  // From 10 to 20 in 5 positions, position 2 gives 10 + 1 * 10 / 4 = 12.5; position 1 gives the
  // lower end and position 5 the upper. A count of 1 or less returns the lower end, which avoids
  // dividing by zero.
  return count > 1 ? lower + (position - 1) * (upper - lower) / (count - 1) : lower;
}

bool isParameterRangeForm(std::int32_t count, const Value* args) {
  // The third argument is not looked at here, so the caller has to check the base value's kind
  // itself.
  return (count == 2 || count == 3) && isParameterScalar(args[0]) && isParameterScalar(args[1]);
}

bool isParameterTableForm(std::int32_t count, const Value* args) {
  // With a base value the table form keeps the second place empty: table, nothing, base value.
  // Testing the count first keeps args[1] and args[2] from being read when they are not there.
  return count == 1 || (count == 3 && args[1].kind == kind::missing && isParameterScalar(args[2]));
}

ParameterOutcome runParameterSteps(FunctionCall& call, std::int32_t count, const Value* args,
                                   const ParameterRun& run, CalcParameterRecord* record,
                                   bool baseValueRuns) {
  if (isParameterRangeForm(count, args))
    return rangeSteps(call, count, args, run, record, baseValueRuns);
  if (isParameterTableForm(count, args))
    return tableSteps(call, count, args, run, record, baseValueRuns);
  call.error(errorvalue::value);
  return ParameterOutcome::refused;
}

// Null when there is no model, no function at the index or no record on it. Callers then still
// compute a value where they can, but store nothing.
CalcParameterRecord* parameterRecordAt(FunctionCall& call, std::int32_t index) {
  Context& c = *call.context;
  if (!c.model) return nullptr;
  UncertainFunction* function = c.model->uncertainFunctionAt(index);
  return function ? function->calcParameter.get() : nullptr;
}

}  // namespace kelvo
