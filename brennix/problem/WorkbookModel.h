#pragma once
// The model an .xlsx workbook declares in its cells and the kinds of model
// it holds. Marker formulas (a marker call that is a cell's whole formula)
// declare an optimization:
//   =QorVar(cells, [lower], [upper], ["integer"|"binary"])  decision variables
//   =QorObj(cell, ["max"|"min"])                          the objective (min by default)
//   =QorCon(left, "<="|">="|"=", right)                   a constraint (one a
//                                                         cell of a left range)
// and the model's inputs and settings:
//   =QorInput(constant)           an input, whose value an input parameter of
//                                 the cell's name replaces
//   =QorModel(setting, value), =QorOption(setting, value)  "trials", "seed",
//                                 "simulations", "samplingMethod", "randomGenerator"
// A cell whose whole formula is a distribution call (=QorNormal(100,10)) is
// an uncertain variable, one whose formula calls QorOutput an uncertain
// function; every other formula cell is a formula of the model. Cells are
// named by the workbook-scope defined name that stands for exactly them,
// else by sheet and address ("Sheet1_B4"); a block of several decision
// variables likewise, its cells "block[1]", "block[2]", … row by row.
// Every model lists its cells (the interpreter's workbook mode calculates
// them where they are, see SimulationModel.h) and its entries without
// formulas. An optimization's cells are its formula cells, its decision
// variables (cells whose values the solver sets) and the cells of its
// markers, which calculate the objective (QorObj's argument) and each
// constraint (its left side, less its right side unless that is a
// constant) as the workbook writes them. QorEngine and QorUVar are
// refused. Failures throw CSolverException naming the cell at fault. The
// workbook's iterative-calculation settings are read for a calculation's
// circles.

#include "brennix/problem/SimulationModelText.h"
#include "brennix/problem/WorkbookPlaces.h"
#include "kelvomod/runtime/IterationSettings.h"
#include "platform/pellum/xlsx/CellAddress.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo {
class XlsxWorkbookHost;
}

namespace Corvane::DAG {

// What the marker's cell of a function (an objective or a constraint)
// holds besides what every cell of the model does.
struct WorkbookFunctionCell {
  std::wstring formula;  // the function's own
  // The cell that messages name for the function when it is not the
  // marker's (the cell its failures name); empty otherwise (see
  // workbookCellPlace).
  std::wstring place;
};

// A cell of the model, calculated by the interpreter in workbook mode where
// it is: a formula cell, an input (a QorInput marker's cell, whose value is
// its data entry's), a decision variable (section variables), or the
// marker's cell of an objective or a constraint, whose formula is the
// function's.
struct WorkbookCellEntry {
  std::int32_t sheet = 0;               // from 1
  Vexaro::Xlsx::CellPosition position;  // from 0
  SimulationSection section = SimulationSection::formulas;
  // The function's place among its marker's (from 1): a constraint over
  // ranges declares one a cell, and those after the first have symbols of
  // their own at the marker's cell.
  std::int32_t part = 1;
  std::wstring name;  // the entry's name, as its results are named
  // A function's formula and place; null for every other cell, whose
  // formula, if it has one, the host's cell holds (its text is kept once).
  std::unique_ptr<WorkbookFunctionCell> function;
};

struct WorkbookModel {
  bool optimization = false;  // decision variables, an objective or constraints
  bool simulation = false;    // distribution calls
  bool calculation = false;   // formulas
  // The entries as a model of the kind that wins: an optimization, else a
  // simulation, else a calculation.
  ModelTextKind kind = ModelTextKind::calculation;
  // The entries list the inputs' values, an optimization's variables,
  // constraints and objective (their formulas shown as the markers write
  // them) and a simulation's formulas (without their texts, with the
  // results asked of them); the cells hold the formulas.
  SimulationModelText text;
  std::wstring path;                     // of the workbook
  std::vector<std::wstring> sheetNames;  // sheet s (from 1) at s - 1
  // The workbook's cells, names and tables as the file holds them, read
  // once for the model and for its calculation, which sets the variables'
  // cells in it.
  std::shared_ptr<kelvo::XlsxWorkbookHost> host;
  std::vector<WorkbookCellEntry> cells;
  // The cells of the markers that declare variables and settings (QorVar,
  // QorModel, QorOption), which no formula may read.
  std::vector<WorkbookCellEntry> markers;
  std::vector<std::wstring> inputs;  // the names of the QorInput cells' entries
  // The cell of each formula's entry, by the entry's name, in an
  // optimization, whose functions' failures name their cells by it.
  WorkbookPlaces places;
  // The workbook's iterative-calculation settings, which a calculation's
  // circles follow; those of a simulation or an optimization are refused.
  kelvo::IterationSettings iteration;
};

// A cell's place as messages name it: "Sheet!B4" (sheet from 1, position
// from 0).
std::wstring workbookCellPlace(const std::vector<std::wstring>& sheetNames, std::int32_t sheet,
                               Vexaro::Xlsx::CellPosition position);
// The place messages name an entry by: its own place unless it has another.
std::wstring workbookCellPlace(const WorkbookModel& model, const WorkbookCellEntry& cell);

// The results a calculation or simulation of the kind reports of a formula
// cell of the section: a calculation's formulas their final value, a
// simulation's uncertain cells their statistics, nothing for the others.
std::vector<std::wstring> workbookCellResults(SimulationSection section, ModelTextKind kind);

// The model of the workbook at path; with a sheet named, only that sheet's
// markers count.
WorkbookModel readWorkbookModel(const std::wstring& path, const std::wstring& markerSheet = {});

}  // namespace Corvane::DAG
