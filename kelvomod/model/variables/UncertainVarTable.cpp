/*
 * Fills, indexes and releases the simulation registry and binds values to its decision variables.
 * The add methods append owned entries to the lists, and buildIndexes then copies their pointers
 * into the arrays behind at, uncertainFunctionAt and decisionVariableAt, so it has to run between
 * the additions and those lookups. setFlag, setOrigin and bindDecisionVariables go through the
 * same lookups and depend on it too. Correlation matrices and copulas have no index array and
 * receive their ids when appended. The destructor runs destroy, which also frees the two trial
 * matrices.
 */
#include "kelvomod/model/variables/UncertainVarTable.h"

#include "kelvomod/model/variables/DeclaredCellWalk.h"
#include "kelvomod/model/variables/EntryIndex.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {
namespace {

// These call codes are not the distribution types 51 and 24 that entries hold for the same two
// functions.
constexpr std::int32_t kRandCode = 38;
constexpr std::int32_t kRandBetweenCode = 39;

}  // namespace

void UncertainVarTable::releaseEntries() {
  decisionVariableRanges_.clear();
  auxiliaryRecords.clear();
  decisionVariables_.clear();
  uncertainVars_.clear();
  uncertainFunctions_.clear();
  copulas_.clear();
  correlations_.clear();
  plainRecords.clear();
  arrayRecords.clear();
}

void UncertainVarTable::destroy() {
  releaseEntries();
  decisionVariableIndex_.clear();
  uncertainVarIndex_.clear();
  uncertainFunctionIndex_.clear();
  freeDoubleMatrix(decisionTrials);
  freeDoubleMatrix(uniformTrials);
}

UncertainVar* UncertainVarTable::addUncertainVar(std::int32_t index, const CellRef* cell,
                                                 std::int32_t code, std::int32_t group) {
  auto entry = std::make_unique<UncertainVar>();
  // The index is stored as given and not checked, while at goes by position in the list.
  entry->id = index;
  if (cell) entry->cell = *cell;
  if (group >= 0) entry->group = group;
  if (code == kRandCode || code == kRandBetweenCode) ++randCount_;
  uncertainVars_.push_back(std::move(entry));
  return uncertainVars_.back().get();
}

void UncertainVarTable::addDecisionVariableRange(const CellLocation& range) {
  auto stored = std::make_unique<CellLocation>();
  stored->assign(range);
  // Rows 2 to 3 and columns 4 to 5 give four entries in the order (2,4), (2,5), (3,4), (3,5); this
  // order fixes their decision-variable numbers.
  for (std::int32_t row = range.row; row <= range.lastRow; ++row) {
    for (std::int32_t column = range.column; column <= range.lastColumn; ++column) {
      auto entry = std::make_unique<ModelElement>();
      entry->initVariable(kind::number);
      // initVariable sets input class 1, so the registry's own class has to be written after it.
      entry->classCode = inputclass::registryDecisionVariable;
      entry->cell.book = range.book;
      entry->cell.sheet = range.sheet;
      entry->cell.row = row;
      entry->cell.column = static_cast<std::int16_t>(column);
      decisionVariables_.push_back(std::move(entry));
      ++decisionVariableCount_;
    }
  }
  decisionVariableRanges_.push_back(std::move(stored));
}

UncertainFunction* UncertainVarTable::addUncertainFunction() {
  uncertainFunctions_.push_back(std::make_unique<UncertainFunction>());
  return uncertainFunctions_.back().get();
}

std::int32_t UncertainVarTable::addCorrelation(std::unique_ptr<CorrelationMatrix> matrix) {
  correlations_.push_back(std::move(matrix));
  // The id equals the 1-based list position, which lets correlationById reach the matrix without a
  // search.
  correlations_.back()->id = static_cast<std::int32_t>(correlations_.size());
  return correlations_.back()->id;
}

std::int32_t UncertainVarTable::fillEntry(std::unique_ptr<CopulaEntry> copula) {
  copulas_.push_back(std::move(copula));
  copulas_.back()->id = static_cast<std::int32_t>(copulas_.size());
  return copulas_.back()->id;
}

bool UncertainVarTable::buildIndexes() {
  // Tested before anything is rebuilt, so a false result leaves the earlier index arrays in place.
  if (static_cast<std::size_t>(decisionVariableCount_) != decisionVariables_.size()) return false;
  decisionVariableIndex_ = buildEntryIndex(decisionVariables_);
  uncertainVarIndex_ = buildEntryIndex(uncertainVars_);
  uncertainVarCount_ = static_cast<std::int32_t>(uncertainVars_.size());
  uncertainFunctionIndex_ = buildEntryIndex(uncertainFunctions_);
  uncertainFunctionCount_ = static_cast<std::int32_t>(uncertainFunctions_.size());
  return true;
}

UncertainVar* UncertainVarTable::at(std::int32_t i) const {
  return entryAtIndex(uncertainVarIndex_, i, uncertainVarCount_);
}

UncertainFunction* UncertainVarTable::uncertainFunctionAt(std::int32_t i) const {
  return entryAtIndex(uncertainFunctionIndex_, i, uncertainFunctionCount_);
}

ModelElement* UncertainVarTable::decisionVariableAt(std::int32_t i) const {
  return entryAtIndex(decisionVariableIndex_, i, decisionVariableCount_);
}

void UncertainVarTable::setFlag(std::int32_t i, std::uint8_t value) {
  if (UncertainVar* entry = at(i)) entry->analysisFlag = value;
}

void UncertainVarTable::setOrigin(std::int32_t i, std::int32_t distributionType,
                                  std::int32_t family, std::uint8_t depends, const CellRef* cell) {
  UncertainVar* entry = at(i);
  if (!entry) return;
  entry->distributionType = distributionType;
  entry->definingFamily = family;
  entry->dependsOnDecisionVariables = depends;
  if (cell) entry->cell = *cell;
}

bool UncertainVarTable::bindDecisionVariables(Value& value, bool report) {
  // A value that already has a binding of this class skips the walk, which would otherwise meet
  // its bound elements and raise the defined-twice error.
  if (!value.location || value.hasBinding(inputclass::registryDecisionVariable))
    return value.binding != nullptr;
  forEachDeclaredCellOf(decisionVariableRanges_, value, [&](const CellRef& cell, std::int32_t k) {
    Value* element = elementForCell(value, cell.row, cell.column);
    // k is used as a decision-variable number, so the walk must count cells in the order
    // addDecisionVariableRange appended them.
    ModelElement* entry = decisionVariableAt(k);
    if (!element || !entry) return;
    // An existing binding of any class counts as a second definition, and this test comes before
    // the report case.
    if (element->binding) {
      context_->setError(kErrorDecisionVariableDefinedTwice);
    } else if (report) {
      context_->setError(kErrorDecisionVariableCellWithFormula, nullptr, &cell);
    } else {
      element->binding = entry;
    }
    // The whole value takes the first entry met: if its cells are variables 3 and 4, the elements
    // get one each and the value gets 3.
    if (!report && !value.binding) value.binding = entry;
  });
  // Also true while the context counts errors, so a true result does not prove that value.binding
  // is set.
  return value.binding != nullptr || context_->errorCount > 0;
}

}  // namespace kelvo
