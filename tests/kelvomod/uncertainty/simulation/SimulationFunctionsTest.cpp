/*
 * Calls the functions that mark outputs, build output and compound properties, vary a parameter
 * from simulation to simulation, report simulation settings and choose a distribution by name. The
 * fixture sets up one formula entry as the formula being evaluated, and QorOutput leaves its name
 * and parameters there. Property functions answer with a one-row array led by a code, which can be
 * passed on as an argument, as the convergence test does. The simulation functions depend on what
 * inSimulation() has put into the context, so it has to run before them; where a test leaves it
 * out, the context has no simulation.
 */
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using PlainFn = Value* (*)(Value*, std::int32_t, Value*, Context*);
using IndexedFn = Value* (*)(Value*, std::int32_t, std::int32_t, Value*, Context*);

constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives 0 for a value that is not an error, so that an ordinary number is not read as an error
// code.
ErrorValueCode errorOfSimulationValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

// The numbers of a one-row array.
std::vector<double> rowOf(const Value& v) {
  std::vector<double> out;
  // Any other kind gives an empty row, so a comparison fails instead of reaching through an array
  // that is not there.
  if (v.kind != kind::array) return out;
  for (std::int32_t c = 0; c < v.array->columns; ++c) out.push_back(v.array->at(0, c).number);
  return out;
}

class SimulationFunctionsTest : public ::testing::Test {
 protected:
  // A formula table of one entry, the formula being evaluated.
  SimulationFunctionsTest() {
    Context& c = u.context;
    c.formulaTable = std::make_unique<FormulaTable>(&c);
    auto* entry = new FormulaEntry;
    entry->value.setContext(&c);
    // The entry goes into both the list and the index vector, and count has to agree with them.
    // Index 0 then names it as the current formula, and entry() reads the same one.
    c.formulaTable->entryLists[0].append(entry);
    c.formulaTable->entries.push_back(entry);
    c.formulaTable->count = 1;
    c.formulaIndex = 0;
  }
  FormulaEntry& entry() { return *u.context.formulaTable->entries[0]; }

