// RANDARRAY: uniform draws from the context's main generator.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/functions/random/GeneratedShape.h"
#include "kelvomod/functions/random/RandomFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// drawUniform draws its own u for any u outside [0, 1].
constexpr double kDrawFresh = -1;

}  // namespace

Value* fnRANDARRAY(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"RANDARRAY")) return call.result();
  if (Value* refused = refuseGeneratorArguments(call, count, args)) return refused;
  GeneratedShape shape;
  if (Value* refused = readGeneratedShape(call, count, args, shape)) return refused;
  // Positions count from 0 and the last number is the default, so a call without bounds draws
  // between 0 and 1.
  const double least = generatorArgument(count, args, 2, 0);
  const double most = generatorArgument(count, args, 3, 1);
  const bool whole = generatorArgument(count, args, 4, 0) != 0;
  // Written as a negation so that a NaN bound is refused along with equal or reversed bounds: min
  // 3 with max 3 gives #VALUE!.
  if (!(most > least)) return call.error(errorvalue::value);
  if (!call.context) return call.error(errorvalue::value);
  CVariateGenerator& generator = *call.context->variateGenerator;
  // A single cell returns a plain number, so no array is made for it.
  if (shape.rows == 1 && shape.columns == 1)
    return call.number(generator.drawUniform(least, most, whole, kDrawFresh, 0));
  if (!call.scratch.makeArray(shape.rows, shape.columns)) return call.error(errorvalue::value);
  const ValueKind elementKind = whole ? kind::integer : kind::number;
  for (std::int32_t r = 0; r < shape.rows; ++r)
    for (std::int32_t c = 0; c < shape.columns; ++c) {
      // Draws follow row order: in a 2 by 3 array the fourth draw lands in row 1, column 0.
      // Swapping the loops would put the same stream of numbers into other cells.
      const double x = generator.drawUniform(least, most, whole, kDrawFresh, 0);
      setScalarOfKind(call.scratch.array->at(r, c), elementKind, x);
    }
  return call.result();
}

}  // namespace kelvo
