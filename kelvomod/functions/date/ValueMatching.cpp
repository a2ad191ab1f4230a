// The FEEL value tests: the membership operator and the unary tests ask
// whether a value equals another, lies in a range, or equals some row of a
// list.
#include "kelvomod/functions/date/FeelTemporal.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// The answer when one side is null: false under the context's
// null-as-default setting, else FEEL null.
void setUndecided(const Value& v, Value& out) {
  if (v.context && v.context->feelNullAsDefault)
    out.setBoolean(0);
  else
    out.setKind(kind::feelNull);
}

// Hands the answer back as well as storing it, so that a caller can set out and return in one
// statement.
bool setAnswer(Value& out, bool yes) {
  out.setBoolean(yes ? 1 : 0);
  return yes;
}

bool insideRange(const Value& v, const FeelRange& range) {
  if (v.kind == kind::text) {
    // Text ranges keep their bounds in startText and endText; an infinite numeric start or end
    // marks the side that has no bound, and its text is then not compared.
    if (range.start == -INFINITY)
      return range.endIncluded ? v.text <= range.endText : v.text < range.endText;
    const bool aboveStart =
        range.startIncluded ? v.text >= range.startText : v.text > range.startText;
    if (range.end == INFINITY) return aboveStart;
    return aboveStart && (range.endIncluded ? v.text <= range.endText : v.text < range.endText);
  }
  // Numbers and temporal values both compare by number. An infinite bound needs no case of its own
  // here, as the comparison with a finite x comes out right.
  const double x = v.number;
  const bool aboveStart = range.startIncluded ? x >= range.start : x > range.start;
  const bool belowEnd = range.endIncluded ? x <= range.end : x < range.end;
  return aboveStart && belowEnd;
}

bool matchesRange(const Value& v, const Value& test, Value& out) {
  // Set before the checks, so that each early return below leaves the undecided answer in out.
  setUndecided(v, out);
  const auto* range = dynamic_cast<const FeelRange*>(test.payload.get());
  if (!range || !isOrderedKind(v.kind)) return false;
  const ValueKind element = range->endpointKind;
  // The value must have the kind of the endpoints, except that kinds up to kind::number mix
  // freely: an integer can be tested against a range of numbers, a date cannot.
  if (v.kind != element && (v.kind > kind::number || element > kind::number)) return false;
  return setAnswer(out, insideRange(v, *range));
}

// Row r of the list matches v element by element.
bool rowMatches(const Value& v, const ValueArray& list, std::int32_t r, Value& out) {
  const ValueArray& elements = *v.array;
  // A one-column array is read downwards, any other along its first row. matchesSomeRow has
  // already checked that its length equals the list's column count, which keeps these reads in
  // bounds.
  const bool column = elements.columns == 1;
  for (std::int32_t c = 0; c < list.columns; ++c) {
    const Value& element = column ? elements.at(c, 0) : elements.at(0, c);
    if (!element.matchesValue(list.at(r, c), out)) return false;
  }
  return true;
}

bool isArrayValue(const Value& v) { return v.kind == kind::array && v.array; }

}  // namespace

// Nulls are settled first, so two nulls match and a single one stays undecided. Direct comparisons
// and ranges follow, and compareEqual takes the pairs that are left.
bool Value::matchesValue(const Value& test, Value& out) const {
  const bool nullHere = kind == kind::feelNull;
  const bool nullThere = test.kind == kind::feelNull;
  if (nullHere && nullThere) return setAnswer(out, true);
  if (nullHere || nullThere) {
    setUndecided(*this, out);
    return false;
  }
  if (isScalarNumberKind(kind) && isScalarNumberKind(test.kind))
    return setAnswer(out, number == test.number);
  if (kind == kind::text && test.kind == kind::text) return setAnswer(out, text == test.text);
  if (isSameTemporalKind(kind, test.kind)) return setAnswer(out, number == test.number);
  if (test.kind == kind::feelRange) return matchesRange(*this, test, out);
  out.assign(compareEqual(*this, test));
  // out keeps whatever compareEqual gave, which need not be a boolean; only a true boolean counts
  // as a match.
  return out.kind == kind::boolean && out.number != 0;
}

bool Value::matchesSomeRow(const Value& list, Value& out) const {
  const bool arrayHere = isArrayValue(*this);
  const bool arrayThere = isArrayValue(list);
  if (arrayHere && arrayThere) {
    const ValueArray& elements = *array;
    const ValueArray& rows = *list.array;
    const bool shapesFit = (elements.columns == 1 && rows.columns == elements.rows) ||
                           (elements.rows == 1 && rows.columns == elements.columns);
    if (shapesFit)
      for (std::int32_t r = 0; r < rows.rows; ++r)
        if (rowMatches(*this, rows, r, out)) return setAnswer(out, true);
    // Reached both when no row matched and when the shapes do not fit. It also replaces what the
    // last element comparison left in out.
    return setAnswer(out, false);
  }
  if (arrayThere) {
    const ValueArray& rows = *list.array;
    for (std::int32_t r = 0; r < rows.rows; ++r)
      for (std::int32_t c = 0; c < rows.columns; ++c)
        if (matchesValue(rows.at(r, c), out)) return true;
    // A null met on the way may have left out undecided; a search that finds nothing still answers
    // false.
    return setAnswer(out, false);
  }
  // An array against a single value, or a null against a non-null, has no yes or no answer.
  if (arrayHere || ((kind == kind::feelNull) != (list.kind == kind::feelNull))) {
    setUndecided(*this, out);
    return false;
  }
  return matchesValue(list, out);
}

}  // namespace kelvo
