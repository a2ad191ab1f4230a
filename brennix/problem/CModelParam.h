#pragma once
// The model parameters of a problem, by name: numbers that steer how the
// model is loaded and run.

#include <map>
#include <string>

namespace Corvane {

class CModelParam {
 public:
  explicit CModelParam(std::wstring name) : name_(std::move(name)) {}

  const std::wstring& get_Name() const { return name_; }
  double get_Value() const { return value_; }
  void set_Value(double value) { value_ = value; }

 private:
  std::wstring name_;
  double value_ = 0.0;
};

class CModelParamCollection {
 public:
  // The parameter of that name (exact), created with the value 0 when the
  // collection has none yet.
  CModelParam& operator[](const std::wstring& name);
  bool Contains(const std::wstring& name) const { return params_.count(name) != 0; }

 private:
  std::map<std::wstring, CModelParam> params_;
};

}  // namespace Corvane
