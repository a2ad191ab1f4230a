#include "brennix/problem/SimulationRun.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/TrialSummary.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/SampleChecks.h"
#include "support/TrialCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cwchar>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

const wchar_t kProfitModel[] =
    LR"model({
  modelType: "simulation",
  data: {price: {value: 12}},
  uncertainVariables: {demand: {formula: "=QorNormal(100,10,QorTruncate(80,120))"}},
  uncertainFunctions: {profit: {formula: "=demand*price-800"}},
  formulas: {twice: {formula: "=price*2"}},
  engineSettings: {trials: 1000, seed: 7}
})model";

// A model with one normal output of the given settings.
std::wstring normalModel(const std::wstring& settings, const std::wstring& distribution) {
  return L"{uncertainVariables: {x: {formula: \"=" + distribution +
         L"\"}}, uncertainFunctions: {out: {formula: \"=x\"}}, engineSettings: "
         L"{" +
         settings + L"}}";
}

std::vector<double> outputTrials(const std::wstring& model,
                                 SimulationRun::Overrides overrides = {}) {
  SimulationModel compiled(model);
  SimulationRun run(compiled, overrides);
  run.run();
  return kelvo::test::trialCopy(run.outputs().front().trials());
}

TEST(SimulationRun, TruncatedDemandGivesProfitWithinItsBoundsAndFormulasOnce) {
  CDAGProblem problem;
  problem.Load(kProfitModel, Load_Format_Simulation, L"");
  problem.Simulate(-1);
  EXPECT_EQ(problem.get_SimulateStatus(), Simulate_Status_Finished);
  ASSERT_EQ(problem.get_NumFunctions(Element_Type_Uncertain), 1);
  ASSERT_EQ(problem.get_NumVariables(Element_Type_Uncertain), 1);
  const CDAGElement profit = problem.get_Function(Element_Type_Uncertain, 0);
  EXPECT_EQ(profit.get_Name(), L"profit");
  EXPECT_EQ(profit.get_Size(), 1);
  const TrialSummary s = summarizeTrials(profit.get_AllTrials(), {});
  EXPECT_EQ(s.count, 1000);
  EXPECT_GE(s.min, 160);
  EXPECT_LE(s.max, 640);
  // Each trial's profit is that trial's demand at the price.
  const std::span<const double> demand =
      problem.get_Variable(Element_Type_Uncertain, 0).get_AllTrials();
  for (std::size_t j = 0; j < demand.size(); ++j)
    ASSERT_DOUBLE_EQ(profit.get_AllTrials()[j], demand[j] * 12 - 800);
  const SimulationModelEntry& twice = problem.get_Model()->entries().back();
  EXPECT_EQ(twice.name, L"twice");
  EXPECT_EQ(twice.symbol->value.number, 24);
}

// Entry names that read as cell references name their entries.
TEST(SimulationRun, NamesThatReadAsCellsNameTheirEntries) {
  const std::vector<double> trials = outputTrials(
      L"{data: {B2: {value: 3}}, uncertainVariables: {x1: {formula: \"=QorUniform(0,1)\"}}, "
      L"uncertainFunctions: {out: {formula: \"=x1*B2\"}}, engineSettings: {trials: 20}}");
  for (double x : trials) {
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 3);
  }
}

// Mean, standard deviation and 95th percentile within five standard errors
// of the normal's (SciPy: norm.ppf(0.95, 10, 2) = 13.2897072539; standard
// errors 2/sqrt(n), 2/sqrt(2n) and sqrt(p(1-p))/(f(x_p) sqrt(n))).
TEST(SimulationRun, NormalTrialsMatchTheirDistribution) {
  const std::vector<double> trials =
      outputTrials(normalModel(L"trials: 100000, seed: 11", L"QorNormal(10,2)"));
  const TrialSummary s = summarizeTrials(trials, {0.95});
  EXPECT_EQ(s.count, 100000);
  EXPECT_NEAR(s.mean, 10, 5 * 0.0063246);
  EXPECT_NEAR(s.stdDev, 2, 5 * 0.0044721);
  EXPECT_NEAR(s.percentiles[0], 13.2897072539, 5 * 0.0133650);
}

