// kelvo: the example host of the interpreter.
//
//   kelvo eval FORMULA...   compiles and evaluates each formula
//   kelvo eval -            the same for each line of standard input
//   kelvo eval --mode=N [--var NAME=V | --var NAME=[L,H]]... [--sparse]
//              [--curvature] [--trials=T] [--blocks=B1,B2,L] [--node-limit=L]
//              FORMULA...   (or - for standard input)
//                           the same in the trial-vector, derivative,
//                           interval, dependency-set or expression-node mode
//                           N (5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
//                           19, 21, 23), the NAMEs standing for decision
//                           variables 1, 2, ... with the value V (the
//                           interval [V, V]) or the range [L, H] (the value
//                           (L + H) / 2; in mode 5 a grid of T points from L
//                           to H); in modes 9 and 13 the groups of L
//                           variables from B1 and from B2 (default: all
//                           variables, both from 1); the node modes record
//                           at most L nodes (default 100000). Mode 8 and 12
//                           print "value | d1, ..., dn" (the derivatives by
//                           a reverse sweep), 16 "[lo, hi] | code C", 19
//                           "F, S" (the result's dependence classes) and
//                           " | T NAME" per structure diagnostic type, 23
//                           "value | code C | constant K".
//   kelvo run MODEL_FILE    runs a data-science model file
//   kelvo solve MODEL_FILE [--data DIR] [--stage S] [--keep] [--quiet] [--param N=V]...
//              [--reusable REF=VALUE]... [--skip S1,S2] [--reuse FILE]
//              [--reuse-db DB] [--db DB] [--out FILE]
//                           solves a model file of any form (a workflow;
//                           a data-science, optimization, simulation or
//                           calculation model; a workbook; an .lp or .mps
//                           program; data files from DIR, default the
//                           model's folder) and prints its result
//                           document; the other options set up a run of
//                           the workflow modeler (see SolveOptions,
//                           WorkflowSolve)
//   kelvo diagnose MODEL_FILE [--stage S] [--verbose] [solve options]
//                           diagnoses the model (the stage S) and prints
//                           the diagnosis document (long labels with
//                           --verbose); exit status 0 when it reports
//                           success
//   kelvo result PATH NAME  prints the result NAME stored in the result
//                           database or document at PATH (exit status 1
//                           when it holds none)
//   kelvo simulate MODEL_FILE [--trials N] [--seed S] [--quiet]
//                           simulates a simulation model file (see
//                           SimulationHost)
//
//   kelvo --help, kelvo COMMAND --help (or -h)
//                           print what each command and option does on
//                           the standard output (CommandHelp)
//
// solve, diagnose and simulate show their progress on the standard error
// when it is a terminal (not with --quiet), and stop cleanly at SIGINT or
// SIGTERM (exit status 130 or 143; see Interrupts). Every failure of theirs
// prints one status document on the standard output (FailureDocument); the
// standard error carries progress and notes only. A wrong command line
// names what is wrong on the standard error, exit status 2.
//
// Every formula runs in a fresh interpreter context and prints one line:
// its result, or "error N: message" when the interpreter recorded an error
// while compiling or running it. The exit status is 1 when any formula
// printed an error line, 2 for a wrong command line.
//
// A model run prints what the interpreter hands to its host, one line per
// value or number property (see ModelRunHost), and ends with the reported
// error, "error N: message [detail] at LOCATION", exit status 1, when the
// run failed.
#include "examples/host/BlasThreads.h"
#include "examples/host/LargeBlockThreshold.h"
#include "examples/host/CommandHelp.h"
#include "examples/host/HostOutput.h"
#include "examples/host/Interrupts.h"
#include "examples/host/ModeOptions.h"
#include "examples/host/ModelRunHost.h"
#include "examples/host/ModelSolve.h"
#include "examples/host/SimulationHost.h"
#include "examples/host/WorkflowSolve.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/formula/FormulaSource.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A wrong command line: what is wrong, then the synopsis, on the standard
// error; exit status 2.
int usage(const std::string& problem = {}) {
  if (!problem.empty()) std::cerr << "kelvo: " << problem << '\n';
  std::cerr << kelvo::host::synopsisText();
  return 2;
}

// Prints the line of an evaluated formula and tells whether it failed.
bool report(const kelvo::FormulaEvaluation& evaluation) {
  std::cout << kelvo::toUtf8(kelvo::host::outcomeLine(evaluation)) << '\n';
  return kelvo::host::failed(evaluation);
}

