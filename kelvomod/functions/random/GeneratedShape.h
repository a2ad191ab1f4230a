#pragma once
// The scalar arguments and the rows x columns shape of a generated array
// (RANDARRAY, SEQUENCE).

#include "kelvomod/functions/frame/FunctionCall.h"

#include <cstdint>

namespace kelvo {

class Value;

struct GeneratedShape {
  std::int32_t rows = 1;
  std::int32_t columns = 1;
};

// The first error argument, else #VALUE! for an argument that is not a
// scalar of kinds 0 to 4 (a missing one is left to its default); null when
// every argument can be read.
Value* refuseGeneratorArguments(FunctionCall& call, std::int32_t count, const Value* args);

// The shape from args[0] (rows) and args[1] (columns) when given (each cut
// to an integer): #NUM! outside 1..1,048,576 rows or 1..16,384 columns, or
// (with error 2 recorded) more elements than the memory cap admits; null
// when the shape is usable.
Value* readGeneratedShape(FunctionCall& call, std::int32_t count, const Value* args,
                          GeneratedShape& shape);

// args[i] when given and not missing, else fallback.
double generatorArgument(std::int32_t count, const Value* args, std::int32_t i, double fallback);

}  // namespace kelvo
