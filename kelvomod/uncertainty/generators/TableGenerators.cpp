// The generators of a table of points given as two ranges of equal size:
// a cumulative table (probabilities, values) and a discrete one (weights,
// values).
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"
#include "kelvomod/uncertainty/generators/GeneratorTrials.h"

#include <limits>
#include <vector>

namespace kelvo {
namespace {

constexpr double kTableGeneratorInf = std::numeric_limits<double>::infinity();
// How far the interval of a cumulative table reaches beyond its first and
// last values.
constexpr double kCumulativeMargin = 1.4901161193848e-08;

// The points of a table call: the first argument's numbers (probabilities
// or weights) and the second's (the values), 1-based, n of each.
struct TablePoints {
  NumberList first;
  NumberList values;
  std::int32_t n() const { return numberCount(values); }
};

// The common steps up to the collection of the two ranges. Null when the
// call goes on to draw with the points; otherwise the call's result.
Value* settleTableCall(FunctionCall& call, Context& c, const TrialSlot& trial, DistKind distKind,
                       std::int32_t variableIndex, std::int32_t argc, const Value* args,
                       TablePoints& points) {
  if (generatorCallSettled(call, c, trial, distKind, variableIndex, argc, args, false))
    return call.result();
  if (argc < 2) return call.error(errorvalue::na);
  Value* status = collectNumberPairs(args[0], args[1], 0, points.first, points.values, &c);
  if (status && status->kind == kind::error) return call.copyOf(*status);
  return nullptr;
}

}  // namespace

Value* fnGEN_CUMULATIVE(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                        Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  const TrialSlot trial = currentTrialSlot(*context, false);
  TablePoints points;
  if (Value* settled = settleTableCall(call, *context, trial, dist_kind::cumul, variableIndex, argc,
                                       args, points))
    return settled;
  const std::int32_t n = points.n();
  const double start = points.values[1] - kCumulativeMargin;
  const double end = points.values[static_cast<std::size_t>(n)] + kCumulativeMargin;
  CVariateGenerator& generator = *context->variateGenerator;
  return GeneratorTrials(*context, trial, variableIndex).draw(call, [&](std::int32_t, double u) {
    return generator.drawCumulative(start, end, n, points.values.data(), points.first.data(),
                                    -kTableGeneratorInf, kTableGeneratorInf, 0, u, false);
  });
}

Value* fnGEN_DISCRETE(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                      Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  const TrialSlot trial = currentTrialSlot(*context, false);
  TablePoints points;
  if (Value* settled = settleTableCall(call, *context, trial, dist_kind::discrete, variableIndex,
                                       argc, args, points))
    return settled;
  const std::int32_t n = points.n();
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1);
  if (!quickSortIndex(n, points.values.data(), order.data())) return call.error(errorvalue::na);
  CVariateGenerator& generator = *context->variateGenerator;
  return GeneratorTrials(*context, trial, variableIndex).draw(call, [&](std::int32_t, double u) {
    return generator.drawDiscrete(n, points.values.data(), points.first.data(), order.data(),
                                  -kTableGeneratorInf, kTableGeneratorInf, 0, u, false);
  });
}

}  // namespace kelvo
