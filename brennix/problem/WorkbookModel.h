#pragma once
// The model an .xlsx workbook declares in its cells and the kinds of model
// it holds. Marker formulas (a marker call that is a cell's whole formula)
// declare an optimization:
//   =QorVar(cells, [lower], [upper], ["integer"|"binary"])  decision variables
//   =QorObj(cell, ["max"|"min"])                          the objective (min by default)
//   =QorCon(left, "<="|">="|"=", right)                   a constraint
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
// A calculation or a simulation lists its cells (the interpreter's workbook
// mode calculates them where they are, see SimulationModel.h) and its
// entries without formulas. An optimization's formulas are written out as
// the entries of a model text: they read cells, ranges, a whole block of
// variables, defined names (Sheet!Name: that sheet's) and Table[Column]
// columns; a range over formulas or variables reads each cell's value in
// the evaluation, a blank of a range of constants stays blank (a lone blank
// cell reads as 0). QorEngine and QorUVar are refused. Failures throw
// CSolverException naming the cell at fault. The workbook's
// iterative-calculation settings are read for a calculation's circles.

#include "brennix/problem/SimulationModelText.h"
#include "kelvomod/runtime/IterationSettings.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::DAG {

// A cell of a calculation or a simulation, calculated by the interpreter
// in workbook mode where it is: a formula cell, or an input (a QorInput
// marker's cell, whose value is its data entry's).
struct WorkbookCellEntry {
  std::int32_t sheet = 0;  // from 1
  std::wstring address;    // "B4"
  std::wstring name;       // the entry's name, as its results are named
  std::wstring place;      // "Sheet!B4", as messages name it
  std::wstring formula;    // as the file holds it (an input's marker)
  SimulationSection section = SimulationSection::formulas;
};

struct WorkbookModel {
  bool optimization = false;  // decision variables, an objective or constraints
  bool simulation = false;    // distribution calls
  bool calculation = false;   // formulas
  // The entries as a model of the kind that wins: an optimization, else a
  // simulation, else a calculation.
  ModelTextKind kind = ModelTextKind::calculation;
  // For a calculation or a simulation the entries only list the formulas
  // (without their texts, with the results asked of them) and the inputs'
  // values; the cells hold the formulas.
  SimulationModelText text;
  std::wstring path;                     // of the workbook
  std::vector<WorkbookCellEntry> cells;  // empty for an optimization
  std::vector<std::wstring> inputs;  // the names of the QorInput cells' entries
  // The cell of each formula's entry ("Sheet!B2"), by the entry's name.
  std::map<std::wstring, std::wstring> places;
  // The workbook's iterative-calculation settings, which a calculation's
  // circles follow; those of a simulation or an optimization are refused.
  kelvo::IterationSettings iteration;
};

// The model of the workbook at path; with a sheet named, only that sheet's
// markers count.
WorkbookModel readWorkbookModel(const std::wstring& path, const std::wstring& markerSheet = {});

}  // namespace Corvane::DAG
