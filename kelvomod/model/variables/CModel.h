#pragma once
// The model variable table of one run: the decision variables (cell-based
// or named), the class-4 inputs, the model parameters, the cells the
// formulas read as constant inputs and the cells at which uncertain
// variables are defined. It owns the run's simulation registry and model
// function list and hands out, 1-based, entries, parameter values and the
// registry's per-trial rows. The context owns the table.

#include "kelvomod/model/variables/FunctionRecord.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/model/variables/ModelFunctionList.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/CellLocation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class Value;

// A cell at which uncertain variables are defined, with their ids (1 to 8).
struct UncertainCellEntry {
  static constexpr std::int32_t kMaxIds = 8;
  CellRef cell;
  std::int32_t count = 0;
  std::array<std::int32_t, kMaxIds> ids{};
};

// The derivative slice of a thread: the first variable of each of its two
// groups (1-based; 0 none) and the number of variables per group. A
// one-group slice uses only the first start.
struct DerivativeSlice {
  std::int32_t firstStart = 0;
  std::int32_t secondStart = 0;
  std::int32_t length = 0;
};

class CModel {
 public:
  explicit CModel(Context& context);
  ~CModel();
  CModel(const CModel&) = delete;
  CModel& operator=(const CModel&) = delete;

  // --- Declaring (true: added) -------------------------------------------
  bool addVariableCell(std::int32_t book, std::int32_t sheet, std::int32_t column,
                       std::int32_t row);
  // Null when a variable of that name (ignoring case) exists; the element
  // takes the name over.
  ModelElement* addNamedVariable(std::wstring name, const CellRef* cell);
  bool registerInputCell(std::int32_t book, std::int32_t sheet, std::int32_t column,
                         std::int32_t row);
  bool registerInputRange(const CellLocation& range);
  bool addUncertainCell(const ModelElement* element);
  // Appends a class-4 input standing for the cells of the range, raising
  // the class-4 count.
  ModelElement* addClassFourInput(const CellLocation& cells);
  // Appends a parameter entry of the kind (1, 2 or 3).
  ModelElement* addParameter(std::uint32_t parameterKind);
  // The list of function records that dependsOnCell searches.
  static constexpr std::size_t kDependenceRecords = 2;
  // A new record at the end of function-record list 0, 1 or 2; null for
  // another list.
  FunctionRecord* addFunctionRecord(std::size_t list);
  // Renumbers everything after declarations; false, the indexes as they
  // were, when the class-4 count differs from the list or the registry
  // refuses.
  bool rebuildIndexes(bool rebuildRegistry);

  // --- Lookups (1-based; null or 0 outside) ------------------------------
  ModelElement* variableAt(std::int32_t i) const;
  ModelElement* parameterAt(std::int32_t i) const;
  void setParameterFlag(std::int32_t i, std::uint8_t value);
  double* uncertainTrialRow(std::int32_t i) const;
  // The Qor function record i of the registry (for a QORCALCPARAM call
  // site, the one holding its calculation-parameter record).
  UncertainFunction* uncertainFunctionAt(std::int32_t i) const {
    return registry_->uncertainFunctionAt(i);
  }
  // Sets the dependent mark of record i's calculation parameter, when
  // there is one.
  void markFunctionDependent(std::int32_t i, std::uint8_t value);
  // Uncertain variable i of the registry.
  UncertainVar* uncertainVarAt(std::int32_t i) const { return registry_->at(i); }
  double* decisionTrialRow(std::int32_t i) const;
  double** decisionTrialRows() const { return registry_->decisionTrials; }
  // The value of parameter column c at the current point (the trial
  // position); false when there is none.
  bool parameterValueAt(std::int32_t column, double& value, std::int32_t slot) const;
  // The derivative block size; 0 or below: all variables at once.
  std::int32_t blockSize() const { return sliceSize; }
  // A linear sweep of lower and upper values over at least one point.
  bool hasPointGrid() const {
    return !sweepLower.empty() && !sweepUpper.empty() && sweepPoints > 0;
  }
  // The slot's table of explicit parameter values holds points (slot -1:
  // the shared table, with a point count above 0).
  bool hasTrialTable(std::int32_t slot) const;
  // Stores [v, v] as the current value of variable i.
  void setVariableValue(std::int32_t i, double v);
  // Whether the Symbol is one of the function records that dependence is
  // searched in, or its cells (without flags) intersect such a record's.
  bool dependsOnCell(const Symbol& symbol) const;
  // Binds the Value to the model inputs its cells cover: decision variables,
  // class-4 inputs and the registry's decision variables; true when bound.
  bool bindInputs(Value& value);

