#pragma once
// A simulation model read from its text and compiled in a context of its
// own: one symbol per entry, each at cells of its own on sheet 1 from
// column 1, the entries' rows following one another in text order (a list
// value takes its rows and columns, any other entry one cell), a formula
// entry at the cell of each formula, the formulas
// compiled with the uncertainty functions' names and ordered so that every
// formula comes after the formulas it reads. Formulas that read each other
// form a circle: error 23, unless the model is given iteration settings
// that iterate (a workbook's calculation), which calculate the circle.
//
// A workbook's calculation, simulation or optimization is compiled over
// the workbook itself (an optimization's variables are cells whose values
// their user sets before each pass, see WorkbookFunctions.h): the
// interpreter's workbook mode resolves each formula's references to the
// cells of the file (ranges read from the sheet, whole columns cut to the
// used range, defined names, tables, INDIRECT and OFFSET through the
// workbook link), and each formula cell is an entry; every pass assembles
// the ranges and names they read afresh. A cell whose formula cannot be
// compiled holds an error value (#NAME? for an unknown name, #VALUE!
// otherwise) and the cause; a call of a function that nothing serves is
// #NAME? where it stands; every other cell calculates.
#include "brennix/problem/ModelInputs.h"
#include "brennix/problem/SimulationModelText.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/IterationSettings.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/xlsx/CellAddress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {
class Context;
class XlsxWorkbookHost;
class Symbol;
struct FormulaEntry;
}  // namespace kelvo

namespace Corvane::DAG {

struct WorkbookModel;

// An entry of the model. A workbook has one a cell, a million of them in a
// large book: what only messages need (the cell's place, why its formula
// does not compile) the model makes or keeps aside (placeOf, failureOf).
// The members lie largest first, so that an entry takes 96 bytes.
struct SimulationModelEntry {
  std::wstring name;
  // As written; empty for a data value, and for a workbook's formula cell,
  // whose text the workbook's cell keeps, unless it reads a calculation's
  // parameter (given it once compiled).
  std::wstring formula;
  kelvo::Symbol* symbol = nullptr;       // owned by the context's symbol table
  kelvo::FormulaEntry* entry = nullptr;  // owned by the context's formula table
  Vexaro::Xlsx::CellPosition cell;       // a workbook cell's
  std::int32_t formulaIndex = -1;        // of the entry; -1 for a data value
  std::int16_t sheet = 0;                // a workbook cell's, from 1; 0 for a model text's entry
  SimulationSection section = SimulationSection::data;
  bool failed = false;                   // a workbook cell's formula does not compile
};
static_assert(sizeof(SimulationModelEntry) <= 96);

class SimulationModel {
 public:
  // Reads the text, adds the inputs (applyModelInputs) and compiles it;
  // throws CSolverException with the first error (the interpreter's code).
  explicit SimulationModel(const std::wstring& text,
                           ModelTextKind kind = ModelTextKind::simulation,
                           const ModelInputs& inputs = {});
  // Compiles the entries of a model read already, its circles calculated
  // as the iteration settings say.
  explicit SimulationModel(const SimulationModelText& model,
                           const kelvo::IterationSettings& iteration = {});
  // Compiles the cells of a workbook's calculation or simulation (its
  // inputs' values taken from its data entries), taking over the cells'
  // texts: workbook.cells is empty afterwards. Throws CSolverException
  // when the workbook cannot be read or a circle that does not iterate is
  // found (error 23 naming its cells).
  explicit SimulationModel(WorkbookModel& workbook);
  ~SimulationModel();
  SimulationModel(const SimulationModel&) = delete;
  SimulationModel& operator=(const SimulationModel&) = delete;

  kelvo::Context& context() { return *context_; }
  const SimulationSettings& settings() const { return settings_; }
  const std::vector<SimulationModelEntry>& entries() const { return entries_; }
  // A workbook cell's place as messages name it ("Sheet!B4"; an objective's
  // or a constraint's, the cell its failures name); empty for a model
  // text's entry.
  std::wstring placeOf(const SimulationModelEntry& entry) const;
  // How messages name the entry: its place, else its name.
  std::wstring labelOf(const SimulationModelEntry& entry) const;
  // Why a workbook cell's formula does not compile (entry.failed), or the
  // function it calls that nothing serves; empty for neither.
  std::wstring failureOf(const SimulationModelEntry& entry) const;
  // The interpreter's error code of that failure; 0 when the formula
  // compiles.
  kelvo::ErrorCode failureCodeOf(const SimulationModelEntry& entry) const;
  // The entries with a formula, precedents first; the formulas of a circle
  // in entry order, after what the circle reads.
  const std::vector<const SimulationModelEntry*>& evaluationOrder() const { return order_; }

