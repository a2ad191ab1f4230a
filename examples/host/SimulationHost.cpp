/*
 * Runs one simulation model from the command line and prints its statistics and formula values.
 * simulateModel() reads the arguments, registers one SimulationWatch for both iteration and
 * progress callbacks, loads the model text, applies the given overrides and simulates. The watch
 * drives the progress line and polls for an interrupt, which simulateModel() checks again before
 * it prints results. Those go out through printOutputs() and printFormulas() once the progress
 * line is cleared; a failed run prints a status document in their place.
 */
#include "examples/host/SimulationHost.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/TrialSummary.h"
#include "examples/host/FailureDocument.h"
#include "examples/host/HostOutput.h"
#include "examples/host/ModelSolve.h"
#include "examples/host/Interrupts.h"
#include "examples/host/ProgressLine.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ModelTextFile.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <charconv>

namespace kelvo::host {
namespace {

using Corvane::CSolverException;
using Corvane::DAG::CDAGProblem;

// hasTrials and hasSeed tell an option that was given from one left out, since zero is also a
// value a user can type. Only a given one is passed on to the problem.
struct SimulateOptions {
  std::string path;
  bool quiet = false;
  bool hasTrials = false;
  std::int32_t trials = 0;
  bool hasSeed = false;
  std::int32_t seed = 0;
};

bool parseWhole(const std::string& text, std::int32_t& out) {
  // from_chars stops at the first character it cannot use, so the whole text must be consumed:
  // "12" and "-3" pass, while "12x", "+5" and a number beyond 32 bits do not.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && !text.empty();
}

// Reads the arguments after "simulate"; false, with the problem, on a wrong
// command line.
bool readSimulateOptions(const std::vector<std::string>& arguments, SimulateOptions& options,
                         std::string& problem) {
  // The model path may stand before, between or after the options. A repeated --trials or --seed
  // is accepted, and its last value stands.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--trials" || a == "--seed") {
      const bool trials = a == "--trials";
      if (i + 1 == arguments.size()) {
        problem = a + " needs a value";
        return false;
      }
      // The increment takes the next argument as the value whatever it looks like, so "--seed -5"
      // reads -5 and the loop never sees it as an option.
      if (!parseWhole(arguments[++i], trials ? options.trials : options.seed)) {
        problem = a + " takes a whole number: " + arguments[i];
        return false;
      }
      (trials ? options.hasTrials : options.hasSeed) = true;
    } else if (!a.empty() && a[0] == '-') {
      problem = "unknown option " + a;
      return false;
    } else if (options.path.empty()) {
      options.path = a;
    } else {
      problem = "more than one model file: " + a;
      return false;
    }
  }
  // An empty argument on its own ends here too, since it leaves the path empty.
  if (options.path.empty()) problem = "no model file";
  return !options.path.empty();
}

void printNumber(std::ostream& out, const std::wstring& name, double x) {
  // Going through Value and valueText() gives the statistics the same number format as the formula
  // values.
  Value v;
  v.setNumber(x);
  out << toUtf8(name + L" = " + valueText(v)) << '\n';
}

void printOutputs(std::ostream& out, const CDAGProblem& problem) {
  static const std::vector<std::pair<const wchar_t*, double>> kPercentiles = {
      {L"p1", 0.01},  {L"p5", 0.05},  {L"p10", 0.10}, {L"p25", 0.25}, {L"p50", 0.50},
      {L"p75", 0.75}, {L"p90", 0.90}, {L"p95", 0.95}, {L"p99", 0.99}};
  // Levels are passed in table order and s.percentiles is read back by the same index, so a new
  // percentile needs only a new row in kPercentiles.
  std::vector<double> levels;
  for (const auto& [key, level] : kPercentiles) levels.push_back(level);
  const std::int32_t outputs = problem.get_NumFunctions(Corvane::DAG::Element_Type_Uncertain);
  const std::int32_t simulations = problem.get_NumSimulations();
  for (std::int32_t i = 0; i < outputs; ++i) {
    const Corvane::DAG::CDAGElement output =
        problem.get_Function(Corvane::DAG::Element_Type_Uncertain, i);
    // With several simulations, each one's statistics under name[s].
    for (std::int32_t sim = 0; sim < std::max(simulations, 1); ++sim) {
      // Also false for a count of zero, when the loop still runs once and all trials are
      // summarized under the plain name.
      const bool several = simulations > 1;
      const Corvane::DAG::TrialSummary s = Corvane::DAG::summarizeTrials(
          several ? output.get_SimulationTrials(sim) : output.get_AllTrials(), levels);
      // Simulations are indexed from zero but named from one: with two of them, the first prints
      // as NAME[1].mean; a single one prints as NAME.mean.
      const std::wstring prefix =
          output.get_Name() + (several ? L"[" + std::to_wstring(sim + 1) + L"]." : L".");
      printNumber(out, prefix + L"count", s.count);
      printNumber(out, prefix + L"mean", s.mean);
      printNumber(out, prefix + L"stdDev", s.stdDev);
      printNumber(out, prefix + L"min", s.min);
      printNumber(out, prefix + L"max", s.max);
      for (std::size_t k = 0; k < kPercentiles.size(); ++k)
        printNumber(out, prefix + kPercentiles[k].first, s.percentiles[k]);
    }
  }
}