// Means over 10^5 trials within five standard errors of the closed forms:
// gamma(2, 3) 6 (sd 3 sqrt 2); chi-square with 3.5 degrees of freedom draws
// with 3: 3 (sd sqrt 6); negative binomial with 2.7 successes draws with 2
// at p 0.5: 2 (sd 2). A formula's QorMean of an output is the output's mean.
TEST(SimulationRun, FamilyMeansMatchClosedFormsAndQorMeanReadsTheOutput) {
  CDAGProblem problem;
  problem.Load(
      LR"model({
    uncertainVariables: {g: {formula: "=QorGamma(2,3)"}, c: {formula: "=QorChiSquare(3.5)"},
                         n: {formula: "=QorNegBinomial(2.7,0.5)"}},
    uncertainFunctions: {gamma: {formula: "=g"}, chiSquare: {formula: "=c"},
                         negBinomial: {formula: "=n"}},
    formulas: {gammaMean: {formula: "=QorMean(gamma)"}},
    engineSettings: {trials: 100000, seed: 5}})model",
      Load_Format_Simulation, L"");
  problem.Simulate(-1);
  struct Case {
    double mean;
    double stdDev;
  };
  const Case expected[] = {{6, 3 * std::sqrt(2.0)}, {3, std::sqrt(6.0)}, {2, 2}};
  std::vector<double> means;
  for (int i = 0; i < 3; ++i) {
    const TrialSummary s =
        summarizeTrials(problem.get_Function(Element_Type_Uncertain, i).get_AllTrials(), {});
    EXPECT_NEAR(s.mean, expected[i].mean, 5 * expected[i].stdDev / std::sqrt(1e5)) << i;
    means.push_back(s.mean);
  }
  const SimulationModelEntry& gammaMean = problem.get_Model()->entries().back();
  EXPECT_EQ(gammaMean.symbol->value.number, means[0]);
}

// A compound input sums count draws of its argument per trial: three draws
// of U(1, 2) have mean 4.5 and standard deviation sqrt(3/12) = 0.5 (three
// times one draw would have 0.866). Less a deductible of 1.2 and capped at
// 0.5 each draw is min(U - 1.2, 0.5), of mean 0.255 and variance 0.0543083
// (its integrals over U), so the sum has mean 0.765, standard deviation
// 0.403640 and reaches 1.5 when all three are capped. A sum of no draws is
// 0 in every trial. Bounds: five standard errors over 4000 trials.
TEST(SimulationRun, CompoundInputsSumTheirDrawsLessDeductibleUpToTheLimit) {
  struct Case {
    const wchar_t* input;
    double mean, stdDev, min, max;
  };
  const Case cases[] = {
      {L"QorMakeInput(3, QorUniform(1,2))", 4.5, 0.5, 3, 6},
      {L"QorMakeInput(3, QorUniform(1,2), 1.2, 0.5)", 0.765, 0.403640, -0.6, 1.5},
      {L"QorUniform(1,2,QorCompound(3))", 4.5, 0.5, 3, 6},
      {L"QorUniform(1,2,QorCompound(3,1.2,0.5))", 0.765, 0.403640, -0.6, 1.5},
      {L"QorMakeInput(0, QorUniform(1,2))", 0, 0, 0, 0},
      {L"QorMakeInput(0, QorUniform(1,2), 1.2, 0.5)", 0, 0, 0, 0},
      {L"QorUniform(1,2,QorCompound(0))", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input, c.input + std::wcslen(c.input)));
    const TrialSummary s =
        summarizeTrials(outputTrials(normalModel(L"trials: 4000, seed: 9", c.input)), {});
    EXPECT_EQ(s.count, 4000);
    EXPECT_NEAR(s.mean, c.mean, 5 * c.stdDev / std::sqrt(4000.0));
    EXPECT_NEAR(s.stdDev, c.stdDev, 5 * c.stdDev / std::sqrt(2 * 4000.0));
    EXPECT_GE(s.min, c.min);
    EXPECT_LE(s.max, c.max);
  }
}

