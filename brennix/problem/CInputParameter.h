#pragma once
// The input values of a problem or calculator, by name: texts that replace
// the values of the model's data entries of those names when the model is
// loaded.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CInputParameter {
 public:
  explicit CInputParameter(std::wstring name) : name_(std::move(name)) {}

  const std::wstring& get_Name() const { return name_; }
  const std::wstring& get_ValueAsString() const { return value_; }
  void set_ValueAsString(const std::wstring& value) { value_ = value; }

 private:
  std::wstring name_;
  std::wstring value_;
};

class CInputParameterCollection {
 public:
  // The parameter of that name (exact match), made with an empty value when
  // there is none.
  CInputParameter& operator[](const std::wstring& name);
  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The i-th parameter; CSolverException when there is none.
  const CInputParameter& at(std::int32_t i) const;

 private:
  std::vector<CInputParameter> items_;
};

}  // namespace Corvane::DAG
