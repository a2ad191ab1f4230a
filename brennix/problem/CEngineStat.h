#pragma once
// Statistics of a problem's engine run: the counters every run keeps and
// further statistics by name (such as "OptTime" or "Integer Gap").

#include <cstdint>
#include <map>
#include <string>

namespace Corvane {

class CEngineStatistic {
 public:
  explicit CEngineStatistic(double value) : value_(value) {}
  double get_Value() const { return value_; }

 private:
  double value_;
};

class CEngineStat {
 public:
  std::int32_t get_Milliseconds() const { return milliseconds_; }
  std::int32_t get_Iterations() const { return iterations_; }
  std::int32_t get_Subproblems() const { return subproblems_; }
  std::int32_t get_LocalSolutions() const { return localSolutions_; }
  void set_Milliseconds(std::int32_t value) { milliseconds_ = value; }
  void set_Iterations(std::int32_t value) { iterations_ = value; }
  void set_Subproblems(std::int32_t value) { subproblems_ = value; }
  void set_LocalSolutions(std::int32_t value) { localSolutions_ = value; }

  // The statistic of that name; CSolverException when the run kept none.
  CEngineStatistic operator[](const std::wstring& name) const;
  void Set(const std::wstring& name, double value) { named_[name] = value; }
  const std::map<std::wstring, double>& get_Named() const { return named_; }
  // Forgets every statistic, before a new run.
  void Clear() { *this = CEngineStat(); }

 private:
  std::int32_t milliseconds_ = 0;
  std::int32_t iterations_ = 0;
  std::int32_t subproblems_ = 0;
  std::int32_t localSolutions_ = 0;
  std::map<std::wstring, double> named_;
};

}  // namespace Corvane
