#pragma once
// An in-memory table of the engine: a name, a row count and typed columns.
// Each column has a name, a data type, its values in their internal form and
// its position among the frame's primary index (-1 for a value column).
// Parent results reach a problem in this form.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Corvane::Data {

// A column's data type: the kind in the low five bits, 0x80 when the column
// holds values.
enum DFDataType : std::int32_t {
  DFDataType_Boolean = 1,
  DFDataType_Int32 = 4,
  DFDataType_Double = 11,
  DFDataType_AnsiText = 13,
  DFDataType_WideText = 14,
  DFDataType_DateTime = 17,
  DFDataType_HasValues = 0x80,
};

// The values of a column in their internal form, one per row: bytes
// (booleans), 32-bit integers, doubles, 8-bit or wide texts (absent: no
// text) and time values (seconds since 1970-01-01 UTC).
using ColumnValues =
    std::variant<std::vector<std::uint8_t>, std::vector<std::int32_t>, std::vector<double>,
                 std::vector<std::optional<std::string>>, std::vector<std::optional<std::wstring>>,
                 std::vector<std::int64_t>>;

class CMemoryDataFrame {
 public:
  struct Column {
    std::wstring name;
    std::int32_t dataType = 0;
    ColumnValues values;
    std::int32_t primaryIndex = -1;
  };

  CMemoryDataFrame() = default;
  CMemoryDataFrame(std::wstring name, std::size_t rows) : name_(std::move(name)), rows_(rows) {}

  const std::wstring& get_Name() const { return name_; }
  void set_Name(const std::wstring& name) { name_ = name; }

  std::size_t get_NumColumns() const { return columns_.size(); }
  std::size_t get_NumRows() const { return rows_; }
  const Column& get_Column(std::size_t i) const { return columns_.at(i); }
  std::int32_t get_ColumnDataType(std::size_t i) const { return columns_.at(i).dataType; }
  const ColumnValues& get_ColumnInternalValues(std::size_t i) const {
    return columns_.at(i).values;
  }
  // Replaces the values of column i; CSolverException when their number
  // differs from the row count.
  void set_ColumnInternalValues(std::size_t i, ColumnValues values);
  // The column's position in the primary index, -1 for a value column.
  std::int32_t get_PrimaryIndex(std::size_t i) const { return columns_.at(i).primaryIndex; }
  void set_PrimaryIndex(std::size_t i, std::int32_t position) {
    columns_.at(i).primaryIndex = position;
  }
  // True when at most one column is no primary index column: such a frame
  // is already a single result and needs no narrowing.
  bool get_IsSingleValued() const;

  // Appends a real column. The first column of a frame without rows sets the
  // row count; otherwise CSolverException when the length differs.
  void AddColumn(const std::wstring& name, std::vector<double> values);
  // Appends a column of any data type. A column with the bit 0x80 must have
  // one value per row (as above); one without it holds no values.
  void AddColumn(const std::wstring& name, std::int32_t dataType, ColumnValues values);
  // Removes the i-th column (std::out_of_range when there is none).
  void RemoveColumn(std::size_t i);

 private:
  void checkLength(const std::wstring& name, const ColumnValues& values);

  std::wstring name_;
  std::size_t rows_ = 0;
  std::vector<Column> columns_;
};

// The number of values in a column's internal form.
std::size_t valueCount(const ColumnValues& values);

}  // namespace Corvane::Data
