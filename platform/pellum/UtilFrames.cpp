/*
 * Takes rows from either end of a frame, counts missing and distinct values, and passes JSON text
 * on to Parse. The head and tail forms all meet in rowsFrom, which turns the request into a list
 * of row positions and lets the frame select them.
 */
#include "platform/pellum/UtilFrames.h"

#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Parse.h"
#include "platform/pellum/Selection.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

constexpr int kDefaultRows = 5;

DataFrame rowsFrom(const DataFrame& frame, int rows, bool fromEnd) {
  // Must come before the cast below, where a negative number would turn into a huge unsigned one
  // and select the whole frame.
  if (rows < 0) throw Exception("Cannot take " + std::to_string(rows) + " rows.", InvalidData);
  const std::size_t count = std::min(frame.getNumRows(), static_cast<std::size_t>(rows));
  // For the last 3 of 8 rows, first is 5 and rows 5, 6 and 7 are taken in their original order.
  // Asking for more rows than exist gives the whole frame.
  const std::size_t first = fromEnd ? frame.getNumRows() - count : 0;
  IntVector positions;
  for (std::size_t r = first; r < first + count; ++r)
    positions.push_back(static_cast<std::int32_t>(r));
  return frame(positions, Util::all);
}

}  // namespace

DataFrame head(const DataFrame& frame) { return head(frame, kDefaultRows); }
DataFrame head(const DataFrame& frame, int rows) { return rowsFrom(frame, rows, false); }
DataFrame tail(const DataFrame& frame) { return tail(frame, kDefaultRows); }
DataFrame tail(const DataFrame& frame, int rows) { return rowsFrom(frame, rows, true); }

int countNaN(const DataFrameColumn& column) {
  int count = 0;
  for (std::size_t r = 0; r < column.size(); ++r) {
    const Vector* numbers = column.numbers();
    // The tests are joined by "or", so a row adds at most one to the count even if both hold.
    if (column.isEmptyAt(r) || (numbers && std::isnan(numbers->items()[r]))) ++count;
  }
  return count;
}

int numUniqueElements(const DataFrameColumn& column) {
  std::set<WString> texts;
  for (std::size_t r = 0; r < column.size(); ++r) texts.insert(column[r].toString());
  return static_cast<int>(texts.size());
}

int numUniqueElements(const DataFrame& frame) {
  // A row is kept as a list of cell texts, not as one joined text, so ("a", "bc") and ("ab", "c")
  // stay distinct.
  std::set<std::vector<WString>> rows;
  for (std::size_t r = 0; r < frame.getNumRows(); ++r) {
    std::vector<WString> row;
    for (std::size_t c = 0; c < frame.getNumCols(); ++c) row.push_back(frame(r, c).toString());
    rows.insert(std::move(row));
  }
  return static_cast<int>(rows.size());
}

DataFrame dataFrameFromJsonString(const WString& json) { return Parse::toDataFrame(json); }
Matrix matrixFromJsonString(const WString& json) { return Parse::toMatrix(json); }

}  // namespace Vexaro::Util
