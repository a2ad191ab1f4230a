/*
 * Turns the runtime parameters of a model into "data" entries that the model can read by name.
 * runtimeParameterEntries walks the collection by index, lets loadFromParent fetch a fresh table
 * for a bound parameter, and hands a parameter that has a table to dataEntry, which copies the
 * frame's value columns cell by cell through cellAt. A fetched table is stored in the parameter
 * itself, so the call changes the collection it is given. Bad input ends in refuse, which throws a
 * CSolverException with kSolverErrorBadArgument, so no partial list of entries is returned.
 */
#include "brennix/problem/CDAGInputRuntimeParam.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Corvane::DAG {
namespace {

// Days from the date serial's epoch (1899-12-30) to 1970-01-01.
constexpr double kUnixEpochSerial = 25569;
constexpr double kSecondsPerDay = 86400;

[[noreturn]] void refuse(const std::wstring& text) {
  throw CSolverException(kSolverErrorBadArgument, text);
}

// NaN is how a number column carries a missing value, so it becomes an empty cell and not a
// number.
EntryScalar numberCell(double number) {
  if (std::isnan(number)) return {EntryScalar::Kind::empty, 0, {}};
  return {EntryScalar::Kind::number, number, {}};
}

// Row r of a column as a model cell.
EntryScalar cellAt(const Data::ColumnValues& values, std::size_t r) {
  // The branch is chosen at compile time by the column's element type. The row is not checked
  // here: the caller keeps r below the frame's row count.
  return std::visit(
      [r](const auto& column) -> EntryScalar {
        using Column = std::decay_t<decltype(column)>;
        const auto& v = column[r];
        if constexpr (std::is_same_v<Column, std::vector<std::uint8_t>>) {
          return {EntryScalar::Kind::boolean, v != 0 ? 1.0 : 0.0, {}};
        } else if constexpr (std::is_same_v<Column, std::vector<std::int32_t>>) {
          return numberCell(v);
        } else if constexpr (std::is_same_v<Column, std::vector<double>>) {
          return numberCell(v);
        } else if constexpr (std::is_same_v<Column, std::vector<std::int64_t>>) {
          // Seconds since 1970 become a day serial: 129600 s is 1.5 days, giving 25570.5.
          // Converting to double before the division keeps the time of day.
          return numberCell(static_cast<double>(v) / kSecondsPerDay + kUnixEpochSerial);
        } else if constexpr (std::is_same_v<Column, std::vector<std::optional<std::string>>>) {
          if (!v) return {EntryScalar::Kind::empty, 0, {}};
          return {EntryScalar::Kind::text, 0, std::wstring(v->begin(), v->end())};
        } else {
          if (!v) return {EntryScalar::Kind::empty, 0, {}};
          return {EntryScalar::Kind::text, 0, *v};
        }
      },
      values);
}

// The value columns of the frame as the data entry of that name.
SimulationEntryText dataEntry(const std::wstring& name, const Data::CMemoryDataFrame& frame) {
  std::vector<std::size_t> valueColumns;
  for (std::size_t c = 0; c < frame.get_NumColumns(); ++c)
    if (frame.get_PrimaryIndex(c) < 0 && (frame.get_ColumnDataType(c) & Data::DFDataType_HasValues))
      valueColumns.push_back(c);
  const std::size_t rows = frame.get_NumRows();
  // Refusing here guarantees at least one cell below, which the call of front() relies on.
  if (valueColumns.empty() || rows == 0)
    refuse(L"The runtime parameter '" + name + L"' has no values.");
  SimulationEntryText entry;
  entry.section = SimulationSection::data;
  entry.name = name;
  if (rows == 1 && valueColumns.size() == 1) {
    entry.value = cellAt(frame.get_ColumnInternalValues(valueColumns.front()), 0);
    return entry;
  }
  EntryMatrix matrix;
  matrix.rows = static_cast<std::int32_t>(rows);
  matrix.columns = static_cast<std::int32_t>(valueColumns.size());
  matrix.cells.reserve(rows * valueColumns.size());
  // Cells go in row by row: with 3 value columns, row 1 of the third column lands at index 1 * 3 +
  // 2 = 5.
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c : valueColumns)
      matrix.cells.push_back(cellAt(frame.get_ColumnInternalValues(c), r));
  entry.matrix = std::move(matrix);
  return entry;
}

