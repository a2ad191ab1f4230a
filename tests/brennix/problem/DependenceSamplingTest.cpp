#include "brennix/problem/SimulationRun.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "support/SampleChecks.h"
#include "support/SamplingDraws.h"
#include "support/TrialCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

constexpr double kPi = std::numbers::pi;

// A model of the given variables (name: formula) with one output per
// variable, simulated over the trials by the method (1 Monte Carlo, 2 Latin
// hypercube, 3 Sobol).
std::wstring dependenceModel(const std::vector<std::pair<std::wstring, std::wstring>>& variables,
                             int trials, int method = 1, const std::wstring& data = L"") {
  std::wstring vars, outs;
  for (const auto& [name, formula] : variables) {
    vars += (vars.empty() ? L"" : L", ") + name + L": {formula: \"=" + formula + L"\"}";
    outs += (outs.empty() ? L"" : L", ") + name + L"Out: {formula: \"=" + name + L"\"}";
  }
  return L"{data: {" + data + L"}, uncertainVariables: {" + vars + L"}, uncertainFunctions: {" +
         outs + L"}, engineSettings: {trials: " + std::to_wstring(trials) +
         L", seed: 98, samplingMethod: " + std::to_wstring(method) + L"}}";
}

// The trials of each variable, in the model's order.
std::vector<std::vector<double>> simulatedVariables(const std::wstring& text) {
  SimulationModel model(text);
  SimulationRun run(model, {});
  run.run();
  std::vector<std::vector<double>> trials;
  for (const ElementTrials& e : run.variables())
    trials.push_back(kelvo::test::trialCopy(e.trials()));
  return trials;
}

std::vector<double> ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return values[a] < values[b]; });
  std::vector<double> r(values.size());
  for (std::size_t k = 0; k < order.size(); ++k) r[order[k]] = static_cast<double>(k);
  return r;
}

double spearman(const std::vector<double>& a, const std::vector<double>& b) {
  return kelvo::test::pearsonCorrelation(ranks(a), ranks(b));
}

// Normal members of a normal copula keep its coefficient as Pearson's r;
// their rank correlation is (6/pi) asin(r/2); the marginals stay the
// families' (Kolmogorov-Smirnov at 0.1%). A dependent's coefficient is its
// correlation with the independent variable: over 10^5 trials the
// estimates' standard error is below 0.003.
TEST(DependenceSampling, DependencyGroupCorrelatesTheDependentWithItsIndependentVariable) {
  const std::int32_t trials = kelvo::test::samplingDraws(100000);
  const double tolerance = kelvo::test::widenedTolerance(0.02, 100000, trials);
  const auto t =
      simulatedVariables(dependenceModel({{L"x", L"QorNormal(10,2,QorCorrIndep(\\\"g\\\"))"},
                                          {L"y", L"QorNormal(0,1,QorCorrDepen(\\\"g\\\",0.5))"}},
                                         trials));
  EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[0], t[1]), 0.5, tolerance);
  EXPECT_NEAR(spearman(t[0], t[1]), 6 / kPi * std::asin(0.25), tolerance);
  const double critical = kelvo::test::kolmogorovSmirnovCritical(t[0].size());
  EXPECT_LT(kelvo::test::kolmogorovSmirnovDistance(
                t[0], [](double v) { return kelvo::normalCdf(v, 10, 2); }),
            critical);
  EXPECT_LT(kelvo::test::kolmogorovSmirnovDistance(
                t[1], [](double v) { return kelvo::normalCdf(v, 0, 1); }),
            critical);
}

