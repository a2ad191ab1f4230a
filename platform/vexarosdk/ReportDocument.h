#pragma once
// The common body of every report: for each evaluation record, its value
// (a number or a table) becomes one member of the report document, is
// stored and written where the record says.

#include "platform/vexarosdk/Reporter.h"

#include <cpprest/json.h>

#include <functional>
#include <variant>

namespace Vexaro::Kelvo {

using Evaluation = std::variant<double, DataFrame>;
// The value of the named evaluation; an unknown name throws.
using EvaluationSource = std::function<Evaluation(const WString& name)>;

WString evaluationReport(const ExportList& exports, const WString& reportName,
                         Database::IDatabase* database, const EvaluationSource& evaluate);
[[noreturn]] void throwUnknownEvaluation(const WString& name);

}  // namespace Vexaro::Kelvo
