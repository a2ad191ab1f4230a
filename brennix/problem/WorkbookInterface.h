#pragma once
// The interface document of a workbook model, which Save writes in format
// 10: "comment", "invokeModel" (the name to invoke the model by), "modelType"
// (the kind that is run), "modelDescription" (empty), then "inputParameters"
// (one member per QorInput cell, its "value" null) and "outputResults" (one
// member per element with results, its "evaluations" the results asked:
// those of the markers' elements, "finalValue" for a calculation's
// formulas), each only when the model has such entries.

#include "brennix/problem/WorkbookModel.h"

#include <string>

namespace Corvane::DAG {

// The document's UTF-8 text.
std::string workbookInterface(const WorkbookModel& model, const std::wstring& invokeModel);

}  // namespace Corvane::DAG