  // --- Derivative slices (read only while sliceSize is above 0) ----------
  // Writes the calling thread's slice length; returns the slice size.
  std::int32_t sliceLength(std::int32_t& length) const;
  // The 1-based position of the variable within the calling thread's
  // slice; 0 outside it.
  std::int32_t slicePosition(std::int32_t variable) const;
  // The position of the variable within the first or the second group of
  // the calling thread's two-group slice, 0 in neither; group tells which:
  // 0 both groups start at the same variable, -1 first group, 1 second.
  std::int32_t pairSlicePosition(std::int32_t variable, std::int8_t& group) const;

  // Frees what an evaluation made per thread: the variables' per-thread
  // current values, the per-thread value tables and the per-thread slices.
  void releaseRunArrays();

  std::int32_t variableCount() const { return variableCount_; }
  std::int32_t parameterCount() const { return parameterCount_; }
  std::int32_t classFourCount() const { return classFourCount_; }
  std::int32_t parameterCountOfKind(std::int32_t k) const;
  std::uint32_t derivativeCount() const { return derivativeCount_; }
  UncertainVarTable& registry() { return *registry_; }
  ModelFunctionList& modelFunctions() { return *modelFunctions_; }

  bool textCellsExcluded = true;       // text cells of a range are not input cells
  bool registerCellsSingly = false;    // a usable range is still registered cell by cell
  // A linear parameter sweep: column c (1-based) from sweepLower[c - 1] to
  // sweepUpper[c - 1] over sweepPoints points.
  std::vector<double> sweepLower;
  std::vector<double> sweepUpper;
  std::int32_t sweepPoints = 0;
  std::int32_t sliceSize = 0;  // variables per derivative slice; 0 no slicing
  DerivativeSlice slice;       // of the single thread
  std::vector<DerivativeSlice> threadSlices;  // per worker-thread slot
  // Explicit parameter values: row p - 1 is point p, column c - 1 column c;
  // the shared table and one per thread slot.
  std::vector<std::vector<double>> valueTable;
  std::vector<std::vector<std::vector<double>>> threadValueTables;

 private:
  // Book 0 for the attached workbook's active book, else the book.
  std::int32_t localBook(std::int32_t book) const;
  // The calling thread's slice.
  const DerivativeSlice& currentSlice() const;
  bool intersectsVariableCells(const CellLocation& at) const;
  std::int32_t bindPass(Value& value, const std::vector<std::unique_ptr<CellLocation>>& ranges,
                        const std::vector<ModelElement*>& index, std::int32_t inputClass);
  bool bindToMatchingVariables(Value& value);

  Context* context_;
  std::vector<std::unique_ptr<CellLocation>> variableCells_;
  std::vector<std::unique_ptr<ModelElement>> variables_;
  std::array<std::vector<std::unique_ptr<FunctionRecord>>, 3> functionRecords_;
  std::vector<ModelElement*> variableIndex_;
  std::vector<std::unique_ptr<CellLocation>> classFourCells_;
  std::vector<std::unique_ptr<ModelElement>> classFourInputs_;
  std::vector<ModelElement*> classFourIndex_;
  std::vector<std::unique_ptr<ModelElement>> parameters_;
  std::vector<ModelElement*> parameterIndex_;
  std::unique_ptr<UncertainVarTable> registry_;
  std::unique_ptr<ModelFunctionList> modelFunctions_;
  std::vector<UncertainCellEntry> uncertainCells_;
  std::unordered_map<std::wstring, std::size_t> inputCellIndex_;
  // The names of the named variables (views of their elements' names,
  // which never change), compared with A to Z folded.
  struct FoldedNameHash {
    std::size_t operator()(std::wstring_view name) const noexcept;
  };
  struct FoldedNameEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept;
  };
  std::unordered_set<std::wstring_view, FoldedNameHash, FoldedNameEqual> namedVariables_;
  std::vector<std::unique_ptr<CellLocation>> inputCells_;
  std::vector<const CellLocation*> inputRanges_;  // the ranges among inputCells_
  std::int32_t nextElementId_ = 0;
  std::int32_t variableCount_ = 0;
  std::int32_t classFourCount_ = 0;
  std::int32_t parameterCount_ = 0;
  std::array<std::int32_t, 3> parametersOfKind_{};
  std::uint32_t derivativeCount_ = 0;
};

}  // namespace kelvo
