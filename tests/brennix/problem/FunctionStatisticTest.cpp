/*
 * Simulates small models and checks the statistics that CFunctionStatistic works out from a text
 * such as "percentile(0.85)". Parse reads the text, Calculate applies it to one element of a
 * simulated problem, and get_Result then gives the values. A text can end in four ways, and the
 * tests keep them apart: a number, NaN, no result at all (null), or an exception. The fixture runs
 * a simulation of 20 trials before each of its tests, while the last test builds its own problem
 * with two simulations to check which of them a statistic is taken from.
 */
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CFunctionStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

// Trial j of x and y is value j of their lists, out is x and t draws from
// a triangular distribution: the samples of
// reference/function-statistic-reference.py.
constexpr const wchar_t* kModel = LR"M({
  "uncertainVariables": {
    "x": {"formula": "=QorSip({3,-1,4,1,-5,9,2,6,5,3,-5,8,9,7,9,3,2,-3,8,4})"},
    "y": {"formula": "=QorSip({2,7,1,8,2,8,1,8,2,8,4,5,9,0,4,5,2,3,5,3})"},
    "t": {"formula": "=QorTriangular(1, 3, 8)"}},
  "uncertainFunctions": {"out": {"formula": "=x"}},
  "engineSettings": {"trials": 20, "seed": 3}})M";

// One row of a table: the statistic as the user would write it, and the value it must give.
struct Expected {
  const wchar_t* text;
  double value;
};

class FunctionStatisticTest : public ::testing::Test {
 protected:
  // Statistics are taken from finished trials, so the model is loaded and simulated before the
  // test body starts.
  void SetUp() override {
    problem.Load(kModel, Load_Format_Simulation, L"");
    problem.Simulate(-1);
  }
  // Looks among the uncertain functions first and then the variables, so a function would win over
  // a variable of the same name. An unknown name throws, which ends the test instead of letting it
  // go on with a wrong element.
  CDAGElement element(const wchar_t* name) const {
    for (std::int32_t i = 0; i < problem.get_NumFunctions(Element_Type_Uncertain); ++i)
      if (problem.get_Function(Element_Type_Uncertain, i).get_Name() == name)
        return problem.get_Function(Element_Type_Uncertain, i);
    for (std::int32_t i = 0; i < problem.get_NumVariables(Element_Type_Uncertain); ++i)
      if (problem.get_Variable(Element_Type_Uncertain, i).get_Name() == name)
        return problem.get_Variable(Element_Type_Uncertain, i);
    throw CSolverException(kSolverErrorBadArgument, std::wstring(L"no element ") + name);
  }
  // The statistic's one value (one cell), NaN for an answer that is none.
  static double valueOf(const wchar_t* text, const CDAGElement& of) {
    CFunctionStatistic statistic;
    statistic.Parse(text);
    statistic.Calculate(of);
    const std::vector<double>* result = statistic.get_Result();
    // ADD_FAILURE records the failure but does not leave the function, so the next line must still
    // cope with a null result.
    if (!result) ADD_FAILURE() << "no result";
    return result && result->size() == 1 ? result->at(0) : -1e300;
  }
  static void expectValues(std::span<const Expected> rows, const CDAGElement& of) {
    for (const Expected& row : rows) {
      // Names the row in a failure message. The texts are plain ASCII, so narrowing them character
      // by character loses nothing.
      SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)));
      // The tolerance is relative above 1 and absolute below it: about 9.7e-8 for the 97032.489 of
      // sigmadefectppm, but 1e-12 for the 0.35 of target(2).
      EXPECT_NEAR(valueOf(row.text, of), row.value, 1e-12 * std::max(1.0, std::fabs(row.value)));
    }
  }
  CDAGProblem problem;
};

