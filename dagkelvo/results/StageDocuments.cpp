#include "dagkelvo/results/StageDocuments.h"

#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "dagkelvo/results/ListedResultIndex.h"
#include "dagkelvo/results/OptimizationResults.h"
#include "dagkelvo/results/ParametersTables.h"
#include "dagkelvo/results/RequestedResultNames.h"
#include "dagkelvo/results/RunCounts.h"
#include "dagkelvo/results/SimulationResults.h"
#include "dagkelvo/results/StatusObject.h"
#include "dagkelvo/results/TableConversions.h"
#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/TypeTrait.h"
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "platform/pellum/Utf8.h"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DAG::Kelvo {

namespace {

using web::json::value;

value text(const std::wstring& wide) { return value::string(Vexaro::toUtf8(wide)); }

// The head: the status object, and "results" null for a model without
// stages.
template <class Engine>
DocumentMembers startDocument(const Engine& engine, std::int32_t code, const std::wstring& codeText,
                              const std::vector<std::wstring>& warnings,
                              const StageDocumentContext& context) {
  DocumentMembers document;
  document[U("status")] = makeStatusObject(engine, code, codeText, warnings);
  if (context.standalone) document[U("results")] = value::null();
  return document;
}

// The run counts of a model that ran more than once; the run index only when
// exactly one run was executed.
void addRunCounts(DocumentMembers& document, const char* countKey, const char* executedKey,
                  const char* indexKey, std::int32_t runs, std::int32_t executed,
                  std::int32_t current) {
  document[countKey] = value::number(runs);
  document[executedKey] = value::number(executed);
  if (executed == 1) document[indexKey] = value::number(current + 1);
}

const char* executedKey(const StageDocumentContext& context, const char* ownKey) {
  return context.calculationOnly() ? "numExecutedCalculations" : ownKey;
}

// One run's status: its index, code, text and time.
struct RunStatus {
  std::int32_t code;
  std::wstring codeText;
  double solveTime;
};

// Replaces the status's code and text by "Completed" and lists the status
// of every executed run.
void addRunStatuses(DocumentMembers& document, const char* listKey, const char* indexKey,
                    std::int32_t runs, const std::function<RunStatus(std::int32_t)>& runStatus) {
  value& status = document.at(U("status"));
  status[U("code")] = value::number(0);
  status[U("codeText")] = text(L"Completed");
  value list = value::array();
  std::size_t next = 0;
  for (std::int32_t i = 0; i < runs; ++i) {
    const RunStatus run = runStatus(i);
    if (run.code == -10) continue;
    value entry = value::object(true);
    entry[indexKey] = value::number(i + 1);
    entry[U("code")] = value::number(run.code);
    entry[U("codeText")] = text(run.codeText);
    entry[U("solveTime")] = value::number(run.solveTime);
    list[next++] = std::move(entry);
  }
  status[listKey] = std::move(list);
}

// The stage's parameters table, in the document or as the database table
// "parameters". A failure here only leaves the parameters out.
void addParameters(DocumentMembers& document, const std::function<Vexaro::DataFrame()>& makeTable,
                   const StageDocumentContext& context) {
  try {
    const Vexaro::DataFrame table = makeTable();
    if (table.getNumCols() == 0) return;
    context.writeTable(document, L"parameters", table, L"parameters");
    (*context.resultIndex)[L"parameters"];
  } catch (...) {
  }
}

double engineStatistic(Corvane::DAG::CDAGProblem& problem, const wchar_t* name) {
  return problem.get_EngineStats()[name].get_Value();
}

using Observation = Corvane::DAG::CDAGObservation;

// Whether the observation has a value to report: a list always does, one
// value unless it is nothing.
bool hasValue(const Observation& observation) {
  return observation.get_Rows() * observation.get_Columns() > 1 ||
         observation.get_Kind() != Observation::Kind::empty;
}

// An output's value as a table of its shape: one value a one-cell table, a
// list its rows and columns. A column holds numbers unless it holds a text
// or a truth value: error values and empty elements are NaN among numbers
// and null among texts, where a number is its shortest text. One column is
// named after the output, several after it and their number from 1
// ("paid_2").
struct ObservationForm {
  const Observation& observation;
  std::wstring_view outputName;
  std::wstring_view name() const { return outputName; }
  std::size_t rows() const { return static_cast<std::size_t>(observation.get_Rows()); }
  std::size_t cols() const { return static_cast<std::size_t>(observation.get_Columns()); }
  std::wstring colName(std::size_t j) const {
    std::wstring name(outputName);
    return cols() == 1 ? name : name + L"_" + std::to_wstring(j + 1);
  }
  const Observation::Element& element(std::size_t i, std::size_t j) const {
    return observation.get_Element(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
  }
  bool isNumberColumn(std::size_t j) const {
    for (std::size_t i = 0; i < rows(); ++i) {
      const Observation::Kind kind = element(i, j).kind;
      if (kind == Observation::Kind::text || kind == Observation::Kind::boolean) return false;
    }
    return true;
  }
  const Vexaro::WString& typeName(std::size_t j) const {
    return Vexaro::typeNameOf(isNumberColumn(j) ? Vexaro::NumberType : Vexaro::TextType);
  }
  Vexaro::StringVector indexCols() const { return {}; }
  double number(std::size_t i, std::size_t j) const {
    const Observation::Element& e = element(i, j);
    return e.kind == Observation::Kind::number ? e.number
                                               : std::numeric_limits<double>::quiet_NaN();
  }
  // "nan", which is null in the document, for an error value or nothing.
  Vexaro::WString text(std::size_t i, std::size_t j) const {
    const Observation::Element& e = element(i, j);
    switch (e.kind) {
      case Observation::Kind::text:
      case Observation::Kind::boolean: return e.text;
      case Observation::Kind::number: return Vexaro::Convert::toString(e.number);
      default: return L"nan";
    }
  }
  void writeCell(JsonTextWriter& writer, std::size_t i, std::size_t j) const {
    if (isNumberColumn(j))
      writeNumberCell(writer, number(i, j));
    else
      writeTextCell(writer, text(i, j));
  }
};

// The observation as the table of its shape named after its output; empty
// for an observation without a value.
Vexaro::DataFrame observationTable(const Observation& observation,
                                   const std::wstring& outputName) {
  Vexaro::DataFrame table;
  if (!hasValue(observation)) return table;
  const ObservationForm form{observation, outputName};
  for (std::size_t j = 0; j < form.cols(); ++j) {
    if (form.isNumberColumn(j)) {
      Vexaro::Vector numbers;
      for (std::size_t i = 0; i < form.rows(); ++i) numbers.push_back(form.number(i, j));
      table.append(Vexaro::DataFrameColumn(form.colName(j), std::move(numbers)));
    } else {
      Vexaro::StringVector texts;
      for (std::size_t i = 0; i < form.rows(); ++i) texts.push_back(form.text(i, j));
      table.append(Vexaro::DataFrameColumn(form.colName(j), std::move(texts)));
    }
  }
  table.setName(outputName);
  return table;
}

// The tables of an output of several executed calculations, one per
// calculation that has a value.
Vexaro::DataFrameVector calculationTables(Corvane::DAG::CJSONCalculator& calculator,
                                          std::int32_t output, std::int32_t executed,
                                          const std::wstring& outputName) {
  Vexaro::DataFrameVector tables;
  for (std::int32_t j = 0; j < executed; ++j) {
    calculator.set_CalculationIndex(j);
    Vexaro::DataFrame table = observationTable(calculator.get_Observations()[output], outputName);
    if (table.empty()) continue;
    table.setName(L"Calculation " + std::to_wstring(j + 1));
    tables.push_back(std::move(table));
  }
  tables.setName(outputName);
  return tables;
}

// A member of the calculation outputs: its name, viewed in the list of
// results asked for or, without one, in the observation's name, and the
// output it reports.
struct ReportedOutput {
  std::wstring_view name;
  std::int32_t output;
};

// The members of the calculation outputs go into the document as texts of
// about this size, one after the other: no text of them all is held or
// grown in one piece.
constexpr std::size_t kMembersTextSize = std::size_t{1} << 21;

// Writes the output's member as a member of the object that writer writes,
// or, for a name the document's head holds already, there.
void writeCalculationOutput(JsonTextWriter& writer, DocumentMembers& document,
                            Corvane::DAG::CJSONCalculator& calculator, std::int32_t executed,
                            const ReportedOutput& output, const StageDocumentContext& context) {
  const std::string name = Vexaro::toUtf8(output.name);
  std::string own;
  JsonTextWriter ownWriter(own);
  const bool inHead = document.has(name);
  JsonTextWriter& to = inHead ? ownWriter : writer;
  if (!inHead) to.name(name);
  to.beginObject();
  to.name("finalValue");
  if (executed == 1)
    context.writeTable(to,
                       ObservationForm{calculator.get_Observations()[output.output], output.name});
  else
    writeDataFrameVector(
        to, calculationTables(calculator, output.output, executed, std::wstring(output.name)),
        false);
  to.endObject();
  if (inHead) document.setWritten(name, std::move(own));
}

// The calculation outputs: one table per output asked for, or, with several
// executed calculations, one table per calculation in a list. In document
// mode the members are written as text in one pass after it is known which
// output each reports: an output named again keeps the first one's place
// and takes its own value, as the object's member access does.
void addCalculationOutputs(DocumentMembers& document, Corvane::DAG::CJSONCalculator& calculator,
                           std::int32_t executed, const StageDocumentContext& context) {
  const auto& observations = calculator.get_Observations();
  const RequestedNameIndex requested(context.requestedResults());
  const ListedResultIndex bound(context.bindingResults());
  std::vector<ReportedOutput> reported;
  reported.reserve(static_cast<std::size_t>(observations.get_Count()));
  // The place of each reported name, made when a name is first met again.
  std::unordered_map<std::wstring_view, std::size_t> places;
  bool placesMade = false;
  std::wstring fullName;
  for (std::int32_t i = 0; i < observations.get_Count(); ++i) {
    const auto& observation = observations[i];
    // An observation keeps its one name whatever the address setting.
    const std::wstring_view outputName = requested.resolvedName(observation.get_Name());
    if (outputName.empty()) continue;
    if (!context.keep && !bound.lists(outputName)) continue;
    fullName = context.prefix();
    fullName += outputName;
    if (executed == 1) {
      if (!hasValue(observation)) continue;
      if (context.toDatabase())
        context.database->create(fullName + L".finalValue",
                                 observationTable(observation, std::wstring(outputName)), false);
    } else if (calculationTables(calculator, i, executed, std::wstring(outputName)).empty()) {
      continue;
    }
    const auto [entry, added] = context.resultIndex->try_emplace(fullName);
    entry->second.insert(L"finalValue");
    if (executed == 1 && !context.toDocument()) continue;
    // Every reported name is in the index: a name new to it is new here.
    if (!added) {
      if (!placesMade) {
        for (std::size_t k = 0; k < reported.size(); ++k) places.emplace(reported[k].name, k);
        placesMade = true;
      }
      const auto place = places.find(outputName);
      if (place != places.end()) {
        reported[place->second].output = i;
        continue;
      }
    }
    reported.push_back({outputName, i});
    if (placesMade) places.emplace(reported.back().name, reported.size() - 1);
  }
  places = {};
  for (std::size_t next = 0; next < reported.size();) {
    std::string members;
    // Room for the last member, which goes past the size.
    members.reserve(kMembersTextSize + kMembersTextSize / 16);
    JsonTextWriter writer(members);
    // The members of the document's object, its braces written around them.
    writer.continueObject(false);
    for (; next < reported.size() && members.size() < kMembersTextSize; ++next)
      writeCalculationOutput(writer, document, calculator, executed, reported[next], context);
    // A text of a few members keeps no room it did not fill; a fuller one
    // keeps its room rather than be copied.
    if (members.size() < members.capacity() / 2) members.shrink_to_fit();
    document.appendWrittenMembers(std::move(members));
  }
}

}  // namespace

const std::unordered_set<std::int32_t>& calculationResultStatuses() {
  static const std::unordered_set<std::int32_t> statuses{0, 100, 200};
  return statuses;
}

const std::unordered_set<std::int32_t>& optimizationResultStatuses() {
  static const std::unordered_set<std::int32_t> statuses{
      0,  1,  2,  3,  4,  5,  6,   8,   10,   13,   14,   15,   16,
      17, 18, 25, 27, 28, 29, 100, 200, 1000, 1002, 5002, 5010, -10};
  return statuses;
}

const std::unordered_set<std::int32_t>& simulationResultStatuses() {
  static const std::unordered_set<std::int32_t> statuses{0, 100, 200, -10};
  return statuses;
}

namespace {

DocumentMembers calculationStageMembers(Corvane::DAG::CJSONCalculator& calculator,
                                        const StageDocumentContext& context) {
  DocumentMembers document =
      startDocument(calculator, calculator.get_Status(), calculator.get_StatusText(),
                    calculator.get_Warnings(), context);
  if (!calculationResultStatuses().contains(calculator.get_Status())) return document;
  const std::int32_t runs = calculator.get_NumCalculations();
  const std::int32_t executed = countExecutedCalculations(calculator);
  if (runs > 1)
    addRunCounts(document, "numCalculations", "numExecutedCalculations", "calculationIndex", runs,
                 executed, calculator.get_CalculationIndex());
  addParameters(
      document, [&] { return makeCalculationParametersTable(calculator, executed); }, context);
  addCalculationOutputs(document, calculator, executed, context);
  return document;
}


DocumentMembers optimizationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                         const StageDocumentContext& context) {
  DocumentMembers document =
      startDocument(problem, problem.get_OptimizeStatus(), problem.get_OptimizeStatusText(),
                    problem.get_Warnings(), context);
  if (!context.calculationOnly() && !problem.get_EngineName().empty())
    document[U("engine")] = text(problem.get_EngineName());
  const std::int32_t runs = problem.get_NumOptimizations();
  const std::int32_t executed = countExecutedOptimizations(problem);
  const std::int32_t current = problem.get_OptimizationIndex();
  if (!optimizationResultStatuses().contains(problem.get_OptimizeStatus()) || executed == 0)
    return document;
  if (runs > 1) {
    addRunCounts(document, "numOptimizations", executedKey(context, "numExecutedOptimizations"),
                 "optimizationIndex", runs, executed, current);
    addRunStatuses(document, "optimizations", "optimizationIndex", runs, [&](std::int32_t i) {
      problem.set_OptimizationIndex(i);
      return RunStatus{
          problem.get_OptimizeStatus(), problem.get_OptimizeStatusText(),
          problem.get_OptimizeStatus() == -10 ? 0 : engineStatistic(problem, L"OptTime")};
    });
    problem.set_OptimizationIndex(current);
  }
  addParameters(
      document, [&] { return makeProblemParametersTable(problem, executed, L"optimization"); },
      context);
  addOptimizationResults(document, problem, context, {executed, current});
  return document;
}


DocumentMembers simulationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                       const StageDocumentContext& context) {
  DocumentMembers document = startDocument(problem, problem.get_SimulateStatus(),
                                           problem.get_SimulateStatusText(), {}, context);
  const std::int32_t runs = problem.get_NumSimulations();
  const std::int32_t executed = countExecutedSimulations(problem);
  const std::int32_t current = problem.get_SimulationIndex();
  if (runs > 1) {
    addRunCounts(document, "numSimulations", executedKey(context, "numExecutedSimulations"),
                 "simulationIndex", runs, executed, current);
    if (executed >= 1)
      addRunStatuses(document, "simulations", "simulationIndex", runs, [&](std::int32_t i) {
        problem.set_SimulationIndex(i);
        return RunStatus{
            problem.get_SimulateStatus(), problem.get_SimulateStatusText(),
            problem.get_SimulateStatus() == -10 ? 0 : engineStatistic(problem, L"SimTime")};
      });
    problem.set_SimulationIndex(current);
  }
  if (!simulationResultStatuses().contains(problem.get_SimulateStatus()) || executed == 0)
    return document;
  addParameters(
      document, [&] { return makeProblemParametersTable(problem, executed, L"simulation"); },
      context);
  addSimulationResults(document, problem, context, {executed, current});
  return document;
}

// The document that make makes; the result tables it writes to a database
// file are committed together once it is made.
template <class Make>
DocumentMembers withTablesBatched(const StageDocumentContext& context, Make make) {
  if (!context.toDatabase()) return make();
  Vexaro::Database::IDatabase::TableBatch batch(*context.database);
  DocumentMembers document = make();
  batch.commit();
  return document;
}

}  // namespace

DocumentMembers makeCalculationStageMembers(Corvane::DAG::CJSONCalculator& calculator,
                                            const StageDocumentContext& context) {
  return withTablesBatched(context, [&] { return calculationStageMembers(calculator, context); });
}

DocumentMembers makeOptimizationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                             const StageDocumentContext& context) {
  return withTablesBatched(context, [&] { return optimizationStageMembers(problem, context); });
}

DocumentMembers makeSimulationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                           const StageDocumentContext& context) {
  return withTablesBatched(context, [&] { return simulationStageMembers(problem, context); });
}

value makeCalculationStageDocument(Corvane::DAG::CJSONCalculator& calculator,
                                   const StageDocumentContext& context) {
  return makeCalculationStageMembers(calculator, context).take();
}

value makeOptimizationStageDocument(Corvane::DAG::CDAGProblem& problem,
                                    const StageDocumentContext& context) {
  return makeOptimizationStageMembers(problem, context).take();
}

value makeSimulationStageDocument(Corvane::DAG::CDAGProblem& problem,
                                  const StageDocumentContext& context) {
  return makeSimulationStageMembers(problem, context).take();
}

}  // namespace DAG::Kelvo
