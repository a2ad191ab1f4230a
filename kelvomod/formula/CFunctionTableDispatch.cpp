// The dispatcher: from a call's code to its implementation, with the
// registry answers, the vector-mode lifting and the per-trial recording on
// the way.
#include "kelvomod/formula/BuiltinCall.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

constexpr BuiltinCode kFalse = 702;
constexpr BuiltinCode kTrue = 706;

// Codes that leave a location on the thread's scratch Value: the branch
// their result came from (IF, IFS, SWITCH and CHOOSE).
bool returnsBranchLocation(BuiltinCode code) {
  return code == 703 || code == 710 || code == 711 || code == 803;
}

constexpr BuiltinCode kMakeInput = 9412;

constexpr BuiltinCode kIndirectCall = 809;
constexpr BuiltinCode kOffsetCall = 812;

// Calls that refuse vector evaluation when a trial vector or dimensioned
// array reaches them: INDIRECT, OFFSET through its position arguments and
// the source functions, and QOR_MAKEINPUT through its count, deductible or
// limit. OFFSET takes only the place of its reference, so the trial vectors
// of the cells there pass on to the range it returns; the value of a
// compound input, a draw per trial, passes through QOR_MAKEINPUT whole.
bool mayRefuseVectorArguments(BuiltinCode code) {
  return code == kMakeInput || code == kIndirectCall || code == kOffsetCall ||
         CFunctionTable::isFeelFunction(code);
}

bool refusesVectorArguments(BuiltinCode code, std::int32_t count, const Value* args) {
  if (code != kMakeInput && code != kOffsetCall)
    return code == kIndirectCall || CFunctionTable::isFeelFunction(code);
  const std::int32_t passed = code == kOffsetCall ? 0 : 1;
  for (std::int32_t i = 0; i < count; ++i)
    if (i != passed && (args[i].hasKind(kind::trialVector) || args[i].hasKind(kind::dimArray)))
      return true;
  return false;
}

// A call with a registry entry of the uncertain variables, or of the time
// series; a call without an instance number has none.
bool isUncertainVariableCall(BuiltinCode code, std::int32_t instance) {
  return instance > 0 &&
         (CFunctionTable::isRandomSource(code) || CFunctionTable::isDistributionFunction(code));
}

// The simulation, optimization and sensitivity parameters take their
// spread or base value from their arguments when no entry was made for
// them (a plain evaluation), rather than being refused.
bool runsWithoutEntry(BuiltinCode code) { return code == 1363 || code == 1408 || code == 1410; }

// The solve kind of a calculation run.
constexpr std::int32_t kCalculationRun = 10;

bool isTimeSeriesCall(BuiltinCode code, std::int32_t instance) {
  return instance > 0 && CFunctionTable::isTimeSeriesFunction(code);
}

bool anyArgumentHasKind(std::int32_t count, const Value* args, ValueKind k) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].hasKind(k)) return true;
  return false;
}

void copyLocationInto(Value& target, const CellLocation& location) {
  if (!target.location) target.location = std::make_unique<CellLocation>();
  target.location->assign(location);
}

// A time-series entry's stored values as the call's result: an array of
// the entry's range, filled row by row from its 1-based values, or with its
// single value throughout.
void fillFromSeries(const UncertainFunction& entry, Value& result) {
  const std::int32_t rows = entry.range.lastRow - entry.range.row + 1;
  const std::int32_t columns = entry.range.lastColumn - entry.range.column + 1;
  if (!result.makeArray(rows, columns)) return;
  std::size_t next = 1;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c, ++next)
      result.array->at(r, c).setNumber(next < entry.values.size() ? entry.values[next]
                                                                  : entry.singleValue);
}

}  // namespace

CFunctionTable::RegistryAnswer CFunctionTable::answerFromRegistry(BuiltinCode code,
                                                                  std::int32_t instance,
                                                                  Value& result) {
  const bool uncertain = isUncertainVariableCall(code, instance);
  if (uncertain || isParameterFunction(code)) {
    ModelElement* entry = uncertain ? context->model->registry().at(instance)
                                    : context->model->parameterAt(instance);
    // A calculation run (solve kind 10) evaluates its parameters without
    // entries too.
    if (!entry && !uncertain && (runsWithoutEntry(code) || context->runType == kCalculationRun))
      return RegistryAnswer::carryOn;
    if (!entry) {
      context->setErrorForSymbol(kErrorInvalidQorDefinition, nullptr, context->currentSymbol());
      return RegistryAnswer::done;
    }
    if (entry->useMode == 0) {
      result.setNumber(entry->fixedValue);
      return RegistryAnswer::recordTrials;
    }
    if (entry->decisionVariableIndex > 0) {
      result.seedVariable(*entry);
      return RegistryAnswer::done;
    }
    return RegistryAnswer::carryOn;
  }
  if (isTimeSeriesCall(code, instance)) {
    const UncertainFunction* entry = context->model->registry().uncertainFunctionAt(instance);
    if (entry && entry->mode == 0) {
      fillFromSeries(*entry, result);
      return RegistryAnswer::recordTrials;
    }
    return RegistryAnswer::carryOn;
  }
  return RegistryAnswer::none;
}