TEST(SimulationRun, OneSeedGivesOneRunAndBlocksDoNotChangeTrials) {
  const std::wstring model = normalModel(L"trials: 25000, seed: 3", L"QorNormal(10,2)");
  const std::vector<double> blocks = outputTrials(model);
  EXPECT_EQ(blocks, outputTrials(model));
  SimulationRun::Overrides oneBlock;
  oneBlock.blockTrials = 25000;
  EXPECT_EQ(blocks, outputTrials(model, oneBlock));
  SimulationRun::Overrides otherSeed;
  otherSeed.hasSeed = true;
  otherSeed.seed = 4;
  EXPECT_NE(blocks, outputTrials(model, otherSeed));
  // A problem simulated again runs the same trials.
  CDAGProblem problem;
  problem.Load(model, Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const std::vector<double> first =
      kelvo::test::trialCopy(problem.get_Function(Element_Type_Uncertain, 0).get_AllTrials());
  problem.Simulate(-1);
  EXPECT_EQ(first, kelvo::test::trialCopy(
                       problem.get_Function(Element_Type_Uncertain, 0).get_AllTrials()));
  EXPECT_EQ(first, blocks);
}

// Without a seed (or with seed 0) each run takes a seed from the clock, its
// repeated draws too.
TEST(SimulationRun, WithoutASeedEachRunDrawsAnew) {
  for (const wchar_t* draw : {L"QorNormal(10,2)", L"QorMakeInput(3, QorUniform(1,2))",
                              L"QorUniform(1,2,QorCompound(3))"}) {
    for (const wchar_t* settings : {L"trials: 50", L"trials: 50, seed: 0"}) {
      const std::wstring model = normalModel(settings, draw);
      EXPECT_NE(outputTrials(model), outputTrials(model))
          << std::string(draw, draw + std::wcslen(draw));
    }
  }
}

// A draw that selects no trial (RANDARRAY) between two compound inputs
// takes the run's stream, not the stream of the trial drawn last: the later
// input's trials stay those of one block.
TEST(SimulationRun, DrawsOutsideTheTrialsLeaveTheTrialStreamsAlone) {
  const std::wstring model =
      L"{uncertainVariables: {x: {formula: \"=QorUniform(1,2,QorCompound(3))\"}, z: {formula: "
      L"\"=0*SUM(RANDARRAY(2))+QorUniform(1,2,QorCompound(3))\"}}, uncertainFunctions: {out: "
      L"{formula: \"=z\"}}, engineSettings: {trials: 30, seed: 5}}";
  const std::vector<double> whole = outputTrials(model);
  for (const std::int32_t size : {29, 7, 1}) {
    SimulationRun::Overrides blocked;
    blocked.blockTrials = size;
    EXPECT_EQ(whole, outputTrials(model, blocked)) << size;
  }
}

// The generator families read prepared number j in trial j of every block,
// so blocks of 10^4 trials give the trials of one block of 25,000; their
// names are known inside simulation models.
TEST(SimulationRun, GeneratorFamiliesDrawTheSameTrialsInBlocks) {
  for (const wchar_t* generator : {L"gen_normal(10,2)", L"cb.normal(10,2)", L"gen_integer(1,6)"}) {
    const std::wstring model = normalModel(L"trials: 25000, seed: 5", generator);
    const std::vector<double> blocks = outputTrials(model);
    ASSERT_EQ(blocks.size(), 25000u) << generator;
    SimulationRun::Overrides oneBlock;
    oneBlock.blockTrials = 25000;
    EXPECT_EQ(blocks, outputTrials(model, oneBlock)) << generator;
    EXPECT_TRUE(std::none_of(blocks.begin(), blocks.end(), [](double v) { return std::isnan(v); }))
        << generator;
  }
}

// One seed gives one run, and blocks of any size give the trials of one
// block: blocks after the first, a last block of one trial and blocks of
// one trial each read the numbers prepared for their own trials, whether
// the draws read them by trial (distributions) or by position in the block
// (RAND, RANDBETWEEN and the generators), and the draws that take fresh
// numbers (the repeats of a compound input, the sums of QorCompound) take
// them from their trial's own stream. Every simulation of a run draws the
// same trials.
TEST(SimulationRun, BlocksOfAnySizeGiveTheTrialsOfOneBlock) {
  for (const wchar_t* draw :
       {L"QorNormal(10,2)", L"gen_normal(10,2)", L"cb.normal(10,2)", L"gen_integer(1,6)", L"RAND()",
        L"RANDBETWEEN(1,6)", L"QorMakeInput(3, QorUniform(1,2))",
        L"QorMakeInput(3, QorUniform(1,2), 1.2, 0.5)", L"QorMakeInput(0, QorUniform(1,2))",
        L"QorUniform(1,2,QorCompound(3))", L"QorUniform(1,2,QorCompound(3,1.2,0.5))",
        L"QorUniform(1,2,QorCompound(0))"}) {
    SCOPED_TRACE(std::string(draw, draw + std::wcslen(draw)));
    const std::wstring model = normalModel(L"trials: 300, seed: 5", draw);
    const std::vector<double> whole = outputTrials(model);
    ASSERT_EQ(whole.size(), 300u);
    EXPECT_EQ(whole, outputTrials(model));
    for (const std::int32_t size : {299, 7, 2, 1}) {
      SimulationRun::Overrides blocked;
      blocked.blockTrials = size;
      EXPECT_EQ(whole, outputTrials(model, blocked)) << size;
    }
    SimulationModel twice(normalModel(L"trials: 300, seed: 5, simulations: 2", draw));
    SimulationRun run(twice, {});
    run.run();
    const ElementTrials& out = run.outputs().front();
    EXPECT_EQ(kelvo::test::trialCopy(out.simulation(0)), whole);
    EXPECT_EQ(kelvo::test::trialCopy(out.simulation(1)), whole);
  }
}

// The families whose trials of a block are drawn at once (normal,
// lognormal, triangular) give the trials that one trial at a time gives
// (blocks of one trial), bit for bit, also shifted or censored; truncated,
// they are drawn one at a time in every block.
TEST(SimulationRun, FamiliesDrawnByTheBlockGiveTheTrialsOfOneAtATime) {
  for (const wchar_t* draw :
       {L"QorNormal(1000,150)", L"QorLogNormal(6,1.5)", L"QorTriangular(8,10,14)",
        L"QorNormal(10,2,QorShift(2.5))", L"QorTriangular(8,10,14,QorCensor(9,13))",
        L"QorLogNormal(6,1.5,QorCensor(2,20))", L"QorLogNormal(6,1.5,QorTruncate(2,20))"}) {
    SCOPED_TRACE(std::string(draw, draw + std::wcslen(draw)));
    const std::wstring model = normalModel(L"trials: 3000, seed: 3", draw);
    const std::vector<double> whole = outputTrials(model);
    ASSERT_EQ(whole.size(), 3000u);
    for (const std::int32_t size : {1, 7}) {
      SimulationRun::Overrides blocked;
      blocked.blockTrials = size;
      const std::vector<double> trials = outputTrials(model, blocked);
      ASSERT_EQ(trials.size(), whole.size());
      for (std::size_t j = 0; j < whole.size(); ++j)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(trials[j]), std::bit_cast<std::uint64_t>(whole[j]))
            << "block size " << size << ", trial " << j + 1;
    }
  }
}

