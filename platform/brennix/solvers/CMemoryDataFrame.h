#pragma once
// An in-memory table of the engine: a name and named columns of numbers,
// all of one length. Parent results reach a problem in this form.

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::Data {

class CMemoryDataFrame {
 public:
  struct Column {
    std::wstring name;
    std::vector<double> values;
  };

  const std::wstring& get_Name() const { return name_; }
  void set_Name(const std::wstring& name) { name_ = name; }

  std::size_t get_NumColumns() const { return columns_.size(); }
  // Rows of the first column; 0 without columns.
  std::size_t get_NumRows() const;
  const Column& get_Column(std::size_t i) const { return columns_.at(i); }
  // Appends a column; CSolverException when its length differs from the
  // frame's other columns.
  void AddColumn(const std::wstring& name, std::vector<double> values);
  // Removes the i-th column (std::out_of_range when there is none).
  void RemoveColumn(std::size_t i);

 private:
  std::wstring name_;
  std::vector<Column> columns_;
};

}  // namespace Corvane::Data