  const Value& call(PlainFn f, std::vector<Value>& args) {
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  const Value& callNumbers(PlainFn f, const std::vector<double>& numbers) {
    std::vector<Value>& args = u.arguments(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    return call(f, args);
  }
  // Like callNumbers, for functions that also take the index of their variable or uncertain
  // function ahead of the argument count.
  const Value& callIndexed(IndexedFn f, std::int32_t index, const std::vector<double>& numbers) {
    std::vector<Value>& args = u.arguments(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    return *f(nullptr, index, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  // Simulation s of S under the run kind.
  void inSimulation(std::int32_t s, std::int32_t simulations, std::int32_t runKind) {
    u.context.simulation = std::make_unique<SimulationRecord>();
    Dimension& dimension = *u.context.dimensions->builtIn[1];
    dimension.count = simulations;
    // Simulations are counted from 1 in the tests but from 0 in the dimension: simulation 2 of 3
    // is stored as index 1.
    dimension.index = s - 1;
    u.context.runKind = runKind;
  }
  // The calculation-parameter record of a new uncertain function (index 1).
  CalcParameterRecord& parameterRecord() {
    // The function stays in the registry and owns the record; the caller only gets a reference.
    // Indexes are rebuilt after the function is added so that index 1 leads to it.
    UncertainFunction* f = u.registry().addUncertainFunction();
    f->calcParameter = std::make_unique<CalcParameterRecord>();
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(u.context.model->rebuildIndexes(true));
    return *f->calcParameter;
  }

  UncertaintyContext u;
};

TEST_F(SimulationFunctionsTest, OutputNameIsSetOnceAndCut) {
  u.registrationPass();
  std::vector<Value>& args = u.arguments(2);
  args[0].setString(L"Profit");
  // The number is cut to an integer and appended to the text: "Profit" and 3.9 give "Profit3".
  args[1].setNumber(3.9);
  const Value& marked = call(QorOutput, args);
  EXPECT_EQ(marked.kind, kind::integer);
  EXPECT_EQ(marked.number, 0);
  ASSERT_TRUE(entry().outputName);
  EXPECT_EQ(*entry().outputName, L"Profit3");

  // A name already present is kept, so marking the formula again with "Other" changes nothing.
  std::vector<Value>& again = u.arguments(1);
  again[0].setString(L"Other");
  call(QorOutput, again);
  EXPECT_EQ(*entry().outputName, L"Profit3");

  // The old name has to go first, otherwise the long one would be ignored like "Other" above.
  entry().outputName.reset();
  std::vector<Value>& longName = u.arguments(2);
  // 300 characters and the "12" would make 302; the joined name is cut to 255.
  longName[0].setString(std::wstring(300, L'x'));
  longName[1].setNumber(12);
  call(QorOutput, longName);
  EXPECT_EQ(entry().outputName->size(), 255u);
}

TEST_F(SimulationFunctionsTest, OutputReadsItsPropertiesInTheRegistrationPass) {
  u.registrationPass();
  std::vector<Value>& convergenceArgs = u.arguments(2);
  convergenceArgs[0].setNumber(0.01);
  convergenceArgs[1].setNumber(0.95);
  // Copies the result into a value of its own, so that it can serve as an argument of the
  // QorOutput call further down.
  Value convergence(&u.context);
  convergence.assign(call(QorConvergence, convergenceArgs));
  EXPECT_EQ(rowOf(convergence), (std::vector<double>{9458, 0.01, 0.95}));

  std::vector<Value>& args = u.arguments(4);
  args[0].setString(L"Out");
  args[1].setKind(kind::missing);
  args[2].assign(convergence);
  // Three of the five six sigma parameters are given; the entry still gets five, with the last two
  // as NaN.
  UncertaintyContext::property(args[3], property_code::sixSigma, {1, 2, 3});
  call(QorOutput, args);
  EXPECT_EQ(entry().convergenceParameters, (std::vector<double>{0.01, 0.95}));
  ASSERT_EQ(entry().sixSigmaParameters.size(), 5u);  // the missing ones are NaN, nothing read past
  EXPECT_EQ(entry().sixSigmaParameters[2], 3);
  EXPECT_TRUE(std::isnan(entry().sixSigmaParameters[4]));

  // Outside the registration pass the convergence property is 0 and
  // nothing is stored.
  u.context.registrationPass = false;
  // Emptied by hand, so that the check below shows whether this call stored anything.
  entry().convergenceParameters.clear();
  const Value& zero = callNumbers(QorConvergence, {0.5});
  EXPECT_EQ(zero.number, 0);
  EXPECT_TRUE(entry().convergenceParameters.empty());
}

TEST_F(SimulationFunctionsTest, OutputValuesPassThrough) {
  // A lone number is handed through and does not become a name. With no argument the answer is 0,
  // and fnRISK_OUTPUT answers 0 even when given a number.
  EXPECT_EQ(callNumbers(QorOutput, {12.5}).number, 12.5);
  EXPECT_EQ(callNumbers(QorOutput, {}).number, 0);
  EXPECT_EQ(callNumbers(fnRISK_OUTPUT, {12.5}).number, 0);
  EXPECT_FALSE(entry().outputName);
}

TEST_F(SimulationFunctionsTest, CompoundProperty) {
  // Without further arguments the deductible is 0 and the limit infinite, which leaves the amount
  // unchanged.
  EXPECT_EQ(rowOf(callNumbers(QorCompound, {3})), (std::vector<double>{9380, 3, 0, kInf}));
  EXPECT_EQ(rowOf(callNumbers(QorCompound, {2, 1, 5})), (std::vector<double>{9380, 2, 1, 5}));
  std::vector<Value>& text = u.arguments(1);
  text[0].setString(L"a");
  EXPECT_EQ(errorOfSimulationValue(call(QorCompound, text)), errorvalue::value);
  std::vector<Value>& deductible = u.arguments(2);
  deductible[0].setNumber(2);
  deductible[1].setString(L"x");
  EXPECT_EQ(errorOfSimulationValue(call(QorCompound, deductible)), errorvalue::value);
  // An error in a parameter is returned as it is, while text in the same place gives #VALUE!.
  deductible[1].makeError(errorvalue::div0);
  EXPECT_EQ(errorOfSimulationValue(call(QorCompound, deductible)), errorvalue::div0);
}

TEST_F(SimulationFunctionsTest, SimulationParameterOverTheSimulations) {
  struct Case {
    std::int32_t simulation, simulations, runKind;
    std::vector<double> arguments;
    double expected;
  };
  // The range is split evenly over the simulations: lower + (s - 1) / (S - 1) * (upper - lower),
  // so simulation 2 of 3 gives 10 + 1/2 * 10 = 15. A single simulation has no such step and gives
  // the lower end. In the last case the base value 12 is given but not used, since this is no
  // registration pass.
  const Case cases[] = {
      {1, 3, 6, {10, 20}, 10}, {2, 3, 6, {10, 20}, 15}, {3, 3, 7, {10, 20}, 20},
      {2, 3, 0, {10, 20}, 15}, {1, 1, 6, {10, 20}, 10}, {2, 3, 0, {10, 20, 12}, 15},
  };
  for (const Case& c : cases) {
    inSimulation(c.simulation, c.simulations, c.runKind);
    EXPECT_EQ(callIndexed(QorSimParam, 0, c.arguments).number, c.expected)
        << c.simulation << " of " << c.simulations << " run kind " << c.runKind;
  }
}

TEST_F(SimulationFunctionsTest, SimulationParameterKeepsItsRecord) {
  CalcParameterRecord& record = parameterRecord();
  inSimulation(2, 3, 0);
  u.context.registrationPass = true;
  // Simulation 2 of 3 would give 15, but with run kind 0 the registration pass answers with the
  // base value. The record still receives the range and one point for each simulation.
  EXPECT_EQ(callIndexed(QorSimParam, 1, {10, 20, 12}).number, 12);  // the base value
  EXPECT_EQ(record.lower, 10);
  EXPECT_EQ(record.upper, 20);
  EXPECT_EQ(record.pointNumbers, (std::vector<double>{10, 15, 20}));

  // A table wraps around; under a simulation run kind its element serves.
  inSimulation(5, 5, 6);
  // Simulation 5 over three elements takes element (5 - 1) % 3 = 1 counted from 0, which is 2. The
  // points repeat in the same way until there are five.
  std::vector<Value>& table = u.arguments(1);
  ASSERT_TRUE(table[0].makeArray(1, 3));
  for (std::int32_t i = 0; i < 3; ++i) table[0].array->at(0, i).setNumber(i + 1);
  EXPECT_EQ((*QorSimParam(nullptr, 1, 1, table.data(), &u.context)).number, 2);
  EXPECT_EQ(record.pointNumbers, (std::vector<double>{1, 2, 3, 1, 2}));

  // An element of another type than the first: error 100 and #VALUE!.
  table[0].array->at(0, 0).setString(L"a");
  u.context.clearError(-1);
  EXPECT_EQ(errorOfSimulationValue(*QorSimParam(nullptr, 1, 1, table.data(), &u.context)),
            errorvalue::value);
  EXPECT_EQ(u.context.errorCode, kErrorCalcParamType);
}

TEST_F(SimulationFunctionsTest, SimulationTableHasNoWrapAround) {
  std::vector<Value>& args = u.arguments(1);
  ASSERT_TRUE(args[0].makeArray(2, 3));
  // Filled row by row with 10 to 60. Simulation 5 takes the fifth element in that order;
  // simulation 7 is past the sixth and gives #N/A instead of starting over.
  for (std::int32_t k = 0; k < 6; ++k) args[0].array->at(k / 3, k % 3).setNumber(10 * (k + 1));
  inSimulation(5, 7, 6);
  EXPECT_EQ(call(fnRISK_SIMTABLE, args).number, 50);  // row 2, column 2
  inSimulation(7, 7, 6);
  EXPECT_EQ(errorOfSimulationValue(call(fnRISK_SIMTABLE, args)), errorvalue::na);
  // With no simulation in the context the first element answers.
  u.context.simulation.reset();
  EXPECT_EQ(call(fnRISK_SIMTABLE, args).number, 10);
}

TEST_F(SimulationFunctionsTest, SimulationInformationTexts) {
  // Asked before inSimulation(), so there is no record to report on.
  EXPECT_EQ(errorOfSimulationValue(callNumbers(QorSimulationInfo, {6, 1})), errorvalue::na);
  inSimulation(1, 4, 6);
  u.context.simulation->trialCount = 100;
  u.context.simulation->seed = 42;
  u.context.simulation->generatorKind = 3;
  u.context.simulation->samplingMethod = 2;
  struct Case {
    std::vector<double> arguments;
    const wchar_t* text;  // null: #N/A
  };
  // The first number selects the item, the second whether a label precedes it: 1 gives "Trials:
  // 100", while 0 or no second argument gives the bare text. NaN counts as asking for the label.
  // Selectors that name no item, including one too large for an integer, give #N/A.
  const Case cases[] = {
      {{6, 1}, L"Random generator: Mersenne Twister"},
      {{7}, L"true"},
      {{3}, L"4"},
      {{4, 1}, L"Trials: 100"},
      {{5, std::nan("")}, L"Seed: 42"},
      {{8, 0}, L"Latin Hypercube"},
      {{2}, nullptr},
      {{9}, nullptr},
      {{1e12}, nullptr},
  };
  for (const Case& c : cases) {
    const Value& v = callNumbers(QorSimulationInfo, c.arguments);
    if (c.text)
      EXPECT_EQ(v.text, c.text) << c.arguments[0];
    else
      EXPECT_EQ(errorOfSimulationValue(v), errorvalue::na) << c.arguments[0];
  }
  u.context.simulation->generatorKind = 17;
  // With this flag the number of simulations is reported as 1, although the dimension still counts
  // 4.
  u.context.simulation->singleSimulation = 1;
  EXPECT_EQ(callNumbers(QorSimulationInfo, {6}).text, L"Lecuyer CMRG");
  EXPECT_EQ(callNumbers(QorSimulationInfo, {3}).text, L"1");
}

// QorVary hands its variable to the distribution function of the name:
// the kept distribution tells which one, with which parameters.
TEST_F(SimulationFunctionsTest, VaryChoosesTheDistribution) {
  struct Case {
    std::vector<double> numbers;
    const wchar_t* name;  // null: none given
    DistKind kind;
    double mean;
  };
  // Means: PERT (a + 4m + b) / 6, triangular (a + m + b) / 3, uniform
  // (a + b) / 2, a normal with 90 and 120 at its 1st and 99th percentiles
  // 105.
  const Case cases[] = {
      {{100, 10, 20, 0}, L"PERT", 41, (90 + 400 + 120) / 6.0},
      {{100, 10, 20, 0}, L"normal", 36, 105},
      {{100, 10, 20, 0}, L"Uniform", 50, 105},
      {{100, 0, 20}, nullptr, 48, 320 / 3.0},
      {{5, 1, 9, 2}, nullptr, 48, 5},
      {{5, 2, 3, 1}, L"triang", 48, 16 / 3.0},
  };
  for (const Case& c : cases) {
    // Drops the distribution of the previous round, so the checks below can only see one made by
    // this call.
    u.variable(1).keptDist.reset();
    // The name belongs in the fifth place, behind the four numbers; without a name the call ends
    // with the numbers.
    std::vector<Value>& args = u.arguments(c.name ? 5 : c.numbers.size());
    for (std::size_t i = 0; i < c.numbers.size(); ++i) args[i].setNumber(c.numbers[i]);
    if (c.name) args[4].setString(c.name);
    u.singleTrial(1);
    const Value& v =
        *QorVary(nullptr, 1, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
    // The drawn value only has to be finite; which distribution was chosen, and with which
    // parameters, is read from the kind and mean of the kept one.
    EXPECT_TRUE(std::isfinite(v.number)) << (c.name ? c.name : L"");
    ASSERT_TRUE(u.variable(1).keptDist) << (c.name ? c.name : L"");
    EXPECT_EQ(u.variable(1).keptDist->kind, c.kind);
    EXPECT_NEAR(u.variable(1).keptDist->mean(), c.mean, 1e-9);
  }
}

TEST_F(SimulationFunctionsTest, VaryRefusesDisorderedRangesAndUnknownNames) {
  // A negative lower distance puts the low end at 110, above the base value 100. In the next call
  // the ends 9 and 1 are given in reverse order.
  EXPECT_EQ(errorOfSimulationValue(callIndexed(QorVary, 1, {100, -10, 20})), errorvalue::num);
  EXPECT_EQ(errorOfSimulationValue(callIndexed(QorVary, 1, {5, 9, 1, 2})), errorvalue::num);
  std::vector<Value>& args = u.arguments(5);
  // Writes 100, 10, 10, 10; the line after it turns the fourth number into 0, so the range itself
  // is in order and only the name can fail.
  for (std::int32_t i = 0; i < 4; ++i) args[i].setNumber(i == 0 ? 100 : 10);
  args[3].setNumber(0);
  args[4].setString(L"foo");
  EXPECT_EQ(errorOfSimulationValue(*QorVary(nullptr, 1, 5, args.data(), &u.context)),
            errorvalue::na);
  // A number where the name belongs is an argument of the wrong type and gives #VALUE!, while an
  // unknown text gives #N/A.
  args[4].setNumber(1);
  EXPECT_EQ(errorOfSimulationValue(*QorVary(nullptr, 1, 5, args.data(), &u.context)),
            errorvalue::value);
}

}  // namespace
}  // namespace kelvo
