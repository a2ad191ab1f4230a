// QORCALCPARAM: a calculation parameter whose value steps from lower to
// upper, or through the elements of a list, over the points of the
// calculation runs.
#include "kelvomod/decision/structured/DataModelFunctions.h"
#include "kelvomod/decision/structured/TrialOverride.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumericConstants.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/parameters/CalcParamList.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// What stands for an exact 0 in the structure analysis, so that the
// parameter is not taken for a constant zero.
constexpr double kCalcParamZeroStandIn = 1.4901161193848e-8;

bool isCalcParamScalar(const Value& v) { return isScalarNumberKind(v.kind); }

// The value at point c of m from lower to upper.
double calcParamStep(double lower, double upper, std::int32_t c, std::int32_t m) {
  // Points count from 1: from 10 to 20 with m = 5, point 3 gives 10 + 2 * 10 / 4 = 15, and point 5
  // gives 20. A single point has no step, and m - 1 would divide by zero, so it gives lower.
  return m > 1 ? lower + (c - 1) * (upper - lower) / (m - 1) : lower;
}

}  // namespace

// First the argument shape selects the range form or the list form and puts the value for the
// current point in the scratch Value; in setup the bounds and points also go into the record. The
// later steps may then replace that value for the structure analysis, for a single run, or with a
// mere kind during setup, so their order matters.
Value* QORCALCPARAM(Value* /*result*/, std::int32_t instance, std::int32_t count, Value* args,
                    Context* ctx) {
  FunctionCall call(ctx);
  Context& context = *ctx;
  const std::int32_t trials = trialsSetFor(context);
  const ValueKind mode = context.evalMode;
  const bool analysisMode = mode == kind::linearityNode || mode == kind::degreeMap;
  // Without trials, an analysis that is settled by the arguments alone ends here, with the
  // function marked as dependent and no point computed.
  if (trials == 0 && analysisMode && count > 0 &&
      analysisOverArguments(count, args, true, L"QORCALCPARAM")) {
    context.model->markFunctionDependent(instance, 1);
    return call.result();
  }
  const DimensionSet& dimensions = *context.dimensions;
  const std::int32_t c = dimensions.currentRun10();
  const std::int32_t m = dimensions.runCount10();
  UncertainFunction* function = context.model->uncertainFunctionAt(instance);
  // Null when the instance has no uncertain function or that has no calculation parameter; the
  // value is still computed then, but nothing is stored.
  CalcParameterRecord* record = function ? function->calcParameter.get() : nullptr;
  const bool setup = context.dimensionSetup;
  const double nan = std::numeric_limits<double>::quiet_NaN();

  bool rangeForm = false;
  bool listOverArray = false;
  double midpoint = nan;
  if ((count == 2 || count == 3) && isCalcParamScalar(args[0]) && isCalcParamScalar(args[1])) {
    if (count == 3 && !isCalcParamScalar(args[2])) return call.error(errorvalue::value);
    rangeForm = true;
    const double lower = args[0].number;
    const double upper = args[1].number;
    call.scratch.setNumber(calcParamStep(lower, upper, c, m));
    // Kept for a single run without a base value: 10 and 20 give 15.
    midpoint = (lower + upper) / 2;
    if (setup && record) {
      record->lower = lower;
      record->upper = upper;
      // Setup may evaluate the formula again, and without the clear the points would pile up
      // behind the earlier ones.
      record->pointNumbers.clear();
      for (std::int32_t i = 1; i <= m; ++i)
        record->pointNumbers.push_back(calcParamStep(lower, upper, i, m));
      if (count == 3) record->baseValue = args[2].number;
    }
  } else {
    // A list comes alone, or with an omitted second argument and a scalar base value as the third.
    const bool listShape =
        count == 1 || (count == 3 && args[1].kind == kind::missing && isCalcParamScalar(args[2]));
    if (!listShape) return call.error(errorvalue::value);
    const Value& list = args[0];
    // A single value that is no array is passed through unchanged, and listOverArray stays false,
    // so the single-run replacement below does not touch it.
    if (list.kind != kind::array) {
      call.copyOf(list);
    } else {
      listOverArray = true;
      const std::int32_t type = calcParamListType(list);
      double number = 0;
      std::wstring text;
      bool boolean = false;
      if (!calcParamElementAt(list, c, number, text, boolean, type)) {
        call.recordErrorAtSymbol(kErrorCalcParamType);
        return call.error(errorvalue::value);
      }
      if (type == calcparamtype::text)
        call.scratch.setString(text);
      else if (type == calcparamtype::boolean)
        call.scratch.setBoolean(boolean ? 1 : 0);
      else
        call.scratch.setNumber(number);
      if (setup && record) {
        calcParamBounds(list, record->lower, record->upper);
        calcParamPoints(list, m, record->pointNumbers, record->pointTexts, record->pointBooleans);
        if (count == 3) record->baseValue = args[2].number;
      }
      // Outside setup the bounds are those already held by the record; without a record the
      // midpoint stays NaN.
      if (record) midpoint = (record->lower + record->upper) / 2;
    }
  }

  if (trials == 0 && analysisMode && isScalarNumberKind(call.scratch.kind) &&
      call.scratch.kind != kind::boolean && call.scratch.number == 0)
    call.scratch.setNumber(kCalcParamZeroStandIn);
  const std::int32_t runType = context.runType;
  // Run type 8 counts as a single run whatever m is; types 2, 6 and 7 do so only when there is one
  // point.
  const bool singleRun = runType == 8 || ((runType == 2 || runType == 6 || runType == 7) && m == 1);
  if ((rangeForm || listOverArray) && singleRun)
    call.scratch.setNumber(record && std::isfinite(record->baseValue) ? record->baseValue
                                                                      : midpoint);
  // Comes last so that the record is already filled when the value gives way to the kind of the
  // evaluation mode.
  if (trials == 0 && setup && (mode == kind::degreeMap || mode == kind::dependencySet))
    call.scratch.setKind(mode);
  return call.result();
}

}  // namespace kelvo