void printFormulas(std::ostream& out, CDAGProblem& problem) {
  // Reads the value each symbol holds at the time of the call, so it belongs after the simulation.
  for (const Corvane::DAG::SimulationModelEntry& e : problem.get_Model()->entries())
    if (e.section == Corvane::DAG::SimulationSection::formulas)
      out << toUtf8(e.name + L" = " + valueText(e.symbol->value)) << '\n';
}

// Shows how far the simulation is (the trials of the current simulation,
// then each simulation done), and between simulations stops the run when
// an interrupt asked for it.
class SimulationWatch : public Corvane::IEvaluator, public Corvane::IMessageCallbackEvaluator {
 public:
  explicit SimulationWatch(ProgressLine& line) : line_(line) {}
  std::int32_t Evaluate(Corvane::CEvaluator&) override {
    // Counts finished simulations, so done_ + 1 in MessageCallback() names the one now running:
    // after the first is done, its messages read "simulation 2".
    ++done_;
    line_.show(std::to_string(done_) + (done_ == 1 ? " simulation" : " simulations") + " done");
    return interruptSignal() != 0 ? 2 : 0;
  }
  void MessageCallback(Corvane::CSolverMsgCallback& message) override {
    // Messages with another text are ignored; the comparison includes the trailing blank.
    if (message.get_ClearTextMsg() != L"Trials ") return;
    line_.show("simulation " + std::to_string(done_ + 1) + ": " +
               std::to_string(static_cast<long long>(message.get_ProgressValue())) + " of " +
               std::to_string(static_cast<long long>(message.get_ProgressMax())) + " trials");
  }

 private:
  ProgressLine& line_;
  int done_ = 0;
};

}  // namespace

int simulateModel(const std::vector<std::string>& arguments, std::ostream& out,
                  std::ostream& err) {
  SimulateOptions options;
  std::string wrongArguments;
  if (!readSimulateOptions(arguments, options, wrongArguments)) {
    err << "kelvo: " << wrongArguments << '\n';
    return 2;
  }
  CDAGProblem problem;
  ProgressLine line(options.quiet);
  SimulationWatch watch(line);
  // The problem is given a bare pointer, so the watch has to outlive the run. Using one object for
  // both callbacks lets them share the count of finished simulations.
  problem.get_Evaluators()[Corvane::DAG::Evaluation_Kind_Iteration].set_Evaluator(&watch);
  const Corvane::CSolverMsgCallback progress(problem, Corvane::DAG::Message_Type_Progress, &watch);
  try {
    // A model that cannot be read is thrown as a CSolverException, so the handler below reports it
    // in the same form as a failure inside the solver.
    std::string text;
    switch (readModelTextFile(options.path, text)) {
      case ModelFileStatus::ok: break;
      case ModelFileStatus::tooLarge:
        throw CSolverException(kErrorMissingModel, plainErrorMessage(kErrorMissingModel) +
                                                       L" [The model file is larger than " +
                                                       modelFileLimitText() + L"]");
      case ModelFileStatus::cannotOpen:
        throw CSolverException(kErrorMissingModel, plainErrorMessage(kErrorMissingModel) +
                                                       L" [The model file cannot be opened]");
    }
    problem.Load(widenModelText(text), Corvane::DAG::Load_Format_Simulation, L"");
    if (options.hasTrials) problem.set_Trials(options.trials);
    if (options.hasSeed) problem.set_Seed(options.seed);
    problem.Simulate(-1);
  } catch (const CSolverException& e) {
    line.clear();
    // A signal ends the simulation within its trials.
    if (interruptSignal() != 0) return interruptedExitStatus();
    printDocument(failureDocument(options.path, e.get_ErrorCode(), toUtf8(e.get_Description())),
                  out);
    return 1;
  } catch (...) {
    line.clear();
    printCurrentException(options.path, out);
    return 1;
  }
  line.clear();
  // Simulate() may also return normally after a signal; the statistics could then cover only part
  // of the run, so none are printed.
  if (interruptSignal() != 0) return interruptedExitStatus();
  printOutputs(out, problem);
  printFormulas(out, problem);
  return 0;
}

}  // namespace kelvo::host