// Two dependents of one group meet through the independent variable only
// (r = 0.5 x -0.4); a second group and a correlation matrix in the same
// model keep theirs, under every sampling method. Over 5 x 10^4 trials the
// standard error of r is below 0.0045.
TEST(DependenceSampling, SeveralGroupsAndMatricesInOneModel) {
  const std::int32_t trials = kelvo::test::samplingDraws(50000);
  const double tolerance = kelvo::test::widenedTolerance(0.02, 50000, trials);
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    const auto t = simulatedVariables(
        dependenceModel({{L"x", L"QorNormal(10,2,QorCorrIndep(\\\"g\\\"))"},
                         {L"y", L"QorNormal(0,1,QorCorrDepen(\\\"g\\\",0.5))"},
                         {L"z", L"QorNormal(0,1,QorCorrDepen(\\\"g\\\",-0.4))"},
                         {L"a", L"QorNormal(0,1,QorCorrIndep(\\\"h\\\"))"},
                         {L"b", L"QorNormal(0,1,QorCorrDepen(\\\"h\\\",0.8))"},
                         {L"c", L"QorNormal(0,1,QorCorrMatrix(corr,1))"},
                         {L"d", L"QorNormal(0,1,QorCorrMatrix(corr,2))"}},
                        trials, method, L"corr: {value: [[1, -0.7], [-0.7, 1]]}"));
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[0], t[1]), 0.5, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[0], t[2]), -0.4, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[1], t[2]), -0.2, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[3], t[4]), 0.8, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[5], t[6]), -0.7, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[0], t[3]), 0, tolerance);
    EXPECT_NEAR(kelvo::test::pearsonCorrelation(t[4], t[5]), 0, tolerance);
  }
}

// Two uniforms bound by each copula kind: Kendall's tau near the family's
// closed form (Clayton theta / (theta + 2), Gumbel 1 - 1 / theta, Frank and
// the elliptical ones as tests/kelvomod/numeric/copula/
// copula-tau-statsmodels.py gives them), the marginals still uniform.
// Clayton(2) and Gumbel(2) take 10^5 trials and 0.01, the others 2 x 10^4
// and 0.02 (the samplers themselves are checked at 10^5 in CopulaTest):
// either way above four standard errors of tau (sanitizer builds take fewer
// trials and widen the bounds alike, here and below).
TEST(DependenceSampling, CopulasGiveTheirFamilysKendallTau) {
  struct Case {
    const wchar_t* first;
    const wchar_t* second;
    int method;
    int trials;
    double tau;
  };
  const Case cases[] = {
      {L"QorCopula(\\\"clayton\\\",2)", L"QorCopula(\\\"clayton\\\",2)", 1, 100000, 0.5},
      {L"QorCopula(\\\"gumbel\\\",2)", L"QorCopula(\\\"gumbel\\\",2)", 2, 100000, 0.5},
      {L"QorCopula(\\\"clayton\\\",2)", L"QorCopula(\\\"clayton\\\",2)", 2, 20000, 0.5},
      {L"QorCopula(\\\"clayton\\\",2)", L"QorCopula(\\\"clayton\\\",2)", 3, 20000, 0.5},
      {L"QorCopula(\\\"clayton\\\",-0.5)", L"QorCopula(\\\"clayton\\\",-0.5)", 1, 20000,
       -0.5 / 1.5},
      {L"QorCopula(\\\"frank\\\",5)", L"QorCopula(\\\"frank\\\",5)", 1, 20000, 0.456700939086631},
      {L"QorCopula(\\\"frank\\\",-5)", L"QorCopula(\\\"Frank\\\",-5)", 1, 20000,
       -0.456700939086631},
      {L"QorCopulaGauss(0.6,1)", L"QorCopulaGauss(0.6,2)", 2, 20000, 0.409665529398267},
      {L"QorCopulaStudent(0.6,1,4)", L"QorCopulaStudent(0.6,2,4)", 1, 20000, 0.409665529398267},
      {L"QorCopula(\\\"frank\\\",50)", L"QorCopula(\\\"frank\\\",50)", 1, 20000, 0.922631894316222},
      {L"QorCopula(\\\"gumbel\\\",1000)", L"QorCopula(\\\"gumbel\\\",1000)", 1, 20000, 0.999},
      {L"QorCopula(\\\"clayton\\\",1E-300)", L"QorCopula(\\\"clayton\\\",1E-300)", 1, 20000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.first) + L" " + std::to_wstring(c.method));
    const std::int32_t trials = kelvo::test::samplingDraws(c.trials);
    const auto t = simulatedVariables(
        dependenceModel({{L"u", L"QorUniform(0,1," + std::wstring(c.first) + L")"},
                         {L"v", L"QorUniform(0,1," + std::wstring(c.second) + L")"}},
                        trials, c.method));
    EXPECT_NEAR(kelvo::test::kendallTau(t[0], t[1]), c.tau,
                kelvo::test::widenedTolerance(c.trials == 100000 ? 0.01 : 0.02, c.trials, trials));
    for (const auto& values : t) {
      EXPECT_LT(kelvo::test::kolmogorovSmirnovDistance(values, [](double u) { return u; }),
                kelvo::test::kolmogorovSmirnovCritical(values.size()));
      // Four standard errors of a uniform mean.
      EXPECT_NEAR(kelvo::test::sampleMean(values), 0.5, 4 * std::sqrt(1.0 / 12 / trials));
    }
  }
}