// The pointer refers into pairs, so it is good only while the pairs stay unchanged. The first
// matching key wins.
const CDAGProblemPair* findPair(const CDAGProblemPairs& pairs, const std::wstring& key) {
  for (std::size_t i = 0; i < pairs.get_Count(); ++i)
    if (pairs[i].get_Key() == key) return &pairs[i];
  return nullptr;
}

// A value without "." names the repository and the address alike: with a
// table of its own and no parent of that name, it is a plain text value.
bool isPlainText(const CDAGInputRuntimeParam& parameter, const CDAGProblemPairs& pairs) {
  return parameter.has_Value() && parameter.get_ParentRepository() == parameter.get_Address() &&
         !findPair(pairs, parameter.get_ParentRepository());
}

// Reads the parent result the parameter is bound to into its table.
void loadFromParent(CDAGInputRuntimeParam& parameter, const CDAGProblemPairs& pairs) {
  const std::wstring& repository = parameter.get_ParentRepository();
  const std::wstring source = repository + L"." + parameter.get_Address();
  if (parameter.get_Address().empty())
    refuse(L"The runtime parameter '" + parameter.get_Name() + L"' names no result of '" +
           repository + L"'.");
  const CDAGProblemPair* pair = findPair(pairs, repository);
  if (!pair)
    refuse(L"The runtime parameter '" + parameter.get_Name() + L"' reads '" + source +
           L"', but '" + repository + L"' is no parent stage.");
  if (!pairs.get_Loader()) refuse(L"No loader of parent results is set.");
  Data::CMemoryDataFrame frame;
  frame.set_Name(parameter.get_Address());
  // A result other than 0 means failure. The parameter's table is replaced only after a good load,
  // so a failed one leaves the former table in place.
  if (pairs.get_Loader()->loadParentData(*pair, 0, frame) != 0)
    refuse(L"The parent result '" + source + L"' of runtime parameter '" + parameter.get_Name() +
           L"' cannot be read.");
  parameter.set_Value(std::move(frame));
}

}  // namespace

Data::CMemoryDataFrame& CDAGInputRuntimeParam::get_Value() {
  if (!value_) refuse(L"The runtime parameter '" + name_ + L"' has no value.");
  return *value_;
}

CDAGInputRuntimeParam& CDAGInputRuntimeParamCollection::LookUpCreate(const std::wstring& name) {
  // items_.size() is the index that emplace_back is about to fill, which keeps the map and the
  // vector in step. Adding a parameter may move the items, so a reference returned earlier must
  // not be held across a call that adds one.
  const auto [position, added] = positions_.try_emplace(name, items_.size());
  if (!added) return items_[position->second];
  return items_.emplace_back(name);
}

CDAGInputRuntimeParam& CDAGInputRuntimeParamCollection::operator[](std::int32_t i) {
  if (i < 0 || i >= get_Count()) refuse(L"No such runtime parameter.");
  return items_[static_cast<std::size_t>(i)];
}

std::vector<SimulationEntryText> runtimeParameterEntries(
    CDAGInputRuntimeParamCollection& parameters, const CDAGProblemPairs& pairs) {
  std::vector<SimulationEntryText> entries;
  for (std::int32_t i = 0; i < parameters.get_Count(); ++i) {
    CDAGInputRuntimeParam& parameter = parameters[i];
    const bool bound =
        !parameter.get_ParentRepository().empty() || !parameter.get_Address().empty();
    // A bound parameter is loaded anew on each call, even if it has a table already. An unbound
    // one without a table is skipped without an error.
    if (bound && !isPlainText(parameter, pairs)) loadFromParent(parameter, pairs);
    if (parameter.has_Value())
      entries.push_back(dataEntry(parameter.get_Name(), parameter.get_Value()));
  }
  return entries;
}

}  // namespace Corvane::DAG
