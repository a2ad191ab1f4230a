// Argument checks and shape of RANDARRAY and SEQUENCE.
#include "kelvomod/functions/random/GeneratedShape.h"

#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// An empty value counts as not given, just like a missing argument, so both take the fallback.
bool givenGeneratorArgument(std::int32_t count, const Value* args, std::int32_t i) {
  return i < count && args[i].kind != kind::missing && args[i].kind != kind::empty;
}

}  // namespace

Value* refuseGeneratorArguments(FunctionCall& call, std::int32_t count, const Value* args) {
  // Errors get a pass of their own, so an error in the last argument wins over a wrong kind in the
  // first.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  for (std::int32_t i = 0; i < count; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  return nullptr;
}

// Reads the number without checking the kind, so refuseGeneratorArguments has to run first.
double generatorArgument(std::int32_t count, const Value* args, std::int32_t i, double fallback) {
  return givenGeneratorArgument(count, args, i) ? args[i].number : fallback;
}

Value* readGeneratedShape(FunctionCall& call, std::int32_t count, const Value* args,
                          GeneratedShape& shape) {
  const double rows = std::trunc(generatorArgument(count, args, 0, 1));
  const double columns = std::trunc(generatorArgument(count, args, 1, 1));
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  // Truncation came first: 0.5 becomes 0 and is refused, 2.9 becomes 2.
  if (!(rows >= 1 && rows <= static_cast<double>(kSheetLastRow) && columns >= 1 &&
        columns <= static_cast<double>(kSheetLastColumn)))
    return call.error(errorvalue::num);
  // Each side may be in range while the product, up to 2^34 elements, is still too large.
  if (!arrayFitsMemoryCap(static_cast<std::int64_t>(rows), static_cast<std::int64_t>(columns))) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::num);
  }
  shape.rows = static_cast<std::int32_t>(rows);
  shape.columns = static_cast<std::int32_t>(columns);
  return nullptr;
}

}  // namespace kelvo
