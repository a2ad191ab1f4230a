#pragma once
// The model's registries of uncertain variables, uncertain functions and
// simulation entries, as the built-in dispatcher reads them: by the 1-based
// instance number of a call. The model reader builds the registries; until
// it does, a context holds none and every lookup finds no entry.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
struct UncertainVar;

// A time-series entry: what a time-series call yields when its mode is 0.
struct SeriesEntry {
  std::int32_t mode = 0;
  CellLocation range;          // the rows and columns of the result
  std::vector<double> values;  // 1-based, row by row; empty when the entry has one value
  double singleValue = 0;
};

struct UncertainVarTable {
  // The uncertain variable at index; null when there is none.
  static UncertainVar* at(Context& context, std::int32_t index);
};

struct CModel {
  // The uncertain function at index; null when there is none.
  static UncertainVar* uncertainFunctionAt(Context& context, std::int32_t index);
};

struct SimulationRegistry {
  // The time-series entry at index; null when there is none.
  static SeriesEntry* entryAt(Context& context, std::int32_t index);
};

}  // namespace kelvo
