#pragma once
// The values that cells had in each calculation run, kept by name (the
// sheet-qualified name of the cell) for QorCalcValue to read back.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kelvo {

class Context;

class RunResultStore {
 public:
  explicit RunResultStore(Context* context) : context_(context) {}
  RunResultStore(const RunResultStore&) = delete;
  RunResultStore& operator=(const RunResultStore&) = delete;

  // A cell whose value each run keeps; its position among the cells.
  std::size_t addCell(std::wstring name);
  // A new run with every cell empty; its number (1-based).
  std::int32_t addRun();
  // The Value of cell position `cell` in run `run` (1-based); null outside.
  Value* cellValue(std::int32_t run, std::size_t cell);

  // The Value of the named cell in run a into out. False when a < 1, when a
  // fixed run b > 0 differs from a, and when the name is not stored. With
  // fewer runs stored than a, only a fixed single run (b >= 1 and a = b) is
  // read, as run 1. The last cell stored under the name counts.
  bool find(std::int32_t run, std::int32_t fixedRun, const std::wstring& name, Value& out) const;

 private:
  Context* context_;
  std::vector<std::wstring> names_;
  std::vector<std::deque<Value>> runs_;  // runs_[a - 1][k]: cell k in run a
};

}  // namespace kelvo
