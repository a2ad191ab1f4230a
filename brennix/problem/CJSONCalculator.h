#pragma once
// The engine's calculator for calculation and decision models: executes a
// model text ("data" and "formulas"), or calculates the model a loaded
// problem holds, and gives one observation per formula. A calculation whose
// formulas give error values has status 200 and a warning per error value:
// of each kind of warning (its error value and cause) the first 100, then
// one line with the count of the rest.
// "engineSettings" "calculations" N calculates the model N times, the
// entries calling QorCalcParam taking the value of each calculation (they
// become the calculator's parameters); observations and status are read at
// the calculation index.

#include "brennix/problem/CDAGIdentity.h"
#include "brennix/problem/CDAGInputRuntimeParam.h"
#include "brennix/problem/CInputParameter.h"
#include "brennix/problem/CParameterCollection.h"
#include "brennix/problem/ParentDataLoader.h"
#include "brennix/problem/ResultDocumentFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CappedWarnings;
class CDAGProblem;
class SimulationModel;

// Statuses of a calculation.
enum _Calculate_Status {
  Calculate_Status_Finished = 0,
  Calculate_Status_ErrorValues = 200,
  Calculate_Status_NotRun = -10,
};

// The value one formula gave: one value, or a list of them (a model text's
// formula over a list), rows by columns, whose first element is the value
// that get_Kind, get_Value and get_Text give.
class CDAGObservation {
 public:
  enum class Kind { number, text, boolean, error, empty };

  // One value: the number (0 or 1 for a boolean; NaN for a text, an error
  // or nothing) and the text ("TRUE"/"FALSE" for a boolean, the error
  // value's text, such as "#DIV/0!", for an error).
  struct Element {
    Kind kind = Kind::empty;
    double number = 0;
    std::wstring text;
  };

  CDAGObservation(std::wstring name, Kind kind, double number, std::wstring text)
      : name_(std::move(name)), first_{kind, number, std::move(text)} {}
  // A list of rows x columns elements given row by row (at least one).
  CDAGObservation(std::wstring name, std::int32_t rows, std::int32_t columns,
                  std::vector<Element> elements);
  // A copy holds a copy of the list.
  CDAGObservation(const CDAGObservation& other);
  CDAGObservation& operator=(const CDAGObservation& other);
  CDAGObservation(CDAGObservation&&) noexcept = default;
  CDAGObservation& operator=(CDAGObservation&&) noexcept = default;
  ~CDAGObservation() = default;

  const std::wstring& get_Name() const { return name_; }
  Kind get_Kind() const { return first_.kind; }
  double get_Value() const { return first_.number; }
  const std::wstring& get_Text() const { return first_.text; }

  // The shape of the value: 1 by 1 for one value.
  std::int32_t get_Rows() const { return list_ ? list_->rows : 1; }
  std::int32_t get_Columns() const { return list_ ? list_->columns : 1; }
  // Element (row, column), 0-based, within the shape.
  const Element& get_Element(std::int32_t row, std::int32_t column) const;

 private:
  struct List {
    std::int32_t rows;
    std::int32_t columns;
    std::vector<Element> elements;
  };
  std::wstring name_;
  Element first_;
  // Null for one value. A pointer of its own (not a shared one), as a book
  // holds a record for each of its results.
  std::unique_ptr<const List> list_;
};

class CDAGObservationCollection {
 public:
  std::int32_t get_Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The i-th observation (0-based); CSolverException when there is none.
  const CDAGObservation& operator[](std::int32_t i) const;
  void Clear() { items_.clear(); }
  void Add(CDAGObservation item) { items_.push_back(std::move(item)); }
  // Room for count observations in all.
  void Reserve(std::size_t count) { items_.reserve(count); }

 private:
  std::vector<CDAGObservation> items_;
};

class CJSONCalculator : public CDAGIdentity {
 public:
  CJSONCalculator();
  // A calculator of the model that problem loaded (not owned; it must
  // outlive the calculator).
  explicit CJSONCalculator(CDAGProblem& problem);
  ~CJSONCalculator();
  CJSONCalculator(const CJSONCalculator&) = delete;
  CJSONCalculator& operator=(const CJSONCalculator&) = delete;

  // The loaded problem calculated, null for a calculator of model text.
  CDAGProblem* get_Problem() const { return problem_; }
  CDAGProblemPairs& get_Pairs() { return pairs_; }
  CDAGInputRuntimeParamCollection& get_RuntimeParams() { return runtimeParams_; }
  CInputParameterCollection& get_InputParams() { return inputParams_; }
  // The observations of the calculation at the calculation index.
  const CDAGObservationCollection& get_Observations() const;
  // The warnings of every calculation.
  const std::vector<std::wstring>& get_Warnings() const { return warnings_; }
  // The parameters of the calculations, read at the calculation index.
  CParameterCollection& get_Parameters() { return parameters_; }

  // Reads the model text, with the runtime parameters as data (those bound
  // to a parent result filled through the pairs' loader) and the input
  // values in place of the values of its data entries, and calculates it
  // (headers are not used). Throws
  // CSolverException for a bad model or a formula that fails; no
  // observation stays then.
  void Execute(const std::wstring& model, const std::wstring& headers);
  // Calculates the executed model, or the problem's model, as many times as
  // its settings ask (CSolverException for a count outside 1 to
  // kMaxModelRuns); the calculation index is 0 afterwards.
  void Calculate();
  // Calculation models have no links to outside workbooks: nothing to save.
  void SaveExternalResults() {}
  // Lets go of the model that Execute read, once its calculations are done:
  // their observations, warnings and parameters stay, so the results can be
  // written without the model's formulas in memory beside them. Calculate
  // needs Execute again then (a problem's model stays the problem's).
  void ReleaseModel();
  // Writes the result document that the installed maker makes. Throws
  // CSolverException: not supported without a maker, or a file that cannot
  // be written.
  void SaveResults(const std::wstring& path);
  void set_ResultDocumentMaker(ResultDocumentMaker make) { resultDocument_ = std::move(make); }

  // Calculations run, the one whose results are read, and its outcome.
  std::int32_t get_NumCalculations() const { return static_cast<std::int32_t>(runs_.size()); }
  std::int32_t get_CalculationIndex() const { return calculationIndex_; }
  void set_CalculationIndex(std::int32_t index) { calculationIndex_ = index; }
  // The status at the calculation index; not run outside the calculations.
  std::int32_t get_Status() const;
  std::wstring get_StatusText() const;

 private:
  CDAGProblem* problem_ = nullptr;
  std::unique_ptr<SimulationModel> model_;
  CDAGProblemPairs pairs_;
  CDAGInputRuntimeParamCollection runtimeParams_;
  CInputParameterCollection inputParams_;
  struct Calculation {
    CDAGObservationCollection observations;
    std::int32_t status = Calculate_Status_NotRun;
  };
  // Calculation run (0-based) of count: its observations and status; a
  // warning per error value is added to warnings.
  static Calculation calculateOnce(SimulationModel& model, std::int32_t run, std::int32_t count,
                                   CappedWarnings& warnings);
  const Calculation* currentCalculation() const;

  std::vector<Calculation> runs_;
  std::vector<std::wstring> warnings_;
  std::int32_t calculationIndex_ = 0;
  CParameterCollection parameters_{calculationIndex_};
  ResultDocumentMaker resultDocument_;
};

}  // namespace Corvane::DAG
