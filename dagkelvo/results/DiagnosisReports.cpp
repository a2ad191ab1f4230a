/*
 * Builds the JSON report of a diagnosed stage, starting with a status object and then adding what
 * was found in the model. Decision and simulation reports have a fixed completion status and a few
 * counts. The optimization report is driven by a table of rows, each pairing two names with a
 * reader, so the short and the verbose form share one loop. The scaling section follows last, and
 * only when there are scaling cells to list.
 */
#include "dagkelvo/results/DiagnosisReports.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "brennix/problem/CSignificanceReport.h"
#include "brennix/problem/CSolverDiagnostics.h"
#include "dagkelvo/results/ExceptionTable.h"
#include "dagkelvo/results/StageDocuments.h"
#include "dagkelvo/results/StatusObject.h"

#include <functional>

namespace DAG::Kelvo {

namespace {

using web::json::value;
using Corvane::DAG::CSolverDiagnostics;

constexpr std::int32_t kDiagnosisComplete = 100;
const wchar_t* const kDiagnosisCompleteText = L"Model Diagnosis Complete.";

// A template, so the calculator and the problem class can share it without a common base; either
// needs get_Warnings and must suit makeStatusObject. The object is made order-keeping, which
// leaves the status as the first member however many are added later.
template <class Engine>
value startReport(const Engine& engine, std::int32_t code, const std::wstring& codeText) {
  value report = value::object(true);
  report[U("status")] = makeStatusObject(engine, code, codeText, engine.get_Warnings());
  return report;
}

// A member of the optimization report: its short key, its verbose label
// (null when the verbose report leaves it out) and its value.
struct ReportRow {
  // The name used in the short report; a row always has one, unlike the label.
  const char* key;
  const char* label;
  // Receives the verbose flag because exception tables change their own labels with it; the other
  // readers ignore it.
  std::function<value(const CSolverDiagnostics&, bool verbose)> read;
};

// Count is deduced from the getter, so value::number is called with the getter's own return type
// and no cast is needed here. The lambda copies the member pointer, which stays valid after this
// function returns.
template <class Count>
ReportRow integerRow(const char* key, const char* label,
                     Count (CSolverDiagnostics::*getter)() const) {
  return {key, label,
          [getter](const CSolverDiagnostics& d, bool) { return value::number((d.*getter)()); }};
}

// Flag is deduced like Count above, then converted to bool by value::boolean.
template <class Flag>
ReportRow booleanRow(const char* key, const char* label,
                     Flag (CSolverDiagnostics::*getter)() const) {
  return {key, label,
          [getter](const CSolverDiagnostics& d, bool) { return value::boolean((d.*getter)()); }};
}

// The label is null, so the count appears only in the short report.
ReportRow exceptionCountRow(const char* key, const Corvane::CDiagnosticsExceptionCollection& (
                                                 CSolverDiagnostics::*getter)() const) {
  return {key, nullptr, [getter](const CSolverDiagnostics& d, bool) {
            return value::number((d.*getter)().get_Count());
          }};
}

// Unlike the plain counts, this reader passes the verbose flag on, so the nested table uses the
// same style of labels as the report around it.
ReportRow exceptionTableRow(
    const char* key, const char* label,
    const Corvane::CDiagnosticsExceptionCollection& (CSolverDiagnostics::*getter)() const) {
  return {key, label, [getter](const CSolverDiagnostics& d, bool verbose) {
            return makeExceptionTable((d.*getter)(), verbose);
          }};
}

// The rows in the order they appear in the report. To add a member, add a row here; a null label
// keeps it out of the verbose form. Keys must differ from one another, and so must labels, since a
// repeated name would overwrite the earlier member. Of the 28 rows, RangeInfo and the two
// exception counts have no label, so the short form has 28 members from here and the verbose form
// 25.
const std::vector<ReportRow>& reportRows() {
  using D = CSolverDiagnostics;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ReportRow> rows{
      {"Type", "Problem Type", [](const D&, bool) { return value::string(U("optimization")); }},
      {"ModelType", "Optimization Model Type",
       [](const D& d, bool) { return value::string(Vexaro::toUtf8(d.get_ModelType())); }},
      integerRow("AllVars", "Total Number of Variables", &D::get_AllVars),
      integerRow("SmoothVars", "Number of Smooth Variables", &D::get_SmoothVars),
      integerRow("LinearVars", "Number of Linear Variables", &D::get_LinearVars),
      integerRow("RecourseVars", "Number of Recourse Variables", &D::get_RecourseVars),
      integerRow("UncertainVars", "Number of Uncertain Variables", &D::get_UncertainVars),
      integerRow("AllFcns", "Total Number of Functions", &D::get_AllFcns),
      integerRow("SmoothFcns", "Number of Smooth Functions", &D::get_SmoothFcns),
      integerRow("LinearFcns", "Number of Linear Functions", &D::get_LinearFcns),
      integerRow("RecourseFcns", "Number of Recourse Functions", &D::get_RecourseFcns),
      integerRow("UncertainFcns", "Number of Uncertain Functions", &D::get_UncertainFcns),
      integerRow("AllDpns", "Total Number of Non-Zero Coefficients for Variables in Constraints",
                 &D::get_AllDpns),
      integerRow("SmoothDpns",
                 "Number of Non-Zero Coefficients for Smooth Variables in Constraints",
                 &D::get_SmoothDpns),
      integerRow("LinearDpns",
                 "Number of Non-Zero Coefficients for Linear Variables in Constraints",
                 &D::get_LinearDpns),
      integerRow("RecourseDpns",
                 "Number of Non-Zero Coefficients for Recourse Variables in Constraints",
                 &D::get_RecourseDpns),
      integerRow("UncertainDpns",
                 "Number of Non-Zero Coefficients for Uncertain Variables in Constraints",
                 &D::get_UncertainDpns),
      integerRow("Bounds", "Number of Bounds", &D::get_Bounds),
      integerRow("Integers", "Number of Integer Variables", &D::get_Integers),
      integerRow("ChanceConst", "Number of Chance Constraints", &D::get_ChanceConst),
      {"Sparsity", "Sparsity (%)",
       [](const D& d, bool) { return value::number(d.get_Sparsity()); }},
      booleanRow("DummyObjective", "Is Objective Function Dummy", &D::get_DummyObjective),
      booleanRow("LinearEngine", "Does Model Use Linear Engine", &D::get_LinearEngine),
      booleanRow("RangeInfo", nullptr, &D::get_RangeInfo),
      exceptionCountRow("NumExceptions", &D::get_ModelExceptions),
      exceptionTableRow("Exceptions", "Exceptions Of Intended Optimization Model Type",
                        &D::get_ModelExceptions),
      exceptionCountRow("NumUExceptions", &D::get_UncertaintyExceptions),
      exceptionTableRow("UExceptions", "Exception Of Intended Use of Uncertainty",
                        &D::get_UncertaintyExceptions),
  };
  return rows;
}

// The scaling problems the engine found, when there are any.
void addScaling(value& report, Corvane::DAG::CDAGProblem& problem, bool verbose) {
  const Corvane::DAG::CSignificanceReport scaling(problem);
  // With no cells to list, the report gets no "Scaling" member at all, rather than an empty one.
  if (scaling.get_CellsCount() <= 0) return;
  value section = value::object(true);
  if (verbose) section[U("Scaling Problems Exist")] = value::boolean(true);
  section[verbose ? U("Number of Scaling Problems") : U("NumScalingProblems")] =
      value::number(scaling.get_SigLength());
  value cells = value::array();
  // The cells array starts empty and grows by one as each index just past its end is assigned, so
  // the indexes must run upward from 0 without gaps.
  for (std::int32_t i = 0; i < scaling.get_CellsCount(); ++i) {
    value cell = value::object(true);
    cell[U("Location")] = value::string(Vexaro::toUtf8(scaling.get_CellAddress(i)));
    cell[U("Details")] = value::string(Vexaro::toUtf8(scaling.get_CellDetails(i)));
    cells[static_cast<std::size_t>(i)] = std::move(cell);
  }
  section[verbose ? U("Sources of Scaling Problems") : U("Source")] = std::move(cells);
  // Added once the section is complete, because the move leaves the local value without its
  // content.
  report[U("Scaling")] = std::move(section);
}

}  // namespace

// The status is the fixed completion code 100 with its text, not one read from the calculator;
// only the warnings and the observation count come from it.
value makeDecisionDiagnosis(Corvane::DAG::CJSONCalculator& calculator) {
  value report = startReport(calculator, kDiagnosisComplete, kDiagnosisCompleteText);
  report[U("Type")] = value::string(U("decision"));
  report[U("Observations")] = value::number(calculator.get_Observations().get_Count());
  return report;
}

// Uses the same fixed status as the decision report. The two counts ask the problem for elements
// of the uncertain type only, under the same short keys as the optimization report.
value makeSimulationDiagnosis(Corvane::DAG::CDAGProblem& problem) {
  value report = startReport(problem, kDiagnosisComplete, kDiagnosisCompleteText);
  report[U("Type")] = value::string(U("simulation"));
  report[U("UncertainVars")] =
      value::number(problem.get_NumVariables(Corvane::DAG::Element_Type_Uncertain));
  report[U("UncertainFcns")] =
      value::number(problem.get_NumFunctions(Corvane::DAG::Element_Type_Uncertain));
  return report;
}

// Here the status is the problem's own, not the fixed completion code, so a failed run is reported
// with its code and text.
value makeOptimizationDiagnosis(Corvane::DAG::CDAGProblem& problem, bool verbose) {
  value report =
      startReport(problem, problem.get_OptimizeStatus(), problem.get_OptimizeStatusText());
  // A status outside the result statuses ends the report with the status object alone; the
  // diagnostics object is not even made, so neither counts nor scaling are read.
  if (!optimizationResultStatuses().contains(problem.get_OptimizeStatus())) return report;
  const CSolverDiagnostics diagnostics(problem);
  for (const ReportRow& row : reportRows()) {
    const char* name = verbose ? row.label : row.key;
    // A null name must be skipped before it is used as a member name, since a string cannot be
    // made from a null pointer.
    if (name) report[name] = row.read(diagnostics, verbose);
  }
  addScaling(report, problem, verbose);
  return report;
}

}  // namespace DAG::Kelvo
