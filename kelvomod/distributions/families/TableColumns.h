#pragma once
// The table of the table-defined continuous kinds: min, max, the table size
// n and up to two columns, the values and the probabilities or weights,
// entry i at element i (element 0 unused). It owns its arrays, does the
// common steps of the kinds' set-ups, and moves the parameters in the
// layout min, [max,] [v_1 ... v_n,] then the second column.

#include <cstdint>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ZeroedDoubles.h"

namespace kelvo {

class TableColumns {
 public:
  // The fixed shape of a kind's table.
  struct Shape {
    bool maxGiven;            // max is a parameter (else the class derives it)
    bool valuesGiven;         // the table has a values column
    double greatestOfSecond;  // the largest admissible probability or weight
  };
  // The table that a set-up takes for a missing array: entry i of each
  // column, and min and max when the key array (the values, or the weights
  // without values) is missing.
  struct Defaults {
    double min;
    double max;
    double (*value)(std::int32_t i);
    double (*second)(std::int32_t i);
  };

  explicit TableColumns(Shape shape) : shape_(shape) {}

  // The common set-up: kind, a continuous data-defined kind with the
  // natural range (-inf, +inf), the parameter counts, the arrays filled from
  // the caller's 0-based arrays or the defaults (a size <= 0 takes 4 entries
  // of the defaults), and the support [min, max]. Throws std::bad_alloc when
  // the arrays cannot be had.
  void setup(CDist& dist, DistKind kind, double givenMin, double givenMax, std::int32_t n,
             const double* givenValues, const double* givenSecond, const Defaults& defaults);

  // paramCount for a table of n entries, and the table size that k
  // parameters hold (truncating).
  std::int32_t paramCountFor(std::int32_t n) const;
  std::int32_t sizeFor(std::int32_t k) const;
  // n > 0, the arrays there and paramCount = paramCountFor(n) >= minParamCount.
  bool sized(const CDist& dist) const;

  // Ignored below minParamCount or at the current count; else fresh arrays
  // for the table size that k holds, to be filled by setParams (nothing
  // changes when they cannot be had). Returns paramCount, or minParamCount
  // when k is below it.
  std::int32_t setParamCount(CDist& dist, std::int32_t k);
  // Nothing unless paramCount matches the table size.
  void getParams(const CDist& dist, double* dst) const;
  // Reads the parameters (resizing first when paramCount does not match the
  // table size) and sets the support to [min, max]; false, and nothing
  // read, for a null source, a paramCount below minParamCount or arrays
  // that cannot be had.
  bool setParams(CDist& dist, const double* src);
  // One entry per argument group: min, [max,] [values,] second column.
  void lowerBounds(double* out) const;
  void upperBounds(double* out) const;

  double min = 0.0;
  double max = 0.0;
  std::int32_t count = 0;
  ZeroedDoubles values;  // null when the shape has no values column
  ZeroedDoubles second;  // the probabilities or weights

 private:
  std::int32_t fixedParams() const { return shape_.maxGiven ? 2 : 1; }
  std::int32_t paramsPerEntry() const { return shape_.valuesGiven ? 2 : 1; }
  bool reallocate(std::int32_t n);

  Shape shape_;
};

}  // namespace kelvo
