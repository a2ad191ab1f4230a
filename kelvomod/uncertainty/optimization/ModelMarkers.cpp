// The markers of an optimization model (QorVar, QorUVar, QorCon, QorObj,
// QorModel, QorEngine, QorOption, QorInput, QorModelDesc) and its result
// readers (QorOptValue, QorSenValue, QorOptStatus, QorCurrentOpt): plain
// values outside the structure analysis, which they tell how the model
// depends on the decision variables.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/optimization/OptimizationFunctions.h"
#include "kelvomod/uncertainty/optimization/OptimizationRun.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include <cstdint>

namespace kelvo {
namespace {

// The analysis value of the arguments, when the analysis handles them.
Value* markerAnalysis(FunctionCall& call, std::int32_t count, const Value* args,
                      const wchar_t* name) {
  return count > 0 ? propertyAnalysisResult(call, count, args, name) : nullptr;
}

// The marker's plain value: the integer 0.
Value* markerZero(FunctionCall& call, std::int32_t count, const Value* args, const wchar_t* name) {
  if (Value* analysis = markerAnalysis(call, count, args, name)) return analysis;
  call.scratch.setInteger(0);
  return call.result();
}

// The marker's plain value: a copy of argument i, an empty value without it.
Value* markerArgument(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t i,
                      const wchar_t* name) {
  if (Value* analysis = markerAnalysis(call, count, args, name)) return analysis;
  if (count <= i) {
    call.scratch.setKind(kind::empty);
    return call.result();
  }
  return call.copyOf(args[i]);
}

// The number of cells of the first argument's cell range.
Value* markerCellCount(FunctionCall& call, std::int32_t count, const Value* args,
                       const wchar_t* name) {
  if (Value* analysis = markerAnalysis(call, count, args, name)) return analysis;
  const CellLocation* cells = count > 0 ? args[0].location.get() : nullptr;
  std::int64_t cellCount = 0;
  if (cells)
    cellCount = (std::int64_t{cells->lastRow} - cells->row + 1) *
                (std::int64_t{cells->lastColumn} - cells->column + 1);
  if (cellCount <= INT32_MAX)
    call.scratch.setInteger(static_cast<std::int32_t>(cellCount));
  else
    call.scratch.setNumber(static_cast<double>(cellCount));
  return call.result();
}

// A single-argument marker: the analysis's non-smooth dependence, else a
// copy of the argument.
Value* markerPassingOn(const Value& argument, const wchar_t* name) {
  FunctionCall call(argument);
  Context& c = *call.context;
  if (currentTrialSlot(c, false).trialCount == 0 && analysisNonSmooth(argument, true, name))
    return call.result();
  return call.copyOf(argument);
}

}  // namespace

Value* QorInput(Value* /*result*/, Value* argument) {
  return markerPassingOn(*argument, L"QorInput");
}

Value* QorModelDesc(Value* /*result*/, Value* argument) {
  return markerPassingOn(*argument, L"QorModelDesc");
}

Value* QorCon(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerZero(call, count, args, L"QorCon");
}

Value* QorEngine(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerZero(call, count, args, L"QorEngine");
}

Value* QorModel(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerArgument(call, count, args, 1, L"QorModel");
}

Value* QorObj(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerArgument(call, count, args, 0, L"QorObj");
}

Value* QorOption(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerArgument(call, count, args, 1, L"QorOption");
}

Value* QorVar(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerCellCount(call, count, args, L"QorVar");
}

Value* QorUVar(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerCellCount(call, count, args, L"QorUVar");
}

Value* QorOptValue(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count == 1) return markerArgument(call, count, args, 0, L"QorOptValue");
  return markerZero(call, count, args, L"QorOptValue");
}

Value* QorSenValue(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerArgument(call, count, args, 0, L"QorSenValue");
}

Value* QorOptStatus(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return markerZero(call, count, args, L"QorOptStatus");
}

Value* QorCurrentOpt(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.setInteger(currentOptimization(*ctx).current);
  markOptimizationRead(call, true);
  return call.result();
}

}  // namespace kelvo
