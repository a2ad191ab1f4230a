/*
 * Builds the command line's usage and help texts from one constant table, so that the short
 * synopsis, the full help and the help of a single command share their wording. The full help
 * begins with the synopsis text and then walks the table again for the details. These two texts
 * are built on first request and kept for the rest of the process, while the help of a single
 * command is put together anew on each call. The order of the table's rows is the order in which
 * the commands are printed.
 */
#include "examples/host/CommandHelp.h"

#include <array>
#include <utility>

namespace kelvo::host {
namespace {

// The views point into string literals, which live as long as the program, so nothing here owns
// memory. A synopsis carries no line end and the builders add one; the details bring their own
// after each line.
struct CommandHelp {
  std::string_view name;
  std::string_view synopsis;
  std::string_view details;
};

// The size has to follow the number of rows. Too small a size does not compile, but too large a
// one leaves entries with empty texts, which would print blank synopsis lines and make
// commandHelpText match an empty command word.
constexpr std::array<CommandHelp, 6> kCommands = {{
    {"eval", "kelvo eval [--mode=N [MODE OPTIONS]] FORMULA... | -",
     "  Evaluates each formula (with -: each line of standard input) and prints one\n"
     "  line per formula: its value, or \"error N: message\". Exit status 1 when any\n"
     "  formula printed an error.\n"
     "  --mode=N          evaluates in the analysis mode N (5, 7, 8, 9, 10, 11, 12, 13,\n"
     "                    14, 15, 16, 17, 19, 21, 23): trial vectors, derivatives,\n"
     "                    intervals, dependency sets or expression nodes\n"
     "  --var NAME=V      (with --mode) NAME stands for the next decision variable,\n"
     "                    with the value V\n"
     "  --var NAME=[L,H]  the same over the range [L, H] (the value (L + H) / 2)\n"
     "  --sparse          (with --mode) derivatives as sparse lists\n"
     "  --curvature       (with --mode) second derivatives as well\n"
     "  --trials=T        (with --mode=5) a grid of T points over each range\n"
     "  --blocks=B1,B2,L  (with --mode=9 or 13) the groups of L variables from B1 and B2\n"
     "  --node-limit=L    (with the node modes) record at most L nodes (default 100000)\n"},
    {"run", "kelvo run MODEL_FILE",
     "  Runs a data-science model's formulas and prints what the interpreter hands\n"
     "  to its host, one line per value or number property; a failed run ends with\n"
     "  \"error N: message\" and exit status 1.\n"},
    {"solve",
     "kelvo solve MODEL_FILE [--data DIR] [--out FILE] [--quiet] [WORKFLOW OPTIONS]",
     "  Solves a model file of any form (a workflow; a data-science, optimization,\n"
     "  simulation or calculation model; a workbook; an .lp or .mps program) and\n"
     "  prints its result document on standard output. Every failure, also of\n"
     "  reading the model or its data, prints a status document there instead;\n"
     "  exit status 0 when the document reports success, else 1.\n"
     "  --data DIR          the folder of the model's data files (default: the\n"
     "                      model's folder)\n"
     "  --out FILE          also writes the result document to FILE\n"
     "  --quiet             no progress line on a terminal\n"
     "  Workflow options (workflows, optimization, simulation and calculation\n"
     "  models, workbooks and programs; not data-science models):\n"
     "  --stage S           solves the stage S and the stages it depends on\n"
     "  --keep              keeps the results of every stage in the document\n"
     "  --param N=V         sets the input parameter N to V (repeatable)\n"
     "  --reusable REF=VAL  hands a reusable model to the stages that name REF\n"
     "                      (repeatable)\n"
     "  --skip S1,S2        skips the listed stages\n"
     "  --reuse FILE        takes the results of skipped stages from an earlier\n"
     "                      result document\n"
     "  --reuse-db DB       the same from an earlier result database\n"
     "  --db DB             stores the results in the database file DB\n"},
    {"simulate", "kelvo simulate MODEL_FILE [--trials N] [--seed S] [--quiet]",
     "  Runs a simulation model and prints each output's statistics (count, mean,\n"
     "  stdDev, min, max, p1 ... p99), one per line. A failure prints a status\n"
     "  document instead, exit status 1.\n"
     "  --trials N  the number of trials (default: the model's)\n"
     "  --seed S    the random seed (default: the model's)\n"
     "  --quiet     no progress line on a terminal\n"},
    {"diagnose", "kelvo diagnose MODEL_FILE [--stage S] [--verbose] [SOLVE OPTIONS]",
     "  Diagnoses the model (the stage S of a workflow) and prints the diagnosis\n"
     "  document; exit status 0 when it reports success.\n"
     "  --stage S   the stage to diagnose (needed in a workflow of several stages)\n"
     "  --verbose   long labels in the diagnosis\n"
     "  and the options of solve.\n"},
    {"result", "kelvo result PATH NAME",
     "  Prints the result NAME stored in the result database or result document at\n"
     "  PATH as JSON; exit status 1 when PATH holds no such result.\n"},
}};

std::string buildSynopsis() {
  std::string text = "usage:";
  // The first command follows "usage:" after one space. The others are indented by seven spaces,
  // the width of "usage: ", so that all the commands start in the same column.
  for (std::size_t i = 0; i < kCommands.size(); ++i)
    text += std::string(i == 0 ? " " : "       ") + std::string(kCommands[i].synopsis) + '\n';
  text += "       kelvo --help | kelvo COMMAND --help\n";
  return text;
}

std::string buildHelp() {
  // Taking the synopsis through synopsisText reuses the stored text and builds it first if nobody
  // has asked for it yet. The two stored texts depend on each other in this direction only, so
  // their initialization cannot run in a circle.
  std::string text = synopsisText() +
                     "\nsolve, diagnose and simulate show their progress on the standard error when\n"
                     "it is a terminal, and stop cleanly at SIGINT or SIGTERM (exit status 130 or\n"
                     "143); a run that cannot stop within 3 seconds is ended by the signal. A wrong\n"
                     "command line is exit status 2.\n";
  // The text so far ends with a line end, so the leading '\n' leaves a blank line before each
  // command's section.
  for (const CommandHelp& command : kCommands)
    text += '\n' + std::string(command.synopsis) + '\n' + std::string(command.details);
  return text;
}

}  // namespace

const std::string& synopsisText() {
  // A function-local static is initialized once, on the first call, even when several threads
  // arrive together. The returned reference therefore stays valid for callers that keep it while
  // the program runs.
  static const std::string text = buildSynopsis();
  return text;
}

const std::string& helpText() {
  static const std::string text = buildHelp();
  return text;
}

std::string commandHelpText(std::string_view command) {
  // Names are compared whole and with their case: "solve" finds its row, "Solve" and "sol" do not.
  for (const CommandHelp& entry : kCommands)
    if (entry.name == command)
      return "usage: " + std::string(entry.synopsis) + '\n' + std::string(entry.details);
  // The empty string is the sign for an unknown command. It cannot be confused with a real answer,
  // since that begins with "usage: ".
  return {};
}

// The argument must match as a whole, so "--help=eval" is no help request.
bool isHelpRequest(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace kelvo::host