// The trial statistics, confidence intervals, six-sigma measures and
// correlations of out, as NumPy and SciPy compute them on the same trials.
TEST_F(FunctionStatisticTest, StatisticsOfTheTrialsAreTheirPeersOnTheSameTrials) {
  // The sixth value in the list of x is 9. This makes sure the trials follow the list before
  // numbers that depend on it are compared.
  ASSERT_EQ(element(L"out").get_AllTrials()[5], 9.0);
  // Some rows can be checked by hand. The trials sum to 69, so the mean is 69/20 = 3.45. Seven of
  // the 20 are at most 2, so target(2) is 0.35 and targetd(2) the rest, 0.65. percentile(0.85)
  // sits at position 0.85 * 19 = 16.15 of the sorted trials, between 8 and 9, giving 8.15. Both 3
  // and 9 occur three times, and mode answers 3. absDev equals the mean by coincidence: the ten
  // trials below 3.45 sum to 0, so each side deviates by 34.5 in total.
  const Expected rows[] = {
      {L"mean", 3.4500000000000002},
      {L"stdev", 4.4185613281390941},
      {L"variance", 19.523684210526316},
      {L"skewness", -0.4738827295701995},
      {L"kurtosis", 2.1348720213894365},
      {L"median", 3.5},
      {L"min", -5},
      {L"max", 9},
      {L"range", 14},
      {L"mode", 3},
      {L"absDev", 3.4500000000000002},
      {L"stderr", 0.96300311525975857},
      {L"coeffVar", 1.2807424139533605},
      {L"expGain", 4.1500000000000004},
      {L"expLoss", -0.70000000000000007},
      {L"expGainRatio", 0.85567010309278346},
      {L"expLossRatio", 0.14432989690721648},
      {L"expValMargin", 0.71134020618556693},
      {L"percentile(0.85)", 8.1499999999999986},
      {L"PtoX(0.9)", 9},
      {L"percentiled(0.85)", -1.2999999999999998},
      {L"qtox(0.9)", -3.1999999999999997},
      {L"target(2)", 0.34999999999999998},
      {L"xtop(2)", 0.34999999999999998},
      {L"targetd(2)", 0.65000000000000002},
      {L"xtoq(2)", 0.65000000000000002},
      {L"meanci(0.95)", 1.9364843005169565},
      {L"meancib(0.95)", 1.5135156994830437},
      {L"meancib(0.95, 0)", 5.3864843005169565},
      {L"stddevci(0.95)", 2.020008599101637},
      {L"citrials(0.95, 0.5)", 299},
      {L"bvar(0.95)", 5},
      {L"cvar(0.95)", -5},
      {L"semivar()", 10.751249999999999},
      {L"semivar(1, 4)", 2},
      {L"semidev(3, 2)", 3.4746467215001204},
      {L"semivar2()", 10.751249999999999},
      {L"semivar2(0)", 7.7962499999999988},
      {L"semidev2()", 3.2789098798228657},
      {L"percentileci(0.5, 0.9)", 2},
      {L"targetci(2, 0.9)", 0.25},
      {L"sigmacp(-5, 10)", 0.56579502112577706},
      {L"sigmacpk(-5, 10)", 0.49412765178317858},
      {L"sigmacpm(-5, 10, 1)", 0.49481978832776763},
      {L"sigmadefectppm(-5, 10)", 97032.489415236894},
      {L"sigmayield(-5, 10, 0.5)", 0.82912016898061458},
      {L"sigmasigmalevel(-5, 10, 0.5)", 0.9506941434792866},
      {L"sigmazmin(-5, 10)", 1.4823829553495358},
      {L"sigmak(-5, 10)", 0.12666666666666671},
      {L"sigmalowerbound(3)", -9.8056839844172821},
      {L"sigmaupperbound(6)", 29.961367968834562},
      {L"count()", 20},
      {L"correlation(y)", 0.2363334037256265},
      {L"correlation(y, out)", 0.23633340372562653},
      {L"kendalltau(y)", 0.17618187102987232},
      {L"spearmanrho(Y)", 0.25486872938001232},
  };
  // The mixed case in "PtoX" and in "spearmanrho(Y)" is deliberate input: statistics and element
  // names are matched whatever their case.
  expectValues(rows, element(L"out"));
}