// A Gauss copula over a 3 x 3 matrix whose second slot no variable takes
// binds the other two by their own coefficient.
TEST(DependenceSampling, FreeCopulaSlotsDropOut) {
  const auto t = simulatedVariables(
      dependenceModel({{L"u", L"QorUniform(0,1,QorCopulaGauss(m,1))"},
                       {L"w", L"QorUniform(0,1,QorCopulaGauss(m,3))"}},
                      kelvo::test::samplingDraws(100000), 2,
                      L"m: {value: [[1, 0.3, -0.5], [0.3, 1, 0.2], [-0.5, 0.2, 1]]}"));
  EXPECT_NEAR(kelvo::test::kendallTau(t[0], t[1]), 2 / kPi * std::asin(-0.5),
              kelvo::test::widenedTolerance(0.01, 100000, kelvo::test::samplingDraws(100000)));
}

// Under Latin hypercube sampling every variable keeps one trial in each of
// the n strata with dependence as without it.
TEST(DependenceSampling, LatinHypercubeKeepsEveryStratum) {
  const int n = 2000;
  for (const bool dependent : {false, true}) {
    SCOPED_TRACE(dependent);
    const std::wstring clayton = dependent ? L",QorCopula(\\\"clayton\\\",3)" : L"";
    SimulationModel model(dependenceModel(
        {{L"a", L"QorUniform(0,1" + clayton + L")"},
         {L"b", L"QorUniform(0,1" + clayton + L")"},
         {L"c", L"QorUniform(0,1" + clayton + L")"},
         {L"x",
          L"QorNormal(0,1" + std::wstring(dependent ? L",QorCorrIndep(\\\"g\\\")" : L"") + L")"},
         {L"y", L"QorNormal(0,1" + std::wstring(dependent ? L",QorCorrDepen(\\\"g\\\",0.9)" : L"") +
                    L")"}},
        n, 2));
    SimulationRun run(model, {});
    run.run();
    for (std::int32_t i = 1; i <= 5; ++i) {
      std::vector<int> perStratum(n, 0);
      for (double u : run.preparedUniforms(i)) ++perStratum[static_cast<int>(u * n)];
      EXPECT_EQ(*std::max_element(perStratum.begin(), perStratum.end()), 1) << "variable " << i;
    }
    if (dependent) {
      EXPECT_NEAR(kelvo::test::kendallTau(kelvo::test::trialCopy(run.variables()[0].trials()),
                                          kelvo::test::trialCopy(run.variables()[2].trials())),
                  0.6, 0.03);
      EXPECT_NEAR(
          kelvo::test::pearsonCorrelation(run.variables()[3].trials(), run.variables()[4].trials()),
          0.9, 0.02);
    }
  }
}

