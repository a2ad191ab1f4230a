#pragma once
// The interface document of a workbook model, which Save writes in format
// 10: "comment", "invokeModel" (the name to invoke the model by), "modelType"
// (the kind that is run), "modelDescription" (empty), then "inputParameters"
// (one member per QorInput cell, its "value" null) and "outputResults" (one
// member per element with results, its "evaluations" the results asked:
// those of the markers' elements, "finalValue" for a calculation's
// formulas), each only when the model has such entries.
//
// A calculation or simulation makes the document when it is saved, from its
// compiled cells: a book of a million formulas holds no second list of
// their names for it.

#include "brennix/problem/WorkbookModel.h"

#include <string>
#include <vector>

namespace Corvane::DAG {

struct SimulationModelEntry;

// What the document says of the model besides its outputs.
struct WorkbookInterfaceHead {
  std::wstring invokeModel;
  ModelTextKind kind = ModelTextKind::calculation;
  std::vector<std::wstring> inputs;  // the names of the QorInput cells' entries
};

WorkbookInterfaceHead workbookInterfaceHead(const WorkbookModel& model,
                                            const std::wstring& invokeModel);

// The document's UTF-8 text, its outputs those of the model's entries.
std::string workbookInterface(const WorkbookInterfaceHead& head, const WorkbookModel& model);
// The same document made from the cells of the model's calculation or
// simulation, in their order.
std::string workbookInterface(const WorkbookInterfaceHead& head,
                              const std::vector<SimulationModelEntry>& cells);

}  // namespace Corvane::DAG
