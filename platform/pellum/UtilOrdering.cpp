/*
 * Sorts lists and frames and picks values out of them by working on positions instead of moving
 * the values themselves. For lists, one stable sort yields positions, which are then returned as
 * they are, turned into values, or cut to the first k. Frames are sorted by a similar stable sort
 * whose comparison walks the key columns in turn. Positions handed in by a caller are checked
 * before any value is read through them, because the picking step itself indexes without a check.
 */
#include "platform/pellum/UtilOrdering.h"

#include "platform/pellum/Exception.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

namespace Vexaro::Util {
namespace {

template <typename T>
bool isMissing(const T& value) {
  // The test is made at compile time because std::isnan has no meaning for texts; integers and
  // texts never count as missing.
  if constexpr (std::is_floating_point_v<T>) {
    return std::isnan(value);
  } else {
    return false;
  }
}

// Returns the positions that would put values in order, leaving values untouched. For {2, NaN, 1}
// the result is 2, 0, 1 ascending and 0, 2, 1 descending.
template <typename T>
std::vector<std::size_t> sortedPositions(const std::vector<T>& values, bool ascending) {
  std::vector<std::size_t> positions(values.size());
  std::iota(positions.begin(), positions.end(), 0);
  std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
    // NaN compares false with every number, which would break the strict weak ordering
    // std::stable_sort requires. This branch ranks NaN after any number and two NaNs as equal,
    // before the direction is looked at, so NaN ends up last both ways.
    if (isMissing(values[a]) || isMissing(values[b]))
      return !isMissing(values[a]) && isMissing(values[b]);
    // Descending swaps the operands rather than negating the result: equal values must give false
    // in both directions, and they then keep their original order.
    return ascending ? values[a] < values[b] : values[b] < values[a];
  });
  return positions;
}

// Every position must already lie within values, as nothing is checked here. Positions may repeat,
// and the result has one value for each of them.
template <typename C>
C picked(const C& values, const std::vector<std::size_t>& positions) {
  C result;
  for (std::size_t p : positions) result.push_back(values.items()[p]);
  return result;
}

// An order of 0 counts as descending, as it does in positionsOf.
template <typename C>
C sorted(const C& values, int order) {
  return picked(values, sortedPositions(values.items(), order > 0));
}

template <typename C>
IntVector positionsOf(const C& values, int order) {
  IntVector result;
  for (std::size_t p : sortedPositions(values.items(), order > 0))
    result.push_back(static_cast<std::int32_t>(p));
  return result;
}

template <typename C>
C reordered(const C& values, const IntVector& positions) {
  std::vector<std::size_t> at;
  for (int p : positions.items()) {
    // The whole list is checked before the first value is picked. The negative test comes first so
    // that the cast only sees values it can represent.
    if (p < 0 || static_cast<std::size_t>(p) >= values.size()) {
      throw Exception("Position " + std::to_string(p) + " is outside a list of " +
                          std::to_string(values.size()) + " values.",
                      IndexOutOfRange);
    }
    at.push_back(static_cast<std::size_t>(p));
  }
  return picked(values, at);
}

// The selector is applied to the list of all positions 0 to n - 1, and what it leaves in is read
// back from values, so the kept values stay in the order extractIndexes returns.
template <typename C>
C selected(const C& values, const Except& excluded) {
  IntVector all;
  for (std::size_t i = 0; i < values.size(); ++i) all.push_back(static_cast<std::int32_t>(i));
  const IntVector positions = excluded.extractIndexes(all);
  C kept;
  for (int p : positions.items()) {
    const auto& value = values.items()[static_cast<std::size_t>(p)];
    // Texts can be excluded in a second way, by their own content, so a text is kept only if both
    // its position and its text pass.
    if constexpr (std::is_same_v<C, StringVector>) {
      if (excluded.isMember(value)) continue;
    }
    kept.push_back(value);
  }
  return kept;
}

// Sorts best value first, drops NaN if asked, cuts to k and only then applies the requested order.
// For {4, 9, 7} with k = 2 and largest, the sort gives 1, 2, 0, the cut leaves 1, 2, and Ascending
// turns that into 2, 1.
std::vector<std::size_t> topPositions(const Vector& values, int k, bool largest, bool skipNaN,
                                      Ordering order) {
  if (k < 0) throw Exception("Cannot take the top " + std::to_string(k) + " values.", InvalidData);
  std::vector<std::size_t> positions = sortedPositions(values.items(), !largest);
  if (skipNaN) {
    // This has to happen before the cut, or NaN entries could take up places among the k.
    std::erase_if(positions, [&](std::size_t p) { return std::isnan(values.items()[p]); });
  }
  // The cast relies on the check for negative k above; a k beyond the number of positions left
  // simply keeps them all.
  positions.resize(std::min(positions.size(), static_cast<std::size_t>(k)));
  // The positions run from the best value on: descending for the largest.
  if ((order == Ascending) == largest) std::reverse(positions.begin(), positions.end());
  return positions;
}

// One key column of a frame sort, read as numbers or as texts.
struct SortKey {
  std::vector<double> numbers;
  std::vector<WString> texts;
  bool ascending;

