/*
 * Gathers pointers to the values that count under one of two inclusion rules, in a single pass
 * made by the constructor. Nothing is copied, so the arguments must outlive the object and keep
 * their arrays unchanged while the list is read.
 */
#include "kelvomod/functions/statistics/TakenValues.h"

#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

TakenValues::TakenValues(Context* context, std::int32_t count, const Value* args,
                         InclusionRule rule, AggregateSkipFlags skip)
    : zero_(context) {
  zero_.setNumber(0);
  // At most every element of every argument is taken: one allocation,
  // never a growing copy of a long list.
  std::size_t most = 0;
  // The cast widens before multiplying, so a large array cannot overflow 32 bits. A null array
  // counts as 1, which is harmless in an upper bound.
  for (std::int32_t a = 0; a < count; ++a)
    most += args[a].kind == kind::array && args[a].array
                ? static_cast<std::size_t>(args[a].array->rows) * args[a].array->columns
                : 1;
  values_.reserve(most);
  for (std::int32_t a = 0; a < count; ++a) {
    if (rule == InclusionRule::numbers) takeNumbersRule(args[a], skip);
    else takeAllValuesRule(args[a]);
  }
}

void TakenValues::takeNumbersRule(const Value& arg, AggregateSkipFlags skip) {
  if (arg.kind == kind::array) {
    if (!arg.array) return;
    for (std::int32_t i = 0; i < arg.array->rows; ++i) {
      if (skipsRow(arg, skip, i)) continue;
      for (std::int32_t j = 0; j < arg.array->columns; ++j) {
        const Value& e = arg.array->at(i, j);
        const bool taken = e.kind >= kind::integer && e.kind <= kind::error;
        if (taken && !skipsCell(arg, e, skip, i, j)) values_.push_back(&e);
      }
    }
    return;
  }
  // A boolean with a location is left out; only one without counts as typed.
  const bool typedBoolean = arg.kind == kind::boolean && !arg.location;
  const bool taken = arg.kind == kind::missing || typedBoolean ||
                     (arg.kind >= kind::integer && arg.kind <= kind::error);
  if (taken && !skipsScalar(arg, skip)) values_.push_back(&arg);
}

void TakenValues::takeAllValuesRule(const Value& arg) {
  const auto take = [&](const Value& v) {
    // Texts share the address of the zero_ member, which is why copying the object is disabled: a
    // copied list would still point into the source.
    values_.push_back(v.kind == kind::text ? &zero_ : &v);
  };
  if (arg.kind == kind::array) {
    if (!arg.array) return;
    for (std::int32_t i = 0; i < arg.array->rows; ++i)
      for (std::int32_t j = 0; j < arg.array->columns; ++j) {
        const Value& e = arg.array->at(i, j);
        // The range starts at boolean, so a missing element is passed over although a missing
        // scalar is taken below.
        if (e.kind >= kind::boolean && e.kind <= kind::text) take(e);
      }
    return;
  }
  if (arg.kind >= kind::missing && arg.kind <= kind::text) take(arg);
}

}  // namespace kelvo
