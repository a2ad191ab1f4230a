// QorCalcValue: the value that a cell had in a calculation run.
#include "kelvomod/decision/structured/DataModelFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RunResultStore.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvo {
namespace {

// The run dimension of the run type: its count, current run and fixed run.
struct CalcValueRuns {
  // The defaults describe one run that is also the current one, which is what run types without a
  // case below get.
  std::int32_t count = 1;
  std::int32_t current = 1;
  std::int32_t fixed = 0;
};

CalcValueRuns runsOfRunType(Context& context) {
  const DimensionSet& d = *context.dimensions;
  switch (context.runType) {
    case 2:
    case 7:
      return {d.runCount2(), d.currentRun2(), d.fixedRun2()};
    case 6:
      // The current run of this type is asked for by thread index, unlike that of the other types.
      return {d.runCount6(), d.currentRun6(context.threadIndex()), d.fixedRun6()};
    case 10:
      return {d.runCount10(), d.currentRun10(), d.fixedRun10()};
    default:
      return {};
  }
}

}  // namespace

Value* QorCalcValue(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const Value& cell = args[0];
  // The stored values are looked up by the name of one cell, so an array or a value without a
  // location cannot be used.
  if (count < 1 || cell.kind == kind::array || !cell.location) {
    call.recordErrorAtSymbol(kErrorCalcValueArgument);
    return call.error(errorvalue::ref);
  }
  // Compares the order of the kinds: whatever ranks above number is refused as a run number.
  if (count >= 2 && args[1].kind > kind::number) return call.error(errorvalue::na);
  const CalcValueRuns runs = runsOfRunType(*ctx);
  std::int32_t run = runs.current;
  if (count >= 2) {
    const double r = std::trunc(args[1].number);
    // With 5 runs, 5.7 becomes 5, -2 becomes 0 and then run 1, while 6, an infinity or NaN become
    // 6, which the bound test below turns into #N/A. Testing before the cast keeps it within the
    // integer range.
    run = std::isfinite(r) && r < runs.count + 1.0 ? static_cast<std::int32_t>(std::max(r, 0.0))
                                                   : runs.count + 1;
  }
  if (run <= 0) run = 1;
  std::wstring name;
  Value stored(ctx);
  // The order counts: the name must be formatted before find can use it. A stored empty value is
  // treated like a missing one.
  if (run <= runs.count && ctx->runResults && formatSheetQualifiedName(*cell.location, name) &&
      ctx->runResults->find(run, runs.fixed, name, stored) && stored.kind != kind::empty)
    return call.copyOf(stored);
  return call.error(errorvalue::na);
}

}  // namespace kelvo
