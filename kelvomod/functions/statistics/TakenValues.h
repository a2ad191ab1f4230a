#pragma once
// The values that the descriptive statistics take from their arguments, by
// one of two inclusion rules:
//   numbers rule (AVERAGE, AVEDEV, DEVSQ, GEOMEAN, HARMEAN, VAR, VARP):
//     scalars of kind 1 or 3 to 24 (the missing argument counts 0, errors
//     are taken), a boolean typed into the formula, and the elements of
//     kinds 3 to 24 of arrays, under the skip flags; typed texts, empty
//     values and array booleans and texts are left out;
//   A rule (AVERAGEA, VARA, VARPA): scalars of kinds 1 to 25 and array
//     elements of kinds 2 to 25, a text counting as the number 0.

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <vector>

namespace kelvo {

enum class InclusionRule { numbers, allValues };

class TakenValues {
 public:
  TakenValues(Context* context, std::int32_t count, const Value* args, InclusionRule rule,
              AggregateSkipFlags skip);
  TakenValues(const TakenValues&) = delete;
  TakenValues& operator=(const TakenValues&) = delete;

  // The taken values in argument order, arrays row by row; they point into
  // the arguments (and at the number 0 that stands for texts).
  const std::vector<const Value*>& values() const { return values_; }

 private:
  void takeNumbersRule(const Value& arg, AggregateSkipFlags skip);
  void takeAllValuesRule(const Value& arg);

  Value zero_;
  std::vector<const Value*> values_;
};

}  // namespace kelvo