// The theoretical statistics of a variable come from its distribution
// (scipy.stats.triang), not from its trials.
TEST_F(FunctionStatisticTest, TheoreticalStatisticsAreThoseOfTheDistribution) {
  // For the triangle 1, 3, 8 the mean is 12/3 = 4. Above the mode, the chance of at most v is 1 -
  // (8 - v)^2 / 35, so theotarget(4) is 1 - 16/35 = 0.542857 and theotargetd(4) is 16/35. The "d"
  // and "q" forms count from the top: theopercentiled(0.9) is the 0.1 quantile, 1 + sqrt(1.4) =
  // 2.1832.
  const Expected rows[] = {
      {L"theoMean", 4},
      {L"theoStdDev", 1.4719601443879746},
      {L"theoVar", 2.166666666666667},
      {L"theoSkewness", 0.37626436826958876},
      {L"theoKurtosis", 2.3999999999999999},
      {L"theoMedian", 3.8166998673296226},
      {L"theoMode", 3},
      {L"theoMin", 1},
      {L"theoMax", 8},
      {L"theoRange", 7},
      {L"theopercentile(0.9)", 6.1291713066130296},
      {L"theoptox(0.9)", 6.1291713066130296},
      {L"theopercentiled(0.9)", 2.1832159566199234},
      {L"theoqtox(0.9)", 2.1832159566199234},
      {L"theotarget(4)", 0.54285714285714282},
      {L"theoxtop(4)", 0.54285714285714282},
      {L"theotargetd(4)", 0.45714285714285718},
      {L"theoxtoq(4)", 0.45714285714285718},
      {L"theoxtoy(4)", 0.22857142857142856},
  };
  expectValues(rows, element(L"t"));
}

// Where the interpreter's function answers with an error value the
// statistic's value is NaN (a function has no distribution; the convergence
// test is never answered); a name that is no statistic (another result, or
// one asked of a simulation that is none) has no result at all.
TEST_F(FunctionStatisticTest, AnswersThatAreNoneAndTextsThatAreNoStatistic) {
  for (const wchar_t* text : {L"theoMean", L"theopercentile(0.5)", L"converged(0.01)"}) {
    SCOPED_TRACE(std::string(text, text + std::wcslen(text)));
    // NaN has to be tested with isnan, as it compares unequal to everything, itself included.
    EXPECT_TRUE(std::isnan(valueOf(text, element(L"out"))));
  }
  CFunctionStatistic statistic;
  // "count" without parentheses gives no result, although "count()" is 20 in the table above.
  // "mean[0]" fails because simulations are numbered from 1 in the text.
  for (const wchar_t* text : {L"finalValue", L"Trials", L"count", L"modus", L"mean[0]",
                              L"mean[x]", L""}) {
    statistic.Parse(text);
    statistic.Calculate(element(L"out"));
    EXPECT_EQ(statistic.get_Result(), nullptr) << std::string(text, text + std::wcslen(text));
  }
}

// A call that names no statistic, or that its function would not take, is
// refused naming the text and what is wrong, never answered with another
// statistic or none.
TEST_F(FunctionStatisticTest, CallsTheFunctionsWouldNotTakeAreRefused) {
  // A probability may be 0 or 1, but a confidence level must lie strictly between them, hence the
  // two wordings. Both are fractions, so 90 and 95 are refused and not read as percentages. A bad
  // "[0]" after a call throws, while "mean[0]" without a call only has no result.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"xpercentile(0.5)", L"The statistic 'xpercentile(0.5)' names no statistic."},
      {L"percentile()", L"The statistic 'percentile()' takes 1 argument after the output, not 0."},
      {L"sigmacpk(1, 2, 3)",
       L"The statistic 'sigmacpk(1, 2, 3)' takes 2 arguments after the output, not 3."},
      {L"semidev(1, 2, 3)",
       L"The statistic 'semidev(1, 2, 3)' takes 0 to 2 arguments after the output, not 3."},
      {L"percentile(ninety)", L"The statistic 'percentile(ninety)' takes numbers, not 'ninety'."},
      {L"percentile(90)",
       L"The statistic 'percentile(90)' takes a probability from 0 to 1, not 90."},
      {L"bvar(-0.1)", L"The statistic 'bvar(-0.1)' takes a probability from 0 to 1, not -0.1."},
      {L"meanci(1)",
       L"The statistic 'meanci(1)' takes a level between 0 and 1 (neither included), not 1."},
      {L"targetci(2, 95)",
       L"The statistic 'targetci(2, 95)' takes a level between 0 and 1 (neither included), not "
       L"95."},
      {L"percentile(0.5",
       L"The statistic 'percentile(0.5' does not end its call with ')'."},
      {L"percentile(0.5)[0]",
       L"The statistic 'percentile(0.5)[0]' restricts it to simulation s with [s] at its end, s "
       L"from 1."},
      {L"frequency(0, 5)",
       L"The statistic 'frequency(0, 5)' counts the trials in bins, a table of counts and not one "
       L"value: ask for the \"trials\" to count them."},
  };
  for (const auto& [text, message] : cases) {
    CFunctionStatistic statistic;
    try {
      // These errors come from Parse itself, before any element is involved.
      statistic.Parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const CSolverException& e) {
      // The whole message is compared, so a change of wording has to be made in the table too.
      EXPECT_EQ(e.get_Description(), message);
    }
  }
  // The elements a correlation names are known once the run is.
  CFunctionStatistic statistic;
  // Parse accepts the unknown name; it is Calculate that looks it up and throws.
  statistic.Parse(L"correlation(nobody)");
  try {
    statistic.Calculate(element(L"out"));
    ADD_FAILURE() << "calculated";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_Description(),
              L"The statistic 'correlation(nobody)' names 'nobody', no uncertain variable or "
              L"function.");
  }
}

