// QorSenParam: a value that changes from one sensitivity point to the
// next, over the range or the table kept in its record.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CalcParameterRecord.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/optimization/OptimizationFunctions.h"
#include "kelvomod/uncertainty/optimization/OptimizationRun.h"
#include "kelvomod/uncertainty/optimization/SensitivityValues.h"
#include "kelvomod/uncertainty/parameters/CalcParamList.h"
#include "kelvomod/uncertainty/parameters/ParameterSteps.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// Outside a sensitivity run: the range (or the table's least and greatest
// number) and the base value kept in the registration pass; the value is
// the base value when finite, else the midpoint.
void senParamAtRest(FunctionCall& call, std::int32_t count, const Value* args,
                    CalcParameterRecord* record, bool table) {
  if (record && call.context->registrationPass) {
    if (table) {
      calcParamBounds(args[0], record->lower, record->upper);
    } else {
      record->lower = args[0].number;
      record->upper = args[1].number;
    }
    if (count == 3) record->baseValue = args[2].number;
  }
  double value = std::numeric_limits<double>::quiet_NaN();
  if (record && std::isfinite(record->baseValue))
    value = record->baseValue;
  else if (record)
    value = (record->lower + record->upper) / 2;
  else if (!table)
    value = (args[0].number + args[1].number) / 2;
  call.scratch.setNumber(value);
}

}  // namespace

Value* QorSenParam(Value* /*result*/, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx) {
  FunctionCall call(ctx);
  if (count > 0) {
    if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorSenParam")) {
      if (ctx->model) ctx->model->markFunctionDependent(index, 1);
      return analysis;
    }
  }
  CalcParameterRecord* record = parameterRecordAt(call, index);
  const bool sensitivityRun = ctx->dimensions->sensitivity.pointCount > 0;
  if (isParameterRangeForm(count, args)) {
    if (count == 3 && args[2].kind > kind::number) return call.error(errorvalue::value);
    if (!sensitivityRun)
      senParamAtRest(call, count, args, record, false);
    else if (!record)
      return call.error(errorvalue::na);
    else
      sensitivityValue(call, *record, nullptr);
  } else if (isParameterTableForm(count, args)) {
    if (args[0].kind != kind::array)
      call.copyOf(args[0]);
    else if (!sensitivityRun)
      senParamAtRest(call, count, args, record, true);
    else if (!record)
      return call.error(errorvalue::na);
    else
      sensitivityValue(call, *record, &args[0]);
  } else {
    return call.error(errorvalue::value);
  }
  markOptimizationRead(call, false);
  return call.result();
}

}  // namespace kelvo