// Every generator kind gives uniform numbers inside (0, 1) whose mean is
// within five standard errors (1/sqrt(12 n)) of 1/2.
TEST(SimulationRun, EveryGeneratorKindDrawsUniformNumbers) {
  for (int kind = 0; kind <= 4; ++kind) {
    const std::vector<double> trials = outputTrials(normalModel(
        L"trials: 10000, seed: 17, randomGenerator: " + std::to_wstring(kind), L"QorUniform(0,1)"));
    const TrialSummary s = summarizeTrials(trials, {});
    EXPECT_EQ(s.count, 10000) << kind;
    EXPECT_GT(s.min, 0) << kind;
    EXPECT_LT(s.max, 1) << kind;
    EXPECT_NEAR(s.mean, 0.5, 5 / std::sqrt(12 * 1e4)) << kind;
  }
}

// A variable with its own seed draws the same numbers whatever the run's
// seed; one without follows the run's seed.
TEST(SimulationRun, OwnSeedKeepsTheVariablesNumbers) {
  auto run = [](std::int32_t seed) {
    SimulationModel model(
        L"{uncertainVariables: {a: {formula: \"=QorNormal(0,1,QorSeed(42))\"}, "
        L"b: {formula: \"=QorNormal(0,1)\"}}, uncertainFunctions: {out: {formula: \"=a+b\"}}, "
        L"engineSettings: {trials: 100}}");
    SimulationRun::Overrides overrides;
    overrides.hasSeed = true;
    overrides.seed = seed;
    SimulationRun r(model, overrides);
    r.run();
    return std::make_pair(kelvo::test::trialCopy(r.variables()[0].trials()),
                          kelvo::test::trialCopy(r.variables()[1].trials()));
  };
  const auto one = run(1);
  const auto two = run(2);
  EXPECT_EQ(one.first, two.first);
  EXPECT_NE(one.second, two.second);
}