// The multivariate generators draw from the run's generator, beside the
// copulas' rank reordering.
TEST(DependenceSampling, MultivariateFunctionsKeepWorking) {
  SimulationModel model(
      LR"model({uncertainVariables: {u: {formula: "=QorUniform(0,1,QorCopula(\"gumbel\",3))"},
                                     v: {formula: "=QorUniform(0,1,QorCopula(\"gumbel\",3))"}},
                uncertainFunctions: {shuffled: {formula: "=SUM(QORMVSHUFFLE({1,2;3,4}))"},
                                     resampled: {formula: "=QORMVRESAMPLE({7;8;9})"},
                                     normalSum: {formula: "=SUM(QORMVNORMAL({1;2},{1,0.5;0.5,1}))"},
                                     uv: {formula: "=u+v"}},
                engineSettings: {trials: 2000, seed: 4}})model");
  SimulationRun run(model, {});
  run.run();
  const auto& outputs = run.outputs();
  ASSERT_EQ(outputs.size(), 4u);
  double normalMean = 0;
  for (std::size_t j = 0; j < 2000; ++j) {
    EXPECT_EQ(outputs[0].trials()[j], 10);
    const double r = outputs[1].trials()[j];
    EXPECT_TRUE(r == 7 || r == 8 || r == 9) << r;
    normalMean += outputs[2].trials()[j] / 2000;
  }
  EXPECT_NEAR(normalMean, 3, 0.15);
  EXPECT_NEAR(kelvo::test::kendallTau(kelvo::test::trialCopy(run.variables()[0].trials()),
                                      kelvo::test::trialCopy(run.variables()[1].trials())),
              2.0 / 3, 0.03);
}

// What cannot be sampled fails with its code and a text naming the record
// or the variable.
TEST(DependenceSampling, UnsampleableDependenceNamesItsRecordOrVariable) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::wstring, std::wstring>> variables;
    std::int32_t code;
    std::wstring text;
  };
  const Case cases[] = {
      {"clayton below -1",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",-2))"},
        {L"v", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",-2))"}},
       43,
       L"copula 1: Clayton copula: theta must lie in [-1, 0)"},
      {"negative clayton over three",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",-0.5,0,\\\"trio\\\"))"},
        {L"v", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",-0.5,0,\\\"trio\\\"))"},
        {L"w", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",-0.5,0,\\\"trio\\\"))"}},
       43,
       L"copula trio: Clayton copula: theta must be above 0 above two dimensions"},
      {"gumbel below 1",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"gumbel\\\",0.5))"}},
       43,
       L"copula 1: Gumbel copula: theta must be at least 1"},
      {"student without degrees of freedom",
       {{L"u", L"QorUniform(0,1,QorCopulaStudent(0.5,1,0))"},
        {L"v", L"QorUniform(0,1,QorCopulaStudent(0.5,2,0))"}},
       43,
       L"copula 1: the degrees of freedom must be above 0"},
      {"dependents without an independent variable",
       {{L"y", L"QorNormal(0,1,QorCorrDepen(\\\"g\\\",0.5))"}},
       43,
       L"dependency group g: no independent variable"},
      {"a held position claimed again",
       {{L"x", L"QorNormal(0,1,QorCorrMatrix(corr,1))"},
        {L"y", L"QorNormal(0,1,QorCorrMatrix(corr,1))"}},
       43,
       L"position 1 is held by x and claimed by y"},
      {"a text for theta",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"frank\\\",\\\"x\\\"))"}},
       43,
       L"Invalid correlation matrix/copula"},
      {"an error value for theta",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"frank\\\",SQRT(-1)))"}},
       43,
       L"Invalid correlation matrix/copula"},
      {"an infinite theta",
       {{L"u", L"QorUniform(0,1,QorCopula(\\\"clayton\\\",1E308*10))"}},
       43,
       L"Invalid correlation matrix/copula"},
      {"a variable in a copula and a group",
       {{L"x", L"QorNormal(0,1,QorCorrIndep(\\\"g\\\"))"},
        {L"y", L"QorNormal(0,1,QorCorrDepen(\\\"g\\\",0.5),QorCopula(\\\"frank\\\",3))"},
        {L"z", L"QorNormal(0,1,QorCopula(\\\"frank\\\",3))"}},
       320,
       L"variable y is bound by dependency group g and by copula 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      simulatedVariables(
          dependenceModel(c.variables, 100, 1, L"corr: {value: [[1, 0.5], [0.5, 1]]}"));
      ADD_FAILURE() << "no failure";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), c.code);
      EXPECT_NE(e.get_Description().find(c.text), std::wstring::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Corvane::DAG