void CFunctionTable::dispatch(BuiltinCode code, std::int32_t count, Value* args,
                              std::int32_t instance, const wchar_t* /*callName*/, Value& result) {
  std::int32_t* evalMode = nullptr;
  std::int32_t* formulaIndex = nullptr;
  const std::int32_t slot = context->threadState(&evalMode, &formulaIndex);
  Symbol* current = context->currentSymbol();

  const RegistryAnswer answer = answerFromRegistry(code, instance, result);
  if (answer == RegistryAnswer::done) return;
  if (answer != RegistryAnswer::recordTrials) {
    bool lifted = false;
    // Only a call that is lifted over vectors or refuses them looks for
    // them in its arguments (the elements of an array argument included,
    // which would cost a scan of the array at every call).
    if ((*evalMode == kind::trialVector || *evalMode == kind::dimArray) &&
        (code < 0 || liftsOverVectors(code) || mayRefuseVectorArguments(code))) {
      const bool dimensioned = anyArgumentHasKind(count, args, kind::dimArray);
      const bool vectorArguments =
          dimensioned || anyArgumentHasKind(count, args, kind::trialVector) || isFeelFunction(code);
      if (vectorArguments && refusesVectorArguments(code, count, args)) {
        context->setErrorForSymbol(kErrorVectorEvaluation, nullptr, current);
        result.setInteger(0);
        return;
      }
      const CodeBlock* block = current ? current->definition.get() : nullptr;
      lifted = vectorArguments ? code < 0 || liftsOverVectors(code)
                               : code < 0 && block && block->isVolatile;
      if (lifted) {
        const bool complete = dimensioned
                                  ? liftOverDimensions(code, count, args, instance, result, slot)
                                  : liftOverTrials(code, count, args, instance, result, slot);
        if (!complete) return;
      }
    }
    if (!lifted) callDirectly(code, count, args, instance, result);
  }

  // The per-trial records of a simulation.
  const bool uncertain = isUncertainVariableCall(code, instance);
  const bool series = isTimeSeriesCall(code, instance);
  if (!uncertain && !series && !isBoxedDefinition(code)) return;
  const TrialPosition trial = context->trialInfo().at(slot);
  if (uncertain)
    recordUncertainVarTrials(instance, trial.currentTrial, trial.trialCount, trial.trialOffset,
                             result);
  else if (series)
    recordUncertainFunctionTrials(instance, trial.currentTrial, trial.trialCount, trial.trialOffset,
                                  result);
  else
    recordModelFunctionTrials(instance, trial.currentTrial, trial.trialCount, trial.trialOffset,
                              result, slot);
}

void CFunctionTable::callDirectly(BuiltinCode code, std::int32_t count, Value* args,
                                  std::int32_t instance, Value& result) {
  CellLocation location;
  invoke(code, count, args, instance, result, &location);
  if (location.isValid()) copyLocationInto(result, location);
}

void CFunctionTable::invoke(BuiltinCode code, std::int32_t count, Value* args,
                            std::int32_t instance, Value& result, CellLocation* resultLocation) {
  if (code < 0) {
    if (const Value* served = callUserFunction(code, count, args)) result.assign(*served);
    return;
  }
  if (code == kFalse || code == kTrue) {
    result.setBoolean(code == kTrue ? 1 : 0);
    return;
  }
  const BuiltinInvoker implementation = BuiltinFunctionTable::implementation(code);
  Value* returned =
      implementation
          ? implementation(&result, BuiltinCall(count, args, context, instance, resultLocation))
          : unsupportedFunction(&result, code);
  // The thread's scratch result is built anew by the next call.
  Value* scratch = nullptr;
  context->threadScratch(&scratch);
  if (returned && returned != &result) {
    if (returned == scratch)
      result.take(*returned);
    else
      result.assign(*returned);
  }
  if (!returnsBranchLocation(code)) return;
  if (scratch && scratch->location) {
    copyLocationInto(result, *scratch->location);
    scratch->location.reset();
  }
}

void CFunctionTable::dispatchFeel(BuiltinCode code, std::int32_t count, Value* args,
                                  Value& result) {
  if (code < 0) {
    if (const Value* served = callUserFunction(code, count, args)) result.assign(*served);
    if (result.kind == kind::empty) result.setKind(kind::feelNull);
    return;
  }
  const BuiltinFunctionRow* row = BuiltinFunctionTable::findFeel(code);
  Value* returned = row && row->invoker
                        ? row->invoker(&result, BuiltinCall(count, args, context, 0, nullptr))
                        : unsupportedFeelFunction(&result);
  if (returned && returned != &result) result.assign(*returned);
}

std::wstring CFunctionTable::feelFunctionName(BuiltinCode code) {
  const BuiltinFunctionRow* row = BuiltinFunctionTable::findFeel(code);
  return row ? std::wstring(row->names[0]) : std::wstring();
}

}  // namespace kelvo
