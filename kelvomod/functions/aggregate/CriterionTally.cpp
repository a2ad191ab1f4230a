/*
 * Tallies a range in one pass and then answers equality criteria from hash maps. The constructor
 * sorts the cells into numbers, errors and folded texts, and notes whether they share one context;
 * count parses a criterion and chooses the maps to look in. It returns no count where the maps
 * cannot decide.
 */
#include "kelvomod/functions/aggregate/CriterionTally.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/arguments/CriterionText.h"
#include "kelvomod/runtime/TextCase.h"

#include <cmath>

namespace kelvo {
namespace {

// The key of a number: -0 and 0 are one key.
double keyOf(double x) { return x == 0.0 ? 0.0 : x; }

bool hasWildcard(std::wstring_view pattern) {
  return pattern.find_first_of(L"*?~") != std::wstring_view::npos;
}

}  // namespace

CriterionTally::CriterionTally(const Value& range, Context* context) {
  bool first = true;
  const auto share = [&](Context* cellContext) {
    // The first boolean, number or text cell sets the context that later ones are compared with;
    // error cells take no part.
    if (first) context_ = cellContext;
    oneContext_ = oneContext_ && cellContext == context_;
    first = false;
  };
  Value scratch(context);
  const std::int32_t rows = rowsOf(range);
  const std::int32_t columns = columnsOf(range);
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < columns; ++j) {
      const Value* cell = cellAt(range, i, j, scratch);
      if (!cell) continue;
      if (cell->kind == kind::boolean || cell->kind == kind::integer ||
          cell->kind == kind::number) {
        share(cell->context);
        if (!std::isnan(cell->number)) ++numbers_[keyOf(cell->number)];
      } else if (cell->kind == kind::error) {
        if (!std::isnan(cell->number)) ++errors_[keyOf(cell->number)];
      } else if (cell->kind == kind::text) {
        share(cell->context);
        // A text such as "5" is tallied under both its letters and its number. It is still counted
        // once, because a criterion that converts looks only in numbers_ and other texts only in
        // texts_.
        ++texts_[foldAtoZ(cell->text)];
        const std::optional<double> number = convertedNumber(cell->text, cell->context);
        if (number && !std::isnan(*number)) ++numbers_[keyOf(*number)];
      }
    }
  }
}

std::optional<std::int32_t> CriterionTally::count(const Value& criterion) const {
  if (!oneContext_) return std::nullopt;
  if (criterion.kind == kind::text) {
    const TextCriterion parsed = parseCriterion(criterion.text);
    if (parsed.op != CriterionOperator::equal || hasWildcard(parsed.operand)) return std::nullopt;
    if (const std::optional<double> number = convertedNumber(parsed.operand, context_))
      return countOf(numbers_, *number);
    const auto found = texts_.find(foldAtoZ(parsed.operand));
    return found == texts_.end() ? 0 : found->second;
  }
  // An error cell is tallied in errors_ alone, so adding the two counts takes no cell twice.
  if (isScalarNumberKind(criterion.kind) || criterion.kind == kind::error)
    return countOf(numbers_, criterion.number) + countOf(errors_, criterion.number);
  return 0;
}

std::int32_t CriterionTally::countOf(const std::unordered_map<double, std::int32_t>& tally,
                                     double key) {
  // NaN equals nothing, itself included, and the tallies leave it out.
  if (std::isnan(key)) return 0;
  const auto found = tally.find(keyOf(key));
  return found == tally.end() ? 0 : found->second;
}

}  // namespace kelvo