// Latin hypercube: one number per stratum [k/n, (k+1)/n); shifted Sobol:
// the first 2^m points of the first two dimensions are equally spaced, so
// also one per stratum.
TEST(SimulationRun, StratifiedSamplingPutsOneNumberInEachStratum) {
  struct Case {
    const wchar_t* settings;
    std::int32_t trials;
  };
  for (const Case& c : {Case{L"trials: 1000, seed: 5, samplingMethod: 2", 1000},
                        Case{L"trials: 1024, seed: 5, samplingMethod: 3", 1024}}) {
    SCOPED_TRACE(std::string(c.settings, c.settings + std::wcslen(c.settings)));
    SimulationModel model(
        L"{uncertainVariables: {a: {formula: \"=QorUniform(0,1)\"}, "
        L"b: {formula: \"=QorNormal(0,1)\"}}, "
        L"uncertainFunctions: {out: {formula: \"=a+b\"}}, engineSettings: {" +
        std::wstring(c.settings) + L"}}");
    SimulationRun run(model, {});
    run.run();
    for (std::int32_t i = 1; i <= 2; ++i) {
      std::vector<int> perStratum(c.trials, 0);
      for (double u : run.preparedUniforms(i)) {
        ASSERT_TRUE(u > 0 && u < 1);
        ++perStratum[static_cast<std::size_t>(u * c.trials)];
      }
      EXPECT_EQ(*std::min_element(perStratum.begin(), perStratum.end()), 1) << "variable " << i;
      EXPECT_EQ(*std::max_element(perStratum.begin(), perStratum.end()), 1) << "variable " << i;
    }
    // QorUniform(0,1) takes its prepared numbers as they are.
    EXPECT_EQ(kelvo::test::trialCopy(run.variables()[0].trials()), run.preparedUniforms(1));
  }
}

TEST(SimulationRun, CorrelationRecordCorrelatesTheVariables) {
  SimulationModel model(
      LR"model({uncertainVariables: {a: {formula: "=QorNormal(0,1)"},
                              b: {formula: "=QorNormal(5,2)"}},
                             uncertainFunctions: {out: {formula: "=a+b"}},
                             engineSettings: {trials: 10000, seed: 9}})model");
  auto matrix = std::make_unique<kelvo::CorrelationMatrix>(2);
  matrix->coefficients[1][1] = matrix->coefficients[2][2] = 1;
  matrix->coefficients[1][2] = matrix->coefficients[2][1] = 0.8;
  matrix->variableAt[1] = 1;
  matrix->variableAt[2] = 2;
  model.context().model->registry().addCorrelation(std::move(matrix));
  SimulationRun run(model, {});
  run.run();
  EXPECT_NEAR(
      kelvo::test::pearsonCorrelation(run.variables()[0].trials(), run.variables()[1].trials()),
      0.8, 0.02);
}

