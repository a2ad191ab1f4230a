/*
 * Fills in an existing JSON document for a finished run, writing straight into the caller's value
 * and returning nothing. The three functions share no state and can be called in any order.
 */
#include "kelvomod/engine/actions/ResultDocument.h"

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/runtime/Utf8Text.h"

namespace Vexaro::Kelvo {

void recordReport(web::json::value& document, const std::wstring& actionName,
                  const std::wstring& report) {
  // Leaves before the subscript below, which would create the member.
  if (report.empty() || report == L"null") return;
  document[kelvo::toUtf8(actionName)] = parseJsonText(report);
}

void fillResults(web::json::value& document, const IEngine& engine) {
  if (!document.has_field(U("results"))) return;
  const StringVector names = engine.collectEvaluations(false);
  web::json::value& results = document[U("results")];
  // Entries are written by index, so an empty name list leaves the member's present value alone,
  // and entries past the last name would stay.
  for (std::size_t i = 0; i < names.size(); ++i) results[i] = jsonString(names[i]);
}

void addDiagnosisMembers(web::json::value& document, const Metrics& metrics) {
  document[U("Type")] = web::json::value::string(U("datamining"));
  document[U("SubType")] = jsonString(metrics.SubType);
  document[U("Algorithm")] = jsonString(metrics.Algorithm);
  if (metrics.TrainingRows > 0)
    document[U("TrainingRows")] = web::json::value::number(metrics.TrainingRows);
  if (metrics.TrainingCols > 0)
    document[U("TrainingCols")] = web::json::value::number(metrics.TrainingCols);
}

}  // namespace Vexaro::Kelvo