// Over several simulations (whose trials differ by the simulation's number)
// a statistic is of the simulation the problem's index names, or of the one
// its text restricts it to.
TEST(FunctionStatistic, AStatisticIsOfTheCurrentOrTheNamedSimulation) {
  CDAGProblem problem;
  problem.Load(LR"M({"uncertainVariables": {"u": {"formula": "=QorUniform(0,10)"}},
                     "uncertainFunctions": {"out": {"formula": "=u*QorCurrentSim()"}},
                     "engineSettings": {"trials": 200, "simulations": 2, "seed": 3}})M",
               Load_Format_Simulation, L"");
  // One call gives trials to both simulations, read below with the indexes 0 and 1.
  problem.Simulate(-1);
  const CDAGElement out = problem.get_Function(Element_Type_Uncertain, 0);
  const auto mean = [](std::span<const double> v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  const std::span<const double> first = out.get_SimulationTrials(0);
  const std::span<const double> second = out.get_SimulationTrials(1);
  ASSERT_EQ(first.size(), 200u);
  // If the two means were equal, the cases below could not tell which simulation was used.
  ASSERT_NE(mean(first), mean(second));
  // Sorted in a copy, because the span is a read-only view of the trials in their own order.
  std::vector<double> sorted(first.begin(), first.end());
  std::sort(sorted.begin(), sorted.end());
  struct Case {
    const wchar_t* text;
    std::int32_t index;  // the problem's
    double expected;
    // What the text restricts the statistic to, counted from 0, with -1 for no restriction:
    // "mean[2]" gives 1.
    std::int32_t simulation;
  };
  // In the last two rows the text names the other simulation than the problem's index does, so
  // they pass only if the text wins. The median of 200 trials lies halfway between the 100th and
  // 101st sorted values, which are sorted[99] and sorted[100].
  const Case cases[] = {
      {L"mean", 0, mean(first), -1},
      {L"mean", 1, mean(second), -1},
      {L"MAX", 1, *std::max_element(second.begin(), second.end()), -1},
      {L"count()", 0, 200, -1},
      {L"mean[2]", 0, mean(second), 1},
      {L"percentile(0.5)[1]", 1, (sorted[99] + sorted[100]) / 2, 0},
  };
  // One object serves all cases, so each Parse must replace both the statistic and the restriction
  // of the case before.
  CFunctionStatistic statistic;
  for (const Case& c : cases) {
    // Set before Calculate, which takes the current simulation for a text without [s]. The element
    // "out" was fetched earlier and still has to follow the index.
    problem.set_SimulationIndex(c.index);
    statistic.Parse(c.text);
    EXPECT_EQ(statistic.get_SimOptIndex(), c.simulation);
    statistic.Calculate(out);
    ASSERT_NE(statistic.get_Result(), nullptr);
    EXPECT_NEAR(statistic.get_Result()->at(0), c.expected, 1e-9)
        << std::string(c.text, c.text + std::wcslen(c.text));
  }
}

}  // namespace
}  // namespace Corvane::DAG