// Failures throw the engine exception with the interpreter's code; no
// trials stay behind.
TEST(SimulationRun, SeveralSimulationsStepTheSimulationParameter) {
  SimulationModel compiled(
      L"{uncertainVariables: {x: {formula: \"=QorNormal(0,1)\"}}, uncertainFunctions: "
      L"{out: {formula: \"=QorSimParam(10,20)+x\"}}, engineSettings: {trials: 50, seed: 5, "
      L"simulations: 3}}");
  SimulationRun run(compiled, {});
  run.run();
  const ElementTrials& out = run.outputs().front();
  ASSERT_EQ(out.simulations.size(), 3u);
  EXPECT_TRUE(out.simulation(3).empty());
  // The same seed in every simulation: the draws differ by the parameter only.
  for (std::int32_t s = 0; s < 3; ++s) {
    ASSERT_EQ(out.simulation(s).size(), 50u);
    for (std::size_t j = 0; j < 50; ++j)
      EXPECT_NEAR(out.simulation(s)[j] - out.simulation(0)[j], 5.0 * s, 1e-9) << s << " " << j;
  }
  EXPECT_EQ(out.trials().data(), out.simulation(2).data());
}

// A run of one simulation keeps each element's trials once: the output's
// symbol shows them as its trial vector and its formula entry holds them
// packed, both in the output's own store, and the statistics read them
// there; a variable that shows its draws as they are reads the registry's
// record of them.
TEST(SimulationRun, OneSimulationKeepsItsTrialsOnceAndTheEntryPacked) {
  SimulationModel compiled(
      L"{uncertainVariables: {x: {formula: \"=QorNormal(0,1)\"}}, uncertainFunctions: "
      L"{out: {formula: \"=x*2\"}}, formulas: {m: {formula: \"=QorMean(out)\"}, "
      L"r: {formula: \"=QorCorrelation(out,out)\"}}, engineSettings: {trials: 40, seed: 5}}");
  SimulationRun run(compiled, {});
  run.run();
  const ElementTrials& out = run.outputs().front();
  EXPECT_TRUE(out.simulations.empty());
  ASSERT_EQ(out.simulation(0).size(), 40u);
  EXPECT_EQ(out.simulation(0).data(), out.trials().data());
  EXPECT_TRUE(out.simulation(1).empty());
  const kelvo::Value& stored = out.entry->entry->value;
  ASSERT_EQ(stored.kind, kelvo::kind::valueVector);
  const auto& packed = static_cast<const kelvo::CVarVec&>(*stored.payload);
  EXPECT_TRUE(packed.holdsNumbers());
  EXPECT_EQ(packed.items, nullptr);
  ASSERT_EQ(packed.count, 40);
  EXPECT_EQ(packed.numbers.get(), out.store.get());
  const kelvo::Value& shown = out.entry->symbol->value;
  ASSERT_EQ(shown.kind, kelvo::kind::trialVector);
  const auto& vector = static_cast<const kelvo::VectorValue&>(*shown.payload);
  EXPECT_EQ(vector.count, 40);
  EXPECT_EQ(vector.data.get(), out.store.get());
  const ElementTrials& x = run.variables().front();
  EXPECT_EQ(x.store.get(), compiled.context().model->registry().at(1)->trialValues.get());
  double sum = 0;
  for (std::size_t j = 0; j < 40; ++j) {
    EXPECT_EQ(out.trials()[j], 2 * x.trials()[j]);
    sum += out.trials()[j];
  }
  const auto formulaValue = [&](const wchar_t* name) {
    for (const SimulationModelEntry& e : compiled.entries())
      if (e.name == name) return e.symbol->value.number;
    return std::nan("");
  };
  EXPECT_NEAR(formulaValue(L"m"), sum / 40, 1e-12);
  EXPECT_DOUBLE_EQ(formulaValue(L"r"), 1);
}

// The registry variable of the distribution call in the element's cell.
const kelvo::UncertainVar& registryVariableOf(SimulationModel& model, const ElementTrials& e) {
  const kelvo::UncertainVarTable& registry = model.context().model->registry();
  const kelvo::CellLocation& at = *e.entry->symbol->value.location;
  for (std::int32_t i = 1; i <= registry.uncertainVarCount(); ++i) {
    const kelvo::CellRef& cell = registry.at(i)->cell;
    if (cell.sheet == at.sheet && cell.row == at.row && cell.column == at.column)
      return *registry.at(i);
  }
  throw std::runtime_error("no registry variable in the element's cell");
}

// The registry's record of a variable's draws, trial j at j - 1.
std::vector<double> recordedDraws(const kelvo::UncertainVar& v) {
  return {v.trialValues.get() + 1, v.trialValues.get() + 1 + v.recordedLength};
}

