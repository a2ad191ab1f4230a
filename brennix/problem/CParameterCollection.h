#pragma once
// The parameters of a calculator's or problem's runs: each has a value per
// run, read at the owner's current run index.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::DAG {

// One value of a parameter: its data type (4 a 32-bit integer, 11 a
// double, 14 a wide text, 0 no value) and the value.
class CDFVariant {
 public:
  CDFVariant() = default;
  static CDFVariant integer(std::int32_t v) { return CDFVariant(4, v, v, {}); }
  static CDFVariant number(double v) { return CDFVariant(11, 0, v, {}); }
  static CDFVariant text(std::wstring v) {
    return CDFVariant(14, 0, std::numeric_limits<double>::quiet_NaN(), std::move(v));
  }

  std::int32_t get_DataType() const { return type_; }
  std::int32_t get_AsInt32() const { return integer_; }
  double get_AsDouble() const { return number_; }
  const std::wstring& get_AsWString() const { return text_; }

 private:
  CDFVariant(std::int32_t type, std::int32_t integer, double number, std::wstring text)
      : type_(type), integer_(integer), number_(number), text_(std::move(text)) {}

  std::int32_t type_ = 0;
  std::int32_t integer_ = 0;
  double number_ = std::numeric_limits<double>::quiet_NaN();
  std::wstring text_;
};

class CDAGParameter {
 public:
  CDAGParameter(std::wstring name, std::vector<CDFVariant> values, const std::int32_t& runIndex)
      : name_(std::move(name)), values_(std::move(values)), runIndex_(&runIndex) {}

  const std::wstring& get_Name() const { return name_; }
  // The value of the current run (element 0 of the parameter's cells); no
  // value for a run without one.
  CDFVariant get_ValueDF(std::int32_t cell) const;
  // The same as a number (NaN for a text or no value).
  double get_Value() const { return get_ValueDF(0).get_AsDouble(); }

 private:
  std::wstring name_;
  std::vector<CDFVariant> values_;
  const std::int32_t* runIndex_;
};

class CParameterCollection {
 public:
  explicit CParameterCollection(const std::int32_t& runIndex) : runIndex_(runIndex) {}
  CParameterCollection(const CParameterCollection&) = delete;
  CParameterCollection& operator=(const CParameterCollection&) = delete;

  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The i-th parameter; CSolverException when there is none.
  const CDAGParameter& operator[](std::int32_t i) const;
  void Clear() { items_.clear(); }
  // Adds a parameter with its values, one per run.
  void Add(std::wstring name, std::vector<CDFVariant> values) {
    items_.emplace_back(std::move(name), std::move(values), runIndex_);
  }

 private:
  const std::int32_t& runIndex_;
  std::vector<CDAGParameter> items_;
};

}  // namespace Corvane::DAG
