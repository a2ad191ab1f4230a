#pragma once
// The cells of one range counted by what an equality criterion without
// wildcards matches them on, so that each such criterion is counted by a
// look-up instead of a pass over the range. The counts are those of
// Value::matchesCriterion:
//  - a number criterion (a number, a boolean or an error) counts the
//    boolean, number and error cells of its number and the texts that
//    convert to it;
//  - a text criterion that converts to a number ("5", "=5") counts the
//    boolean and number cells of that number and the texts that convert to
//    it, but no error cell;
//  - any other text criterion counts the texts equal to its operand with A
//    to Z in either case.
// Empty cells, and cells of other kinds, match none of them.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace kelvo {

class CriterionTally {
 public:
  // The elements of a packed range are read as Values of the context, as
  // the call that scans the range reads them.
  CriterionTally(const Value& range, Context* context);

  // The number of the range's cells that match the criterion; none when it
  // is not an equality criterion without wildcards (an operator other than
  // "=", a "*", "?" or "~" in its operand), or the range's boolean, number
  // and text cells do not share one context (the conversions of texts are
  // the context's).
  std::optional<std::int32_t> count(const Value& criterion) const;

 private:
  static std::int32_t countOf(const std::unordered_map<double, std::int32_t>& tally, double key);

  bool oneContext_ = true;
  Context* context_ = nullptr;
  // Boolean and number cells by their numbers, and texts by the numbers
  // they convert to; NaN left out.
  std::unordered_map<double, std::int32_t> numbers_;
  std::unordered_map<double, std::int32_t> errors_;  // error cells by their numbers
  std::unordered_map<std::wstring, std::int32_t> texts_;  // text cells, A to Z folded
};

}  // namespace kelvo