// A variable that shows something other than its draws keeps a store of
// its own, from the first trial or from the first block that differs
// (blocks of one trial here: the blocks before it are taken from the
// registry's record); one that shows them as they are reads the record.
TEST(SimulationRun, VariablesThatShowOtherThanTheirDrawsKeepTheirOwnTrials) {
  SimulationModel compiled(
      L"{uncertainVariables: {plain: {formula: \"=QorUniform(0,1)\"}, "
      L"doubled: {formula: \"=2*QorUniform(0,1)\"}, "
      L"floored: {formula: \"=MAX(QorUniform(0,1),0.05)\"}}, "
      L"uncertainFunctions: {out: {formula: \"=plain+doubled+floored\"}}, "
      L"engineSettings: {trials: 200, seed: 3}}");
  SimulationRun::Overrides oneTrialBlocks;
  oneTrialBlocks.blockTrials = 1;
  SimulationRun run(compiled, oneTrialBlocks);
  run.run();
  const std::vector<ElementTrials>& variables = run.variables();
  ASSERT_EQ(variables.size(), 3u);
  const kelvo::UncertainVar* drawn[3];
  for (std::size_t k = 0; k < 3; ++k) drawn[k] = &registryVariableOf(compiled, variables[k]);
  const std::vector<double> plain = recordedDraws(*drawn[0]);
  const std::vector<double> doubled = recordedDraws(*drawn[1]);
  const std::vector<double> floored = recordedDraws(*drawn[2]);
  // The floor first changes a draw after the first trial.
  const auto firstFloored =
      std::find_if(floored.begin(), floored.end(), [](double u) { return u < 0.05; });
  ASSERT_NE(firstFloored, floored.end());
  ASSERT_NE(firstFloored, floored.begin());
  EXPECT_EQ(variables[0].store.get(), drawn[0]->trialValues.get());
  EXPECT_NE(variables[1].store.get(), drawn[1]->trialValues.get());
  EXPECT_NE(variables[2].store.get(), drawn[2]->trialValues.get());
  for (std::size_t j = 0; j < 200; ++j) {
    EXPECT_EQ(variables[0].trials()[j], plain[j]) << j;
    EXPECT_EQ(variables[1].trials()[j], 2 * doubled[j]) << j;
    EXPECT_EQ(variables[2].trials()[j], std::max(floored[j], 0.05)) << j;
    EXPECT_EQ(run.outputs().front().trials()[j],
              plain[j] + 2 * doubled[j] + std::max(floored[j], 0.05))
        << j;
  }
}

// In a run of several simulations each one's trials stay as that
// simulation left them, though the next simulation records its draws and
// computes its outputs where the previous one's were shown.
TEST(SimulationRun, EachSimulationKeepsItsOwnTrials) {
  SimulationModel compiled(
      L"{uncertainVariables: {x: {formula: \"=QorNormal(QorSimParam(0,100),1)\"}}, "
      L"uncertainFunctions: {out: {formula: \"=x+1\"}}, "
      L"engineSettings: {trials: 30, seed: 8, simulations: 3}}");
  SimulationRun run(compiled, {});
  run.run();
  const ElementTrials& x = run.variables().front();
  const ElementTrials& out = run.outputs().front();
  ASSERT_EQ(x.simulations.size(), 3u);
  ASSERT_EQ(out.simulations.size(), 3u);
  EXPECT_EQ(x.store.get(), compiled.context().model->registry().at(1)->trialValues.get());
  for (std::int32_t s = 0; s < 3; ++s) {
    ASSERT_EQ(x.simulation(s).size(), 30u);
    for (std::size_t j = 0; j < 30; ++j) {
      // One seed for every simulation: the draws move by the mean only.
      EXPECT_NEAR(x.simulation(s)[j] - x.simulation(0)[j], 50.0 * s, 1e-9) << s << " " << j;
      EXPECT_EQ(out.simulation(s)[j], x.simulation(s)[j] + 1) << s << " " << j;
    }
  }
}

