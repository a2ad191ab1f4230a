/*
 * Writes what a simulation produced for each uncertain variable and function to the places the
 * context names. For one element, write settles the output name and the results asked for, then
 * handles distInfo, trials, percentiles and statistics in that order, taking handled names out of
 * the set so that the rest can be read as statistics. Reading several simulations moves the
 * problem's simulation index, which is set back to the current run afterwards. The context must
 * carry a result index, as it is used without a check.
 */
#include "dagkelvo/results/SimulationResults.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CFunctionStatistic.h"
#include "brennix/problem/TrialSummary.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/results/ElementNames.h"
#include "dagkelvo/results/ElementResultNames.h"
#include "dagkelvo/results/IndexFrames.h"
#include "dagkelvo/results/RequestedResultNames.h"
#include "dagkelvo/results/ResultColumns.h"
#include "platform/pellum/Utf8.h"

#include <limits>
#include <span>
#include <string>
#include <vector>

namespace DAG::Kelvo {

namespace {

using Corvane::DAG::CDAGElement;

// Results of optimizations only, never of a simulation.
bool isOptimizationOnlyResult(const std::wstring& name) {
  static const wchar_t* const kNames[] = {L"initialValue", L"finalValue", L"objectiveValue",
                                          L"indexValue",   L"dualValue",  L"dualLower",
                                          L"dualUpper",    L"slackValue"};
  for (const wchar_t* known : kNames)
    if (name == known) return true;
  return false;
}

void eraseExact(NameSet& names, const std::wstring& name) {
  // Returns straight after erasing, since the iterator must not be advanced once its entry is
  // gone.
  for (auto it = names.begin(); it != names.end(); ++it)
    if (*it == name) return names.erase(it);
}

enum class Series { trials, percentiles };

class SimulationElementWriter {
 public:
  SimulationElementWriter(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                          const StageDocumentContext& context, RunPosition runs)
      : document_(document), problem_(problem), context_(context), lists_(context), runs_(runs) {}

  void write(const CDAGElement& element) {
    const std::wstring outputName =
        lists_.requested.findFirstMapped(collectElementNames(problem_.get_ModelParams(), element));
    if (isUnreportedOutput(outputName)) return;
    NameSet asked;
    // Names of optimization results are dropped here because whatever is left in asked at the end
    // is parsed as a statistic.
    for (const auto& name : requestedResultNames(context_, lists_, outputName))
      if (!isOptimizationOnlyResult(name)) asked.insert(name);
    if (asked.empty()) return;
    const std::wstring fullName = context_.prefix() + outputName;
    DocumentMembers member;
    if (containsNoCase(asked, L"distInfo", true)) {
      if (element.get_IsVariable()) {
        member[U("distInfo")] = web::json::value::string(Vexaro::toUtf8(element.get_DistInfo()));
        (*context_.resultIndex)[fullName + L".distInfo"];
      }
      // Taken out for a function too, although only a variable gets the member, so that the name
      // is not parsed as a statistic.
      eraseFirstNoCase(asked, L"distInfo", true);
    }
    // A calculation-only stage writes its trials even when they were not asked for by name, but
    // neither percentiles nor statistics.
    if (!series(element, Series::trials).empty() &&
        (context_.calculationOnly() || containsNoCase(asked, L"trials", false))) {
      writeSeries(member, element, Series::trials, fullName);
      eraseExact(asked, L"trials");
    }
    if (!context_.calculationOnly() && containsNoCase(asked, L"percentiles", false) &&
        !series(element, Series::percentiles).empty()) {
      writeSeries(member, element, Series::percentiles, fullName);
      eraseExact(asked, L"percentiles");
    }
    if (!context_.calculationOnly() && !asked.empty())
      writeStatistics(member, element, asked, fullName);
    // The member stays empty when its tables go to the database alone; the element then gets no
    // entry in the document.
    if (!member.empty()) document_.setWritten(Vexaro::toUtf8(outputName), member.serialize());
  }

 private:
  static std::vector<double> series(const CDAGElement& element, Series kind) {
    if (kind == Series::percentiles) return element.get_Percentiles();
    const std::span<const double> trials = element.get_AllTrials();
    return {trials.begin(), trials.end()};
  }

  // The trials or percentiles of simulation s of the run.
  static std::vector<double> simulationSeries(const CDAGElement& element, Series kind,
                                              std::int32_t s) {
    const std::span<const double> trials = element.get_SimulationTrials(s);
    if (kind == Series::trials) return {trials.begin(), trials.end()};
    std::vector<double> levels;
    // The levels run from 0.01 to 0.99, and their 99 values match the count per cell that
    // writeSeries gives the percentiles index.
    for (int p = 1; p <= 99; ++p) levels.push_back(p / 100.0);
    return Corvane::DAG::summarizeTrials(trials, levels).percentiles;
  }

