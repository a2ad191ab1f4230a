#pragma once
// The runtime parameters of a problem or calculator: named inputs of the
// model whose value is a table, either given by the caller or bound to a
// result of a parent stage (the parent's repository, i.e. the key of one of
// the parent-result pairs, and the address of the data in it, "x.finalValue").
// A bound parameter is filled through the pairs' loader each time the model
// is loaded; the model then reads the table under the parameter's name as a
// data entry.

#include "brennix/problem/ParentDataLoader.h"
#include "brennix/problem/SimulationModelText.h"
#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::DAG {

class CDAGInputRuntimeParam {
 public:
  explicit CDAGInputRuntimeParam(std::wstring name) : name_(std::move(name)) {}

  const std::wstring& get_Name() const { return name_; }
  const std::wstring& get_ParentRepository() const { return repository_; }
  void set_ParentRepository(const std::wstring& repository) { repository_ = repository; }
  const std::wstring& get_Address() const { return address_; }
  void set_Address(const std::wstring& address) { address_ = address; }
  // The parameter's table; CSolverException while it has none.
  Data::CMemoryDataFrame& get_Value();
  void set_Value(Data::CMemoryDataFrame value) { value_ = std::move(value); }
  bool has_Value() const { return value_.has_value(); }

 private:
  std::wstring name_;
  std::wstring repository_;
  std::wstring address_;
  std::optional<Data::CMemoryDataFrame> value_;
};

class CDAGInputRuntimeParamCollection {
 public:
  // The parameter of that name (exact match), made when there is none;
  // found by hash, as a stage may bind thousands of parameters.
  CDAGInputRuntimeParam& LookUpCreate(const std::wstring& name);
  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The i-th parameter; CSolverException when there is none.
  CDAGInputRuntimeParam& operator[](std::int32_t i);

 private:
  std::vector<CDAGInputRuntimeParam> items_;
  std::unordered_map<std::wstring, std::size_t> positions_;
};

// Fills every parameter bound to a parent (a repository or address is set;
// but one whose repository and address are one text that names no parent
// and that has a table of its own is that text) through the loader of
// pairs, then gives each parameter that has a table as a "data"
// entry of its name: one value cell is a scalar, more are a list of rows
// (the table's value columns, index columns left out). Throws
// CSolverException for a repository without a pair, an empty address, a
// load that fails and a table without values.
std::vector<SimulationEntryText> runtimeParameterEntries(
    CDAGInputRuntimeParamCollection& parameters, const CDAGProblemPairs& pairs);

}  // namespace Corvane::DAG
