/*
 * Treats lists as sets: combines two of them, removes duplicates, and also joins lists into text
 * and replaces values. The set operations pass their inputs through one filter that adds a value
 * only if it is not yet in the result, then sort the result on request. Equality is decided in one
 * place for these and for replacement, so NaN is handled alike in both. Membership is a linear
 * scan, so the time taken grows with the product of the list lengths.
 */
#include "platform/pellum/UtilSets.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/NumberText.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

namespace Vexaro::Util {
namespace {

// Two NaNs count as the same value here, although == says otherwise; without this, every NaN in a
// list would be kept as distinct and none could be found or replaced.
template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}

template <typename C>
bool holds(const C& values, const typename C::value_type& value) {
  return std::any_of(values.items().begin(), values.items().end(),
                     [&](const auto& v) { return same(v, value); });
}

// Without sorted, the values stay in the order they were added.
template <typename C>
C finished(C result, bool sorted) {
  if (sorted) {
    std::stable_sort(result.items().begin(), result.items().end(),
                     [](const auto& a, const auto& b) {
                       if constexpr (std::is_floating_point_v<std::decay_t<decltype(a)>>) {
                         // Puts NaN after all numbers and gives the sort the consistent ordering
                         // it requires, which a plain < would not do with NaN present.
                         if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
                       }
                       return a < b;
                     });
  }
  return result;
}

// The values of from that keep passes, each once.
template <typename C, typename Keep>
void addDistinct(C& result, const C& from, Keep keep) {
  for (const auto& v : from.items()) {
    // The result itself is searched for duplicates, so the first occurrence wins and its place
    // sets the order. Values added by an earlier call on the same result count too.
    if (keep(v) && !holds(result, v)) result.push_back(v);
  }
}

// Unsorted, {3, 1, 3} and {2, 1} give 3, 1, 2: first the distinct values of a, then those only b
// has.
template <typename C>
C unionOf(const C& a, const C& b, bool sorted) {
  C result;
  addDistinct(result, a, [](const auto&) { return true; });
  addDistinct(result, b, [](const auto&) { return true; });
  return finished(result, sorted);
}

// Only a is walked, so the unsorted result follows the order of a.
template <typename C>
C intersectionOf(const C& a, const C& b, bool sorted) {
  C result;
  addDistinct(result, a, [&](const auto& v) { return holds(b, v); });
  return finished(result, sorted);
}

template <typename C>
C differenceOf(const C& a, const C& b, bool sorted) {
  C result;
  addDistinct(result, a, [&](const auto& v) { return !holds(b, v); });
  return finished(result, sorted);
}

// Takes the values only a has, then those only b has: {1, 2, 2} and {2, 3} give 1, 3.
template <typename C>
C symmetricDifferenceOf(const C& a, const C& b, bool sorted) {
  C result;
  addDistinct(result, a, [&](const auto& v) { return !holds(b, v); });
  addDistinct(result, b, [&](const auto& v) { return !holds(a, v); });
  return finished(result, sorted);
}

// Unlike the union, this keeps duplicates: {1, 2} and {2, 3} give 1, 2, 2, 3.
template <typename C>
C mergeOf(const C& a, const C& b, bool sorted) {
  C result = a;
  result.append(b);
  return finished(result, sorted);
}

template <typename C>
C distinct(const C& values) {
  C result;
  addDistinct(result, values, [](const auto&) { return true; });
  return result;
}

WString textOf(std::int32_t value) { return Convert::toString(value); }
WString textOf(double value) { return Convert::toString(value); }
// Gives joined the same call for texts as for numbers, returning a reference so that no text is
// copied.
const WString& textOf(const WString& value) { return value; }

// The separator goes only between values and the quote on both sides of each: 1 and 2 with
// separator ; and quote ' give '1';'2'. An empty list gives an empty text.
template <typename C>
WString joined(const C& values, const WString& separator, const WString& quote) {
  WString text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += quote + textOf(values.items()[i]) + quote;
  }
  return text;
}

template <typename C, typename T>
C replaced(const C& values, const T& from, const T& to) {
  C result = values;
  for (auto& v : result.items()) {
    // The cast brings the element to the type of from, since same takes two arguments of one type.
    // A from of NaN matches the NaN values of a list of doubles.
    if (same(static_cast<T>(v), from)) v = to;
  }
  return result;
}

}  // namespace