  // The values of every executed simulation, one after the other.
  Vexaro::Vector gather(const CDAGElement& element, Series kind) {
    // A single executed run is read from the element's own series. With more, simulations 0 to
    // executed - 1 are selected and read in turn, so the executed runs have to be the first ones.
    if (runs_.executed == 1) return Vexaro::Vector(series(element, kind));
    Vexaro::Vector values;
    for (std::int32_t i = 0; i < runs_.executed; ++i) {
      problem_.set_SimulationIndex(i);
      for (double v : simulationSeries(element, kind, i)) values.push_back(v);
    }
    problem_.set_SimulationIndex(runs_.current);
    return values;
  }

  void writeSeries(DocumentMembers& member, const CDAGElement& element, Series kind,
                   const std::wstring& fullName) {
    const wchar_t* result = kind == Series::trials ? L"trials" : L"percentiles";
    const std::wstring tableName = fullName + L"." + result;
    const IndexShape shape = runs_.shape(element.get_Size(), problem_.get_NumSimulations());
    const auto perCell =
        static_cast<std::int32_t>(kind == Series::trials ? series(element, kind).size() : 99);
    Vexaro::DataFrame table = simulationIndexFrame(
        shape, kind == Series::trials ? IndexFrameKind_Trials : IndexFrameKind_Percentiles,
        perCell);
    // The values follow one another by simulation and must line up with the index rows made above.
    // With the empty prefix the rows are named 1, 2 and so on.
    appendValueColumn(table, tableName, gather(element, kind), element.get_Name(), L"");
    context_.writeTable(member, result, table, tableName);
    (*context_.resultIndex)[tableName];
  }

  // One column per statistic left in asked, named with its text.
  void writeStatistics(DocumentMembers& member, const CDAGElement& element, const NameSet& asked,
                       const std::wstring& fullName) {
    const std::wstring tableName = fullName + L".statistics";
    // The entry is made before any column exists, so the table is listed even if no statistic
    // yields one. The reference stays valid while other entries are added, as the index keeps its
    // tables in a std::map.
    auto& indexEntry = (*context_.resultIndex)[tableName];
    const IndexShape shape = runs_.shape(element.get_Size(), problem_.get_NumSimulations());
    Vexaro::DataFrame table = simulationIndexFrame(shape, IndexFrameKind_Statistics, 1);
    for (const std::wstring& text : asked) {
      if (runs_.executed == 1) {
        Corvane::DAG::CFunctionStatistic statistic;
        statistic.Parse(text);
        statistic.Calculate(element);
        // Without a result the statistic gets no column here, whereas the loop for several runs
        // fills one with NaN.
        if (const std::vector<double>* result = statistic.get_Result())
          appendStatisticColumn(table, *result, text, *context_.resultIndex, tableName);
        continue;
      }
      Corvane::DAG::CFunctionStatistic statistic;
      statistic.Parse(text);
      // -1 lets the statistic apply to every simulation; another value is the 0-based index of the
      // one it is meant for.
      const std::int32_t only = statistic.get_SimOptIndex();
      Vexaro::Vector values;
      for (std::int32_t i = 0; i < runs_.executed; ++i) {
        problem_.set_SimulationIndex(i);
        // NaN holds the place of a simulation that gives no value, so that the column still lines
        // up with the index rows. With 3 executed runs, size 2 and only = 1, the column is NaN,
        // NaN, a, b, NaN, NaN, where a and b are the result for simulation 1.
        std::vector<double> cells(static_cast<std::size_t>(element.get_Size()),
                                  std::numeric_limits<double>::quiet_NaN());
        if (only == -1 || only == i) {
          statistic.Calculate(element);
          if (const std::vector<double>* result = statistic.get_Result()) cells = *result;
        }
        for (double v : cells) values.push_back(v);
      }
      // The loop leaves the index on the last executed run, while the code after it expects the
      // current one.
      problem_.set_SimulationIndex(runs_.current);
      appendNamedColumn(table, values, text);
      indexEntry.insert(text);
    }
    if (table.empty() || table.getNumCols() == 0) return;
    table.setName(tableName);
    context_.writeTable(member, L"statistics", table, tableName);
  }

  DocumentMembers& document_;
  Corvane::DAG::CDAGProblem& problem_;
  const StageDocumentContext& context_;
  const ResultLists lists_;
  RunPosition runs_;
};

}  // namespace

void addSimulationResults(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                          const StageDocumentContext& context, RunPosition runs) {
  // One writer serves all elements, so the lists of requested results are built once. It refers to
  // the document, problem and context rather than copying them.
  SimulationElementWriter writer(document, problem, context, runs);
  for (std::int32_t i = 0; i < problem.get_NumVariables(Corvane::DAG::Element_Type_Uncertain); ++i)
    writer.write(problem.get_Variable(Corvane::DAG::Element_Type_Uncertain, i));
  for (std::int32_t i = 0; i < problem.get_NumFunctions(Corvane::DAG::Element_Type_Uncertain); ++i)
    writer.write(problem.get_Function(Corvane::DAG::Element_Type_Uncertain, i));
}

}  // namespace DAG::Kelvo
