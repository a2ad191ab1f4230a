#pragma once
// The simulation registry of one run: the decision-variable cells, one
// uncertain variable per compiled random source or distribution call, and
// the uncertain functions whose trial results are stored. Everything is
// 1-based; the index arrays reflect the lists as they were at the last
// buildIndexes.

#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Context;
class Value;

class UncertainVarTable {
 public:
  explicit UncertainVarTable(Context& context) : context_(&context) {}
  ~UncertainVarTable() { destroy(); }
  UncertainVarTable(const UncertainVarTable&) = delete;
  UncertainVarTable& operator=(const UncertainVarTable&) = delete;

  // Releases every entry, both trial matrices and the index arrays.
  void destroy();

  // A new uncertain variable with the index, the cell when given and the
  // group when not negative; codes 38 and 39 (RAND, RANDBETWEEN) raise the
  // RAND count.
  UncertainVar* addUncertainVar(std::int32_t index, const CellRef* cell, std::int32_t code,
                                std::int32_t group);
  // Appends a decision-variable range and its entries (input class 2), one
  // per cell, row by row, raising the decision-variable count.
  void addDecisionVariableRange(const CellLocation& range);
  UncertainFunction* addUncertainFunction();

  // False, nothing changed, when the decision-variable count differs from
  // the list; else rebuilds the three index arrays and the counts.
  bool buildIndexes();

  // Entry i, null outside 1..count or before the first index build.
  UncertainVar* at(std::int32_t i) const;
  UncertainFunction* uncertainFunctionAt(std::int32_t i) const;
  ModelElement* decisionVariableAt(std::int32_t i) const;

  // Nothing for i outside 1..count.
  void setFlag(std::int32_t i, std::uint8_t flag);
  void setOrigin(std::int32_t i, std::int32_t distributionType, std::int32_t family,
                 std::uint8_t depends, const CellRef* cell);

  // The value's binding to the decision variables whose cells it covers
  // (input class 2); with report, a covered cell is error 35 instead.
  bool bindDecisionVariables(Value& value, bool report);

  std::int32_t uncertainVarCount() const { return uncertainVarCount_; }
  std::int32_t uncertainFunctionCount() const { return uncertainFunctionCount_; }
  std::int32_t decisionVariableCount() const { return decisionVariableCount_; }
  std::int32_t randCount() const { return randCount_; }

  std::int32_t trialCount = 0;
  // Row i: decision variable i per trial; row i of the second: the
  // pre-drawn uniforms of uncertain variable i (-1 none). Made elsewhere
  // with allocDoubleMatrix, freed here.
  double** decisionTrials = nullptr;
  double** uniformTrials = nullptr;
  std::int32_t flag = 1;

 private:
  Context* context_;
  std::vector<std::unique_ptr<CellLocation>> decisionVariableRanges_;
  std::vector<std::unique_ptr<ModelElement>> decisionVariables_;
  std::vector<std::unique_ptr<UncertainVar>> uncertainVars_;
  std::vector<std::unique_ptr<UncertainFunction>> uncertainFunctions_;
  std::vector<ModelElement*> decisionVariableIndex_;
  std::vector<UncertainVar*> uncertainVarIndex_;
  std::vector<UncertainFunction*> uncertainFunctionIndex_;
  std::int32_t decisionVariableCount_ = 0;
  std::int32_t uncertainVarCount_ = 0;
  std::int32_t randCount_ = 0;
  std::int32_t uncertainFunctionCount_ = 0;
};

}  // namespace kelvo
