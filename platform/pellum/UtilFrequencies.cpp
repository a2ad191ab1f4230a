/*
 * Counts how often values occur, for texts and for pairs of numbers. The two text tables are both
 * laid out from countsOf, which does the counting and ordering. The contingency table first
 * collects the distinct values of each list in sorted order and then uses their positions as row
 * and column indexes.
 */
#include "platform/pellum/UtilFrequencies.h"

#include "platform/pellum/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

struct Count {
  WString value;
  std::int32_t frequency;
};

// The distinct texts with their counts, the most frequent first, equal
// counts in order of first appearance.
std::vector<Count> countsOf(const StringVector& values) {
  std::vector<Count> counts;
  // Maps each text to its index in counts. The indexes hold only until the sort below moves the
  // entries, so all counting comes first.
  std::map<WString, std::size_t> positions;
  for (const WString& value : values.items()) {
    // For a known text emplace changes nothing and returns the earlier entry; a new text gets the
    // index that the following push_back fills.
    const auto [at, added] = positions.emplace(value, counts.size());
    if (added) counts.push_back({value, 0});
    ++counts[at->second].frequency;
  }
  std::stable_sort(counts.begin(), counts.end(),
                   [](const Count& a, const Count& b) { return a.frequency > b.frequency; });
  return counts;
}

// Ascending with NaN after every number; NaN equals NaN.
bool numberBefore(double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; }

// The sort needs a consistent order, which plain < does not give once NaN is present. Duplicates
// are found by the same order, so all NaN values shrink to one: NaN, 2, 1, 2 becomes 1, 2, NaN.
std::vector<double> distinctSorted(std::vector<double> values) {
  std::sort(values.begin(), values.end(), numberBefore);
  values.erase(
      std::unique(values.begin(), values.end(),
                  [](double a, double b) { return !numberBefore(a, b) && !numberBefore(b, a); }),
      values.end());
  return values;
}

// The value must occur in the list; for any other value the result would be the position of the
// next larger one.
int positionIn(const std::vector<double>& distinct, double value) {
  return static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), value, numberBefore) -
                          distinct.begin());
}

}  // namespace

DataFrame frequency(const StringVector& values) {
  StringVector texts;
  IntVector frequencies;
  for (const Count& count : countsOf(values)) {
    texts.push_back(count.value);
    frequencies.push_back(count.frequency);
  }
  DataFrame table;
  table.append(DataFrameColumn(L"Value", texts));
  table.append(DataFrameColumn(L"Frequency", frequencies));
  return table;
}

DataFrame statsCatDF(const StringVector& values) {
  const std::vector<Count> counts = countsOf(values);
  // An empty list has no front entry, so it is given an empty text and a count of 0.
  const Count top = counts.empty() ? Count{WString(), 0} : counts.front();
  DataFrame table;
  table.append(DataFrameColumn(L"Count", IntVector{static_cast<std::int32_t>(values.size())}));
  table.append(DataFrameColumn(L"Unique", IntVector{static_cast<std::int32_t>(counts.size())}));
  table.append(DataFrameColumn(L"Top", StringVector{top.value}));
  table.append(DataFrameColumn(L"Frequency", IntVector{top.frequency}));
  return table;
}

Matrix contigencyTable(const Vector& x, const Vector& y) {
  if (x.size() != y.size()) {
    throw Exception(
        "Lists of " + std::to_string(x.size()) + " and " + std::to_string(y.size()) + " values.",
        InvalidData);
  }
  const std::vector<double> rows = distinctSorted(x.items()), cols = distinctSorted(y.items());
  Matrix table(static_cast<int>(rows.size()), static_cast<int>(cols.size()));
  // With x = 1, 1, 2 and y = 5, 7, 5 the rows stand for 1 and 2 and the columns for 5 and 7, and
  // the counts are 1, 1 in the first row and 1, 0 in the second.
  for (std::size_t i = 0; i < x.size(); ++i)
    table(positionIn(rows, x.items()[i]), positionIn(cols, y.items()[i])) += 1.0;
  return table;
}

}  // namespace Vexaro::Util
