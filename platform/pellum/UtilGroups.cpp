/*
 * Applies a statistic to the values of each group. Every public function picks one of the small
 * statistic functions and passes it to byGroup, which has one form for lists and one for frames.
 * The frame form numbers the distinct key rows through groupRows and then runs the list form on
 * each numeric column, so both share the same grouping step. The order of the group numbers is
 * what keeps the statistics in line with the key rows.
 */
#include "platform/pellum/UtilGroups.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/UtilStatistics.h"

#include <map>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

using Statistic = double (*)(const Vector&);

// Without this check the loops below would read past the end of the shorter input.
void requireRows(std::size_t values, std::size_t groups) {
  if (values != groups) {
    throw Exception(
        std::to_string(values) + " values and " + std::to_string(groups) + " group numbers.",
        InvalidData);
  }
}

Vector byGroup(const Vector& values, const IntVector& groups, Statistic statistic) {
  requireRows(values.size(), groups.size());
  // The map is ordered, which makes the result ascend by group number. A group comes into being
  // only when a value is added to it, so the statistic is never given an empty list.
  std::map<std::int32_t, Vector> members;
  for (std::size_t i = 0; i < values.size(); ++i)
    members[groups.items()[i]].push_back(values.items()[i]);
  Vector result;
  for (const auto& [group, groupValues] : members) result.push_back(statistic(groupValues));
  return result;
}

// The group number of each row of keys (in order of first appearance) and
// the first row of each group.
struct Grouping {
  IntVector groupOfRow;
  std::vector<std::size_t> firstRows;
};

Grouping groupRows(const DataFrame& keys) {
  // Without key columns every row would have the same empty key and all rows would fall into one
  // group.
  if (keys.getNumCols() == 0) throw Exception("No key columns to group by.", InvalidData);
  // Each key column is converted to texts once, before the loop over the rows.
  std::vector<StringVector> texts;
  for (std::size_t c = 0; c < keys.getNumCols(); ++c)
    texts.push_back(keys(Util::All(), c).toStringVector());
  Grouping grouping;
  std::map<std::vector<WString>, std::int32_t> groupOfKey;
  for (std::size_t r = 0; r < keys.getNumRows(); ++r) {
    std::vector<WString> key;
    for (const StringVector& column : texts) key.push_back(column.items()[r]);
    // A new key gets the number of groups found so far, so the numbers run 0, 1, 2 without gaps.
    // Keys b, a, b give the group numbers 0, 1, 0 and the first rows 0 and 1.
    const auto [at, added] =
        groupOfKey.emplace(std::move(key), static_cast<std::int32_t>(grouping.firstRows.size()));
    if (added) grouping.firstRows.push_back(r);
    grouping.groupOfRow.push_back(at->second);
  }
  return grouping;
}

DataFrame byGroup(const DataFrame& data, const DataFrame& keys, Statistic statistic) {
  requireRows(data.getNumRows(), keys.getNumRows());
  const Grouping grouping = groupRows(keys);
  DataFrame result;
  // The key cells of a group are taken from its first row, which matters when cells differ but
  // read as the same text.
  for (std::size_t c = 0; c < keys.getNumCols(); ++c)
    result.append(keys(Util::All(), c).withRows(grouping.firstRows));
  for (std::size_t c = 0; c < data.getNumCols(); ++c) {
    const DataFrameColumn& column = data(Util::All(), c);
    // Columns of data that do not hold numbers are left out of the result.
    if (!column.isNumeric()) continue;
    // Group numbers follow first appearance, so the ascending order of
    // byGroup is the order of the key rows.
    result.append(DataFrameColumn(
        column.getColName(), byGroup(column.toDoubleVector(), grouping.groupOfRow, statistic)));
  }
  return result;
}

// These wrappers have exactly the signature that Statistic requires. A function with a further
// parameter does not convert to that pointer type, even if the parameter has a default.
double largest(const Vector& v) { return maxValue(v); }
double average(const Vector& v) { return mean(v); }
double middle(const Vector& v) { return median(v); }
double smallest(const Vector& v) { return minValue(v); }
double spread(const Vector& v) { return standardDeviation(v); }

}  // namespace

Vector groupMax(const Vector& values, const IntVector& groups) {
  return byGroup(values, groups, largest);
}
Vector groupMean(const Vector& values, const IntVector& groups) {
  return byGroup(values, groups, average);
}
Vector groupMedian(const Vector& values, const IntVector& groups) {
  return byGroup(values, groups, middle);
}
Vector groupMin(const Vector& values, const IntVector& groups) {
  return byGroup(values, groups, smallest);
}
Vector groupStandardDeviation(const Vector& values, const IntVector& groups) {
  return byGroup(values, groups, spread);
}

// In the frame forms the second argument supplies key columns, not group numbers, and the groups
// keep their order of first appearance.
DataFrame groupMax(const DataFrame& data, const DataFrame& keys) {
  return byGroup(data, keys, largest);
}
DataFrame groupMean(const DataFrame& data, const DataFrame& keys) {
  return byGroup(data, keys, average);
}
DataFrame groupMedian(const DataFrame& data, const DataFrame& keys) {
  return byGroup(data, keys, middle);
}
DataFrame groupMin(const DataFrame& data, const DataFrame& keys) {
  return byGroup(data, keys, smallest);
}
DataFrame groupStandardDeviation(const DataFrame& data, const DataFrame& keys) {
  return byGroup(data, keys, spread);
}

}  // namespace Vexaro::Util
