// Argument checks and shape of RANDARRAY and SEQUENCE.
#include "kelvomod/functions/random/GeneratedShape.h"

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

constexpr double kGeneratedLastRow = 1048576;
constexpr double kGeneratedLastColumn = 16384;
// A generated array holds at most 1 GiB of element Values; the sheet's
// full 1,048,576 x 16,384 would ask for terabytes.
constexpr double kMostGeneratedBytes = 1073741824.0;

bool givenGeneratorArgument(std::int32_t count, const Value* args, std::int32_t i) {
  return i < count && args[i].kind != kind::missing && args[i].kind != kind::empty;
}

}  // namespace

Value* refuseGeneratorArguments(FunctionCall& call, std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  for (std::int32_t i = 0; i < count; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  return nullptr;
}

double generatorArgument(std::int32_t count, const Value* args, std::int32_t i, double fallback) {
  return givenGeneratorArgument(count, args, i) ? args[i].number : fallback;
}

Value* readGeneratedShape(FunctionCall& call, std::int32_t count, const Value* args,
                          GeneratedShape& shape) {
  const double rows = std::trunc(generatorArgument(count, args, 0, 1));
  const double columns = std::trunc(generatorArgument(count, args, 1, 1));
  if (!(rows >= 1 && rows <= kGeneratedLastRow && columns >= 1 &&
        columns <= kGeneratedLastColumn))
    return call.error(errorvalue::num);
  if (rows * columns * static_cast<double>(sizeof(Value)) > kMostGeneratedBytes) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::num);
  }
  shape.rows = static_cast<std::int32_t>(rows);
  shape.columns = static_cast<std::int32_t>(columns);
  return nullptr;
}

}  // namespace kelvo