  // Throws the context's pending error, if any: an EntryError when it is
  // located at an entry or, failing that, arose in the formula of compiling.
  void throwPendingError(const kelvo::Symbol* compiling = nullptr) const;
  // Why a workbook cell gives an error value in the pass under way, where
  // an error its formula met is its value (evaluateCell); empty otherwise.
  std::wstring runFailureOf(const SimulationModelEntry& entry) const;

  // Starts an evaluation pass in that mode over count trials from offset:
  // every entry is to be computed afresh.
  void startPass(std::int32_t evalMode, std::int32_t count, std::int32_t offset);
  // Starts a pass of one trial in that mode after a pass of every entry:
  // only the symbols renewed, and those the context made since it had made
  // madeBefore (symbolsMade), are to be computed afresh; every other keeps
  // its value and stays up to date.
  void startPassOver(std::int32_t evalMode, const std::vector<kelvo::Symbol*>& renewed,
                     std::int32_t madeBefore);
  // The symbols the context has made so far.
  std::int32_t symbolsMade() const;
  // Evaluates the entry's formula (and what it reads), a formula of a
  // circle again and again until it settles (error 45 when it does not);
  // throws the error that stopped it.
  void evaluate(const SimulationModelEntry& entry);
  // Evaluates the entry as evaluate does, except that in a workbook an
  // error its formula meets (an unsupported function, a reference to a
  // sheet the book does not have) is that cell's error value, and of a
  // cell the error is located at, each keeping the cause (runFailureOf);
  // the pass goes on. A circle that is not calculated, a lack of memory or
  // a fault of the interpreter still stops it.
  void evaluateCell(const SimulationModelEntry& entry);
  // Ends a pass whose entries are all evaluated: the evaluator's stack
  // lets go of what it copied on the way (such as the ranges its functions
  // read), which would otherwise stay until its slots are used again.
  void endPass();

 private:
  // A context equipped for model formulas, without entries.
  void equipContext();
  // Defines, compiles and orders the entries.
  void build(const SimulationModelText& model);
  void defineEntries(const SimulationModelText& text);
  void compileFormulas();
  void orderFormulas();
  // The workbook attached to the context in workbook mode.
  void attachWorkbook(const WorkbookModel& workbook);
  // An entry for each cell of the workbook's model.
  void defineCells(WorkbookModel& workbook);
  // Compiles each formula cell and what it reads that is no cell of its
  // own; a cell that fails keeps its error value and cause.
  void compileCells();
  // Gives a workbook's formula cell that reads a calculation's parameter
  // its text once it is compiled, for the calculation that reads it.
  void keepParameterFormula(SimulationModelEntry& e) const;
  // The entry's formula as written; a workbook formula cell's as its cell
  // shows it, without its "=".
  std::wstring_view writtenFormula(const SimulationModelEntry& entry) const;
  // The place of the entry's own cell; empty for a model text's entry.
  std::wstring cellPlace(const SimulationModelEntry& entry) const;
  // Evaluates the entry's formula (and what it reads), a formula of a
  // circle again and again until it settles; false when an error stopped
  // it, the error pending.
  bool calculated(const SimulationModelEntry& entry);
  // The entry the context's pending error is located at or, failing
  // that, whose symbol is compiling; null for none.
  const SimulationModelEntry* errorEntry(const kelvo::Symbol* compiling) const;
  // The entry's index among the entries; their count for another entry.
  std::size_t indexOf(const SimulationModelEntry& entry) const;
  // The first function the formula calls that nothing serves; empty when
  // there is none.
  std::wstring unknownFunctionOf(std::wstring_view formula) const;

  std::shared_ptr<kelvo::XlsxWorkbookHost> host_;  // of a workbook's model; outlives the context
  std::unique_ptr<kelvo::Context> context_;
  SimulationSettings settings_;
  std::vector<SimulationModelEntry> entries_;
  std::vector<const SimulationModelEntry*> order_;
  std::vector<std::wstring> sheetNames_;  // a workbook's, sheet s at s - 1
  // By entry index: the places that are not the entry's own cell, and the
  // failures of cells whose formulas do not compile.
  std::unordered_map<std::size_t, std::wstring> otherPlaces_;
  std::unordered_map<std::size_t, CSolverException> failures_;
  // By entry index, the causes of the error values of the pass under way.
  std::unordered_map<std::size_t, std::wstring> runFailures_;
};

}  // namespace Corvane::DAG
