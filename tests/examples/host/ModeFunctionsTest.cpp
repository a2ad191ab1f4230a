// Worksheet and uncertainty functions in the analysis modes, as
// `kelvo eval --mode=N` evaluates them (the uncertainty functions' names
// on): the line the host prints for each formula.
#include "examples/host/HostOutput.h"
#include "examples/host/ModeOptions.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::host {
namespace {

// The options before the formula on the command line.
const std::vector<std::string> kTrials = {"--mode=5", "--trials=3", "--var", "x=[-1,1]"};
const std::vector<std::string> kLinearity = {"--mode=19", "--var", "x=1", "--var", "y=2"};
const std::vector<std::string> kDependencies = {"--mode=21", "--var", "x=1", "--var", "y=2"};

// The host's line for the formula under the options. A result that the
// evaluator lifted into a 1 x 1 array reads as its element.
std::string hostLine(const std::vector<std::string>& options, const std::string& formula) {
  std::vector<std::string> arguments = options;
  arguments.push_back(formula);
  ModeOptions mode;
  std::string problem;
  if (!readModeOptions(arguments, mode, problem)) return "bad options: " + problem;
  const AnalysisModeEvaluation evaluation(fromUtf8(formula), mode.settings);
  std::string line = toUtf8(outcomeLine(evaluation.evaluation()));
  if (line.size() >= 2 && line.front() == '{' && line.back() == '}' &&
      line.find_first_of(";,", 0) == std::string::npos)
    line = line.substr(1, line.size() - 2);
  return line;
}

std::string errorLine(ErrorCode code) {
  return "error " + std::to_string(code) + ": " + toUtf8(plainErrorMessage(code));
}

TEST(ModeFunctionsTest, EachFormulaPrintsItsLineInItsMode) {
  const struct {
    const std::vector<std::string>& options;
    std::string formula;
    std::string expected;
  } cases[] = {
      // Trial vectors: the error inside a trial replaced trial by trial.
      {kTrials, "=IFERROR(1/x,0)", "-1, 0, 1"},
      {kTrials, "=IFNA(1/x,0)", "-1, 0, 1"},
      {kTrials, "=IFERROR(1/x,x+5)", "-1, 5, 1"},
      {kTrials, "=IFERROR(1/x,\"none\")", errorLine(kErrorVectorEvaluation)},
      {kTrials, "=CHOOSE(x+2,10,20,30)", "10, 20, 30"},
      // Linearity nodes: each function reaches the structure operation of
      // its list under its own name.
      {kLinearity, "=SUMIF(x,\">0\")", "5, 0 | 12 SUMIF"},
      {kLinearity, "=SUMIFS(x,y,\">0\")", "5, 0 | 12 SUMIFS"},
      {kLinearity, "=MAXIFS(x,y,\">0\")", "5, 0 | 12 MAXIFS"},
      {kLinearity, "=MINIFS(x,y,\">0\")", "5, 0 | 12 MINIFS"},
      {kLinearity, "=BESSELJ(x,1)", "5, 0 | 12 BESSELJ"},
      {kLinearity, "=CHOOSE(x,1,2)", "5, 0 | 12 CHOOSE"},
      {kLinearity, "=RANDBETWEEN(x,5)", "5, 0 | 12 RANDBETWEEN"},
      {kLinearity, "=LARGE(x,1)", "5, 0 | 12 LARGE"},
      {kLinearity, "=PERCENTILE(x,0.5)", "5, 0 | 12 PERCENTILE"},
      {kLinearity, "=QorVariance(x)", "3, 0 | 13 QorVariance"},
      {kLinearity, "=QorStddev(x)", "3, 0 | 13 QorStddev"},
      {kLinearity, "=QorMedian(x)", "5, 0 | 12 QorMedian"},
      {kLinearity, "=QorSigmaCP(x,0,1)", "3, 0 | 13 QorSigmaCP"},
      // Dependency sets: the variables a result depends on, whichever
      // argument carries them.
      {kDependencies, "=DATE(2024,1,x)", "1 | 2"},
      {kDependencies, "=DATE(2024,x,1)", "1 | 2"},
      {kDependencies, "=TIME(1,2,x)", "1 | 2"},
      {kDependencies, "=DATEDIF(1,100,x)", "1 | 2"},
      {kDependencies, "=QorVariance(x)", "1 | 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostLine(c.options, c.formula), c.expected) << c.formula;
}

}  // namespace
}  // namespace kelvo::host
