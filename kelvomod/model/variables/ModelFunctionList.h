#pragma once
// The model's function objects whose results are stored per trial (box
// functions, box iterators and boxed definitions), held beside the
// simulation registry by the model variable table.

#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class BoxDefinition;
class BoxIterator;
class DecisionTable;

struct ModelFunctionEntry : ModelElement {
  // The definition the entry's call sites evaluate (not owned; at most one
  // set), and whether the call's result was found to depend on the
  // decision variables.
  DecisionTable* decisionTable = nullptr;
  BoxDefinition* boxFunction = nullptr;
  BoxIterator* boxIterator = nullptr;
  std::uint8_t dependent = 0;
  Value result;  // the last result
  // The value in each trial: recordedLength + 1 entries, trial i at i, NaN
  // where none was stored; shared as UncertainVar's are.
  std::shared_ptr<double[]> trialValues;
  std::int32_t recordedLength = 0;
};

class ModelFunctionList {
 public:
  ModelFunctionEntry* add();
  // Sets the count to the list length and rebuilds the index; always true.
  bool buildIndex();
  // Entry i, null outside 1..count or before the first index build.
  ModelFunctionEntry* at(std::int32_t i) const;
  // Releases every entry, the list and its index.
  void release();
  std::int32_t count() const { return count_; }

 private:
  std::vector<std::unique_ptr<ModelFunctionEntry>> entries_;
  std::vector<ModelFunctionEntry*> index_;
  std::int32_t count_ = 0;
};

}  // namespace kelvo
