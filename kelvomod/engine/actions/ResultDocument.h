#pragma once
// The members a run adds to its result document after "status": the
// actions' reports, the evaluation names of a solve run and the model's
// kind and training size of a diagnose run.

#include "kelvomod/engine/Metrics.h"

#include <cpprest/json.h>

#include <string>

namespace Vexaro::Kelvo {

class IEngine;

// The report parsed under the action's name; an empty or "null" report
// adds nothing. A name reported again keeps its first position.
void recordReport(web::json::value& document, const std::wstring& actionName,
                  const std::wstring& report);

// "results" = the evaluation names without the model name, when the
// document has that member and there are names; else it stays as it is.
void fillResults(web::json::value& document, const IEngine& engine);

// "Type", "SubType", "Algorithm", then "TrainingRows" and "TrainingCols"
// when greater than 0.
void addDiagnosisMembers(web::json::value& document, const Metrics& metrics);

}  // namespace Vexaro::Kelvo