  // Negative, zero or positive as row a sorts before, with or after row b.
  int compare(std::size_t a, std::size_t b) const {
    // A numeric key leaves texts empty. A text key over a frame without rows does too, but then
    // there are no rows to compare.
    if (texts.empty()) {
      const double x = numbers[a], y = numbers[b];
      // Gives 1 when only x is NaN, -1 when only y is, and 0 when both are, so that the next key
      // decides. The direction is ignored, which keeps NaN last in descending keys too.
      if (isMissing(x) || isMissing(y)) return int(isMissing(x)) - int(isMissing(y));
      return x < y ? (ascending ? -1 : 1) : (y < x ? (ascending ? 1 : -1) : 0);
    }
    const int order = texts[a].compare(texts[b]);
    return ascending ? order : -order;
  }
};

// Reads each key column once into a SortKey, sorts row numbers with those keys, and takes the
// frame's rows in that order.
DataFrame sortedRows(const DataFrame& frame, const IntVector& keys, const IntVector& orders) {
  if (keys.empty()) throw Exception("No columns to sort the frame by.", InvalidData);
  if (orders.size() != keys.size()) {
    throw Exception(std::to_string(keys.size()) + " sort columns and " +
                        std::to_string(orders.size()) + " orders.",
                    InvalidData);
  }
  std::vector<SortKey> sortKeys;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const int position = keys.items()[k];
    if (position < 0 || static_cast<std::size_t>(position) >= frame.getNumCols()) {
      throw Exception("Column " + std::to_string(position) + " is outside a frame of " +
                          std::to_string(frame.getNumCols()) + " columns.",
                      IndexOutOfRange);
    }
    const DataFrameColumn& column = frame(Util::All(), static_cast<std::size_t>(position));
    SortKey key{{}, {}, orders.items()[k] > 0};
    if (column.isNumeric()) {
      key.numbers = column.toDoubleVector().items();
    } else {
      key.texts = column.toStringVector().items();
    }
    sortKeys.push_back(std::move(key));
  }
  std::vector<std::size_t> rows(frame.getNumRows());
  std::iota(rows.begin(), rows.end(), 0);
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    for (const SortKey& key : sortKeys) {
      // The first key that tells the rows apart decides; later keys matter only for ties.
      if (const int order = key.compare(a, b); order != 0) return order < 0;
    }
    // Rows equal in every key are equivalent, so the stable sort leaves them in frame order.
    return false;
  });
  IntVector positions;
  for (std::size_t row : rows) positions.push_back(static_cast<std::int32_t>(row));
  return frame(positions, Util::All());
}

IntVector ascendingOrders(std::size_t count) { return IntVector(count, 1); }

}  // namespace

DataFrame sort(const DataFrame& frame, const StringVector& keys) {
  // Names are turned into column positions first, so both ways of naming the keys share the checks
  // in sortedRows.
  return sortedRows(frame, frame.getColIndexes(keys), ascendingOrders(keys.size()));
}
DataFrame sort(const DataFrame& frame, const StringVector& keys, const IntVector& orders) {
  return sortedRows(frame, frame.getColIndexes(keys), orders);
}
DataFrame sort(const DataFrame& frame, const IntVector& keys) {
  return sortedRows(frame, keys, ascendingOrders(keys.size()));
}
DataFrame sort(const DataFrame& frame, const IntVector& keys, const IntVector& orders) {
  return sortedRows(frame, keys, orders);
}

IntVector sort(const IntVector& values, int order) { return sorted(values, order); }
Vector sort(const Vector& values, int order) { return sorted(values, order); }
StringVector sort(const StringVector& values, int order) { return sorted(values, order); }
IntVector argSort(const Vector& values, int order) { return positionsOf(values, order); }
IntVector argSort(const IntVector& values, int order) { return positionsOf(values, order); }
IntVector argSort(const StringVector& values, int order) { return positionsOf(values, order); }
IntVector reorder(const IntVector& values, const IntVector& positions) {
  return reordered(values, positions);
}
Vector reorder(const Vector& values, const IntVector& positions) {
  return reordered(values, positions);
}
StringVector reorder(const StringVector& values, const IntVector& positions) {
  return reordered(values, positions);
}

IntVector select(const IntVector& values, const IntVector& positions) {
  return reordered(values, positions);
}
Vector select(const Vector& values, const IntVector& positions) {
  return reordered(values, positions);
}
StringVector select(const StringVector& values, const IntVector& positions) {
  return reordered(values, positions);
}
IntVector select(const IntVector& values, const Except& excluded) {
  return selected(values, excluded);
}
Vector select(const Vector& values, const Except& excluded) { return selected(values, excluded); }
StringVector select(const StringVector& values, const Except& excluded) {
  return selected(values, excluded);
}

Vector kTopValues(const Vector& values, int k, bool largest, bool skipNaN, Ordering order) {
  return picked(values, topPositions(values, k, largest, skipNaN, order));
}

IntVector kTopIndices(const Vector& values, int k, bool largest, bool skipNaN, Ordering order) {
  IntVector result;
  for (std::size_t p : topPositions(values, k, largest, skipNaN, order))
    result.push_back(static_cast<std::int32_t>(p));
  return result;
}

// Has fewer than k rows when the list, after any NaN values are dropped, is shorter than k.
// Positions are stored as doubles because both columns share one matrix.
Matrix kTop(const Vector& values, int k, bool largest, bool skipNaN, Ordering order) {
  const std::vector<std::size_t> positions = topPositions(values, k, largest, skipNaN, order);
  Matrix result(static_cast<int>(positions.size()), 2);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    result(static_cast<int>(i), 0) = values.items()[positions[i]];
    result(static_cast<int>(i), 1) = static_cast<double>(positions[i]);
  }
  return result;
}

}  // namespace Vexaro::Util
