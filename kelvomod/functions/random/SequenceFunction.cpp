// SEQUENCE: (columns r + c) step + start in row r, column c.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/functions/random/GeneratedShape.h"
#include "kelvomod/functions/random/RandomFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// The finite test is needed because an infinity equals its own truncation and would pass as whole.
// 2.0 passes; 2.5 and NaN do not.
bool isWholeSequenceTerm(double x) { return std::isfinite(x) && x == std::trunc(x); }

}  // namespace

Value* fnSEQUENCE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"SEQUENCE")) return call.result();
  if (count < 1) return call.error(errorvalue::value);
  if (Value* refused = refuseGeneratorArguments(call, count, args)) return refused;
  GeneratedShape shape;
  if (Value* refused = readGeneratedShape(call, count, args, shape)) return refused;
  // With both defaults at 1, SEQUENCE(2, 3) gives 1, 2, 3 in the first row and 4, 5, 6 in the
  // second.
  const double start = generatorArgument(count, args, 2, 1);
  const double step = generatorArgument(count, args, 3, 1);
  // A single cell holds only the term at position 0, which is start whatever the step is.
  if (shape.rows == 1 && shape.columns == 1) return call.number(start);
  const auto term = [&](std::int32_t r, std::int32_t c) {
    // The cast comes before the product, so columns times r cannot overflow 32 bits. Each term
    // comes from its position, not from the term before, so rounding errors do not pile up. With 3
    // columns, step 10 and start 5, row 1 and column 2 give (3 + 2) * 10 + 5 = 55.
    return (static_cast<double>(shape.columns) * r + c) * step + start;
  };
  // Whole terms within 32 bits are integer Values, the others numbers; a
  // sequence of numbers only is held packed.
  if (!isWholeSequenceTerm(start) || !isWholeSequenceTerm(step)) {
    if (!call.scratch.makeNumberArray(shape.rows, shape.columns))
      return call.error(errorvalue::value);
    for (std::int32_t r = 0; r < shape.rows; ++r)
      for (std::int32_t c = 0; c < shape.columns; ++c)
        call.scratch.array->setNumberAt(r, c, term(r, c));
    return call.result();
  }
  if (!call.scratch.makeArray(shape.rows, shape.columns)) return call.error(errorvalue::value);
  for (std::int32_t r = 0; r < shape.rows; ++r)
    for (std::int32_t c = 0; c < shape.columns; ++c)
      setScalarOfKind(call.scratch.array->at(r, c), kind::integer, term(r, c));
  return call.result();
}

}  // namespace kelvo