// The formula's text, widened only as far as a formula may reach: a longer
// line is refused as too long all the same, without its whole text being
// widened first.
std::wstring formulaText(const std::string& utf8) {
  std::size_t codePoints = 0;
  std::size_t end = 0;
  for (; end < utf8.size(); ++end) {
    const bool starts = (static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80;
    if (starts && ++codePoints > kelvo::FormulaSource::kMaxTextLength + 1) break;
  }
  return kelvo::fromUtf8(std::string_view(utf8).substr(0, end));
}

// Evaluates one formula, in the analysis mode when one is given; without
// one, in the context that the formulas hand on to each other.
bool evaluate(const std::string& formula, const kelvo::host::ModeOptions* mode,
              kelvo::FormulaEvaluation::SharedContext& shared) {
  if (mode) {
    const kelvo::AnalysisModeEvaluation evaluation(formulaText(formula), mode->settings);
    return report(evaluation.evaluation());
  }
  // The uncertainty functions' names are known to `kelvo eval`.
  return report(kelvo::FormulaEvaluation(formulaText(formula),
                                         kelvo::BuiltinNameTable::kUncertaintyNameGroups, shared));
}

// True when the command's arguments ask for its help: its first argument
// for eval (whose other arguments are formulas), any argument otherwise.
bool asksForHelp(std::string_view command, const std::vector<std::string>& arguments) {
  if (command == "eval") return !arguments.empty() && kelvo::host::isHelpRequest(arguments[0]);
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& a) { return kelvo::host::isHelpRequest(a); });
}

int runCommand(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (kelvo::host::isHelpRequest(command) || command == "help") {
    std::cout << kelvo::host::helpText();
    return 0;
  }
  const std::string commandHelp = kelvo::host::commandHelpText(command);
  if (commandHelp.empty()) return usage("unknown command '" + command + "'");
  std::vector<std::string> arguments(argv + 2, argv + argc);
  if (asksForHelp(command, arguments)) {
    std::cout << commandHelp;
    return 0;
  }
  if (command == "run") {
    if (arguments.size() != 1) return usage("run takes one model file");
    return kelvo::host::runModel(arguments[0].c_str(), nullptr, std::cout) ? 0 : 1;
  }
  if (command == "result") {
    if (arguments.size() != 2) return usage("result takes a result file and a result name");
    return kelvo::host::printStoredResult(arguments[0], arguments[1], std::cout, std::cerr);
  }
  if (command == "simulate" || command == "solve" || command == "diagnose")
    kelvo::host::watchInterrupts();
  if (command == "simulate") {
    const int status = kelvo::host::simulateModel(arguments, std::cout, std::cerr);
    std::cout.flush();
    if (kelvo::host::interruptSignal() != 0) std::cerr << "kelvo: stopped by a signal\n";
    return status == 2 ? usage() : status;
  }
  if (command == "solve") {
    kelvo::host::SolveOptions options;
    std::string problem;
    if (!kelvo::host::readSolveOptions(arguments, options, problem)) return usage(problem);
    const int status = kelvo::host::solveModel(options, std::cout, std::cerr);
    return status == 2 ? usage() : status;
  }
  if (command == "diagnose") {
    const auto verboseFlag = std::find(arguments.begin(), arguments.end(), "--verbose");
    const bool verbose = verboseFlag != arguments.end();
    if (verbose) arguments.erase(verboseFlag);
    kelvo::host::SolveOptions options;
    std::string problem;
    if (!kelvo::host::readSolveOptions(arguments, options, problem)) return usage(problem);
    return kelvo::host::diagnoseWorkflowFile(options, verbose, std::cout, std::cerr);
  }
  // eval
  if (arguments.empty()) return usage("eval needs a formula or -");
  // The streams need not keep in step with C's: lines are read and written
  // through their own buffers.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::vector<std::string> formulas = std::move(arguments);
  kelvo::host::ModeOptions modeOptions;
  // Options come before the formulas; an unknown one is a wrong command
  // line, never a formula.
  const bool modeGiven = kelvo::host::isEvalOption(formulas.front());
  if (modeGiven) {
    std::string problem;
    if (!kelvo::host::readModeOptions(formulas, modeOptions, problem)) return usage(problem);
    formulas = modeOptions.formulas;
  }
  const kelvo::host::ModeOptions* mode = modeGiven ? &modeOptions : nullptr;
  bool anyFailed = false;
  kelvo::FormulaEvaluation::SharedContext shared;
  if (formulas.size() == 1 && formulas.front() == "-") {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      anyFailed = evaluate(line, mode, shared) || anyFailed;
    }
  } else {
    for (const std::string& formula : formulas)
      anyFailed = evaluate(formula, mode, shared) || anyFailed;
  }
  std::cout.flush();
  return anyFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  limitBlasThreadsToOne();
  keepLargeBlockThreshold();
  try {
    return runCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    // What was printed before stays; the run itself is lost.
    std::cout.flush();
    std::cerr << "error: out of memory\n";
    return 1;
  }
}