IntVector vectorUnion(const IntVector& a, const IntVector& b, bool s) { return unionOf(a, b, s); }
Vector vectorUnion(const Vector& a, const Vector& b, bool s) { return unionOf(a, b, s); }
StringVector vectorUnion(const StringVector& a, const StringVector& b, bool s) {
  return unionOf(a, b, s);
}
IntVector intersection(const IntVector& a, const IntVector& b, bool s) {
  return intersectionOf(a, b, s);
}
Vector intersection(const Vector& a, const Vector& b, bool s) { return intersectionOf(a, b, s); }
StringVector intersection(const StringVector& a, const StringVector& b, bool s) {
  return intersectionOf(a, b, s);
}
IntVector difference(const IntVector& a, const IntVector& b, bool s) {
  return differenceOf(a, b, s);
}
Vector difference(const Vector& a, const Vector& b, bool s) { return differenceOf(a, b, s); }
StringVector difference(const StringVector& a, const StringVector& b, bool s) {
  return differenceOf(a, b, s);
}
IntVector symmetricDifference(const IntVector& a, const IntVector& b, bool s) {
  return symmetricDifferenceOf(a, b, s);
}
Vector symmetricDifference(const Vector& a, const Vector& b, bool s) {
  return symmetricDifferenceOf(a, b, s);
}
StringVector symmetricDifference(const StringVector& a, const StringVector& b, bool s) {
  return symmetricDifferenceOf(a, b, s);
}
IntVector merge(const IntVector& a, const IntVector& b, bool s) { return mergeOf(a, b, s); }
Vector merge(const Vector& a, const Vector& b, bool s) { return mergeOf(a, b, s); }
StringVector merge(const StringVector& a, const StringVector& b, bool s) {
  return mergeOf(a, b, s);
}

// Returns a frame with one column under the same name. Doubles and integers are compared and kept
// in their own type; a column that offers neither is handled as texts.
DataFrame uniqueElements(const DataFrameColumn& column) {
  DataFrame frame;
  if (const Vector* numbers = column.numbers()) {
    frame.append(DataFrameColumn(column.getColName(), distinct(*numbers)));
  } else if (const IntVector* integers = column.integers()) {
    frame.append(DataFrameColumn(column.getColName(), distinct(*integers)));
  } else {
    frame.append(DataFrameColumn(column.getColName(), distinct(column.toStringVector())));
  }
  return frame;
}

// Both columns are compared through their text forms, so columns of different types can be
// matched. Duplicates in x do not alter the answer, and an empty x gives true.
bool uniqueElementsOfXexistInY(const DataFrameColumn& x, const DataFrameColumn& y) {
  const StringVector inY = y.toStringVector();
  // A set keeps each lookup logarithmic in the size of y.
  const std::set<WString> present(inY.items().begin(), inY.items().end());
  const StringVector inX = x.toStringVector();
  return std::all_of(inX.items().begin(), inX.items().end(),
                     [&](const WString& text) { return present.contains(text); });
}

IntVector uniqueElements(const IntVector& values) { return distinct(values); }
Vector uniqueElements(const Vector& values) { return distinct(values); }
StringVector uniqueElements(const StringVector& values) { return distinct(values); }

WString join(const IntVector& v, const WString& separator) {
  return joined(v, separator, WString());
}
WString join(const IntVector& v, const WString& separator, const WString& quote) {
  return joined(v, separator, quote);
}
WString join(const Vector& v, const WString& separator) { return joined(v, separator, WString()); }
WString join(const Vector& v, const WString& separator, const WString& quote) {
  return joined(v, separator, quote);
}
WString join(const StringVector& v, const WString& separator) {
  return joined(v, separator, WString());
}
WString join(const StringVector& v, const WString& separator, const WString& quote) {
  return joined(v, separator, quote);
}

IntVector replace(const IntVector& values, int from, int to) { return replaced(values, from, to); }
Vector replace(const Vector& values, double from, double to) { return replaced(values, from, to); }
StringVector replace(const StringVector& values, const WString& from, const WString& to) {
  return replaced(values, from, to);
}

bool isNaN(const WString& text) {
  const std::optional<double> number = parseNumber(std::wstring_view(text));
  // Text that does not parse as a number gives false: the question is whether it spells NaN, not
  // whether it fails to be a number.
  return number && std::isnan(*number);
}

}  // namespace Vexaro::Util