TEST(SimulationRun, BadModelsAndSettingsFailWithTheirCodes) {
  struct Case {
    const wchar_t* name;
    std::wstring model;
    std::int32_t code;
  };
  const std::wstring uncertain = L"uncertainVariables: {x: {formula: \"=QorNormal(10,2)\"}}";
  const Case cases[] = {
      {L"no trials", normalModel(L"trials: 0", L"QorNormal(10,2)"), 198},
      {L"too many trials", normalModel(L"trials: 1000001", L"QorNormal(10,2)"), 198},
      {L"fractional trials", normalModel(L"trials: 2.5", L"QorNormal(10,2)"), 198},
      {L"no uncertain function", L"{" + uncertain + L"}", 199},
      {L"another model type", L"{modelType: \"optimization\", " + uncertain + L"}", 134},
      {L"unknown section", L"{objective: {}, " + uncertain + L"}", 196},
      {L"unknown setting", normalModel(L"speed: 3", L"QorNormal(10,2)"), 196},
      {L"bad generator", normalModel(L"randomGenerator: 7", L"QorNormal(10,2)"), 218},
      {L"bad sampling method", normalModel(L"samplingMethod: 1.5", L"QorNormal(10,2)"), 218},
      {L"text setting", normalModel(L"trials: \"many\"", L"QorNormal(10,2)"), 138},
      {L"no simulation", normalModel(L"simulations: 0", L"QorNormal(10,2)"), 138},
      {L"too many simulations", normalModel(L"simulations: 1001", L"QorNormal(10,2)"), 138},
      {L"entry without formula or value", L"{data: {p: {}}}", 138},
      {L"a circle",
       L"{uncertainFunctions: {a: {formula: \"=b+QorNormal(0,1)\"}, b: "
       L"{formula: \"=a\"}}}",
       23},
      {L"two entries of one name", L"{data: {p: {value: 1}}, formulas: {p: {formula: \"=2\"}}}",
       144},
      {L"missing brace", L"{data: {p: {value: 1}}", 142},
      // Trials of text are refused while the trials are evaluated at once:
      // IF chooses trial by trial between numbers only.
      {L"text output",
       L"{" + uncertain + L", uncertainFunctions: {out: {formula: '=IF(x>0,\"a\",\"b\")'}}}", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
    CDAGProblem problem;
    try {
      problem.Load(c.model, Load_Format_Simulation, L"");
      problem.Simulate(-1);
      ADD_FAILURE() << "no failure";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), c.code);
    }
    EXPECT_EQ(problem.get_NumFunctions(Element_Type_Uncertain), 0);
  }
  CDAGProblem problem;
  problem.Load(kProfitModel, Load_Format_Simulation, L"");
  try {
    problem.Optimize(-1, -1);
    ADD_FAILURE() << "an optimisation ran";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kSolverErrorNotSupported);
  }
}

// Within a simulation, a message at each block of trials that reaches a
// new whole percent of them (the last block is told by the simulation's own
// message); then the simulation's message.
TEST(SimulationRun, ProgressMessagesCountTheTrialsOfEachSimulation) {
  CDAGProblem problem;
  problem.Load(LR"model({uncertainVariables: {u: {formula: "=QorUniform(0,1)"}},
    uncertainFunctions: {f: {formula: "=u*2"}},
    engineSettings: {trials: 50000, seed: 1, simulations: 2}})model",
               Load_Format_Simulation, L"");
  struct Recorder : IMessageCallbackEvaluator {
    void MessageCallback(CSolverMsgCallback& m) override {
      seen.push_back(m.get_ClearTextMsg() +
                     std::to_wstring(static_cast<int>(m.get_ProgressValue())) + L"/" +
                     std::to_wstring(static_cast<int>(m.get_ProgressMax())));
    }
    std::vector<std::wstring> seen;
  } recorder;
  CSolverMsgCallback callback(problem, Message_Type_Progress, &recorder);
  problem.Simulate(-1);
  std::vector<std::wstring> expected;
  for (const wchar_t* simulation : {L"Simulations 1/2", L"Simulations 2/2"}) {
    for (const wchar_t* trials : {L"10000", L"20000", L"30000", L"40000"})
      expected.push_back(L"Trials " + std::wstring(trials) + L"/50000");
    expected.push_back(simulation);
  }
  EXPECT_EQ(recorder.seen, expected);
}

}  // namespace
}  // namespace Corvane::DAG
