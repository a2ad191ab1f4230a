#pragma once
// The model's registries of uncertain variables, uncertain functions and
// simulation entries, as the built-in dispatcher reads them: by the 1-based
// instance number of a call. The model reader builds the registries; until
// it does, a context holds none and every lookup finds no entry.

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
class Value;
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
  // Whether the value is uncertain or a simulation statistic of the model.
  static bool isUncertainOrStat(Context& context, const Value& value);
  // A new uncertain-function entry for a call of the code, numbered by its
  // instance number; null (with an error recorded) when none can be made.
  static UncertainVar* addUncertainFunction(Context& context, BuiltinCode code,
                                            std::int32_t instance);
  // Registers a cell that a formula reads as a variable of the model, or as
  // an input cell or range; false (with an error recorded) when it cannot.
  static bool addVariableCell(Context& context, std::int32_t book, std::int32_t sheet,
                              std::int32_t column, std::int32_t row);
  static bool addInputCell(Context& context, std::int32_t book, std::int32_t sheet,
                           std::int32_t column, std::int32_t row);
  static bool addInputRange(Context& context, const CellLocation& range);
  // Indexes the uncertain functions of the registry (mode 1 after a
  // compile at run time, 0 after new variable cells); false on failure.
  static bool indexUncertainFunctions(Context& context, std::int32_t mode);
};

struct SimulationRegistry {
  // The time-series entry at index; null when there is none.
  static SeriesEntry* entryAt(Context& context, std::int32_t index);
};

}  // namespace kelvo
