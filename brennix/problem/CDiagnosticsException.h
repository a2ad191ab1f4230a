#pragma once
// An exception of a model to the kind of model it is meant to be: a
// constraint that keeps it from that kind, with the cells where the
// offending terms occur and the variables involved.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {

class CDiagnosticsException {
 public:
  struct Occurrence {
    std::wstring address;
    std::wstring variableAddress;
  };

  CDiagnosticsException(std::wstring formula, std::wstring name, std::wstring rhs, bool uncertain,
                        std::vector<Occurrence> occurrences)
      : formula_(std::move(formula)),
        name_(std::move(name)),
        rhs_(std::move(rhs)),
        uncertain_(uncertain),
        occurrences_(std::move(occurrences)) {}

  const std::wstring& get_ConstraintFormula() const { return formula_; }
  const std::wstring& get_ConstraintName() const { return name_; }
  const std::wstring& get_ConstraintRHS() const { return rhs_; }
  bool get_Uncertain() const { return uncertain_; }
  std::int32_t get_NumExceptions() const { return static_cast<std::int32_t>(occurrences_.size()); }
  // The j-th occurrence's cell and variable (std::out_of_range past the end).
  const std::wstring& get_OccurAddress(std::int32_t j) const { return at(j).address; }
  const std::wstring& get_VarAddress(std::int32_t j) const { return at(j).variableAddress; }

 private:
  const Occurrence& at(std::int32_t j) const {
    return occurrences_.at(static_cast<std::size_t>(j));
  }

  std::wstring formula_;
  std::wstring name_;
  std::wstring rhs_;
  bool uncertain_;
  std::vector<Occurrence> occurrences_;
};

class CDiagnosticsExceptionCollection {
 public:
  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  const CDiagnosticsException& operator[](std::int32_t i) const {
    return items_.at(static_cast<std::size_t>(i));
  }
  void Add(CDiagnosticsException item) { items_.push_back(std::move(item)); }

 private:
  std::vector<CDiagnosticsException> items_;
};

}  // namespace Corvane
