/*
 * Tests the statistics functions on two sources of data. The first fixture passes literal numbers,
 * arrays, texts and errors through call(), which turns short Argument descriptions into values.
 * ReferencedOutputTest adds a formula table in which entry 0 is an output with stored trials and
 * entry 1 the formula reading it; callOnOutput() passes an argument located at that output. The
 * evaluation mode, the registration pass, the run kind and the reader's role then decide whether
 * the stored trials, the argument's own number, a recorded request or an error is the answer.
 */
#include "kelvomod/uncertainty/statistics/StatisticsFunctions.h"

#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/SimulationRecord.h"

#include "support/FunctionResults.h"
#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

using test::err;
using test::holdsError;
using test::holdsNumber;
using test::num;
using test::Outcome;
using test::UncertaintyContext;
using StatisticEntry = Value* (*)(Value*, std::int32_t, Value*, Context*);

// As a single argument this is passed as a real NaN; inside an array, fill() leaves that element
// as makeArray() made it.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// One argument of a call: a number, an array of numbers, a text or an
// error value.
struct Argument {
  enum Kind { number, array, text, error, omittedByCount } kind = number;
  double x = 0;
  std::vector<double> values = {};
  ErrorValueCode code = 0;
};
Argument n(double x) { return {Argument::number, x}; }
Argument a(std::vector<double> values) { return {Argument::array, 0, std::move(values)}; }
Argument text() { return {Argument::text}; }
Argument e(ErrorValueCode code) { return {Argument::error, 0, {}, code}; }

class StatisticsFunctionsTest : public ::testing::Test {
 protected:
  // Builds the arguments and calls the function directly, so the argument count it sees is exactly
  // the number of descriptions given.
  const Value* call(StatisticEntry f, const std::vector<Argument>& arguments) {
    std::vector<Value>& args = u.arguments(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) fill(args[i], arguments[i]);
    return f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  static void fill(Value& v, const Argument& argument) {
    switch (argument.kind) {
      case Argument::number:
        v.setNumber(argument.x);
        break;
      case Argument::text:
        v.setString(L"a");
        break;
      case Argument::error:
        v.setError(argument.code);
        break;
      case Argument::array:
        ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(argument.values.size())));
        // Elements given as NaN are skipped, so an array made only of them holds no number at all;
        // the "of nothing" cases rely on this.
        for (std::size_t i = 0; i < argument.values.size(); ++i)
          if (!std::isnan(argument.values[i]))
            v.array->at(0, static_cast<std::int32_t>(i)).setNumber(argument.values[i]);
        break;
      default:
        break;
    }
  }

  UncertaintyContext u;
};

// Mean 2.5, with a sum of squared deviations of 5: the variance is 1.25 with divisor 4 and 5/3
// with divisor 3.
const std::vector<double> kOneToFour = {1, 2, 3, 4};

// Statistics of literal arguments and the parameter checks of each kind of
// member. Expected values: NumPy/SciPy (numpy.percentile, the t-free normal
// interval mean -/+ norm.ppf(0.975) s / sqrt(n), ...).
TEST_F(StatisticsFunctionsTest, LiteralArgumentsAndParameterChecks) {
  // Several rows fix how a wrong parameter is answered, which differs by function: an error passes
  // through QorPercentile unchanged but becomes #VALUE! in QorMeanCI, and text gives #NUM! in the
  // former and #VALUE! in QorMeanCIB. The type of the bound is checked before the range of the
  // confidence, so a confidence of 2 with a text bound gives #VALUE!.
  struct Case {
    const char* name;
    StatisticEntry f;
    std::vector<Argument> arguments;
    // Either a number or an error code; an error code of 0 means that a number is expected.
    Outcome expected;
  };
  // Some values by hand: QorQtoX at 0.25 is the 0.75 percentile, at position 0.75 * 3 = 2.25,
  // hence 3.25. QorBVaR at 0.95 negates the 0.05 percentile of 1 to 10, 1 + 0.05 * 9 = 1.45. The
  // semivariance about 2.5 is (1.5^2 + 0.5^2) / 4 = 0.625, divided by all four values. Kurtosis
  // divides the fourth moment with divisor n by the squared variance with divisor n - 1: 2.5625 /
  // (5/3)^2 = 0.9225. The half-sample mode takes the closest pair, 1 and 2, and gives 1.5. Trial
  // 2.7 is cut to 2.
  const Case cases[] = {
      {"percentile 0", QorPercentile, {a(kOneToFour), n(0)}, num(1)},
      {"percentile 1", QorPercentile, {a(kOneToFour), n(1)}, num(4)},
      {"percentile 0.5", QorPercentile, {a(kOneToFour), n(0.5)}, num(2.5)},
      {"percentile 1.2", QorPercentile, {a(kOneToFour), n(1.2)}, err(errorvalue::num)},
      {"percentile NaN", QorPercentile, {a(kOneToFour), n(kNoNumber)}, err(errorvalue::num)},
      {"percentile text", QorPercentile, {a(kOneToFour), text()}, err(errorvalue::num)},
      {"percentile error",
       QorPercentile,
       {a(kOneToFour), e(errorvalue::div0)},
       err(errorvalue::div0)},
      {"ptox runs percentile", QorPtoX, {a(kOneToFour), n(0.5)}, num(2.5)},
      {"qtox runs percentileD", QorQtoX, {a(kOneToFour), n(0.25)}, num(3.25)},
      {"bvar", QorBVaR, {a({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), n(0.95)}, num(-1.45)},
      {"cvar", QorCVaR, {a({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), n(0.95)}, num(1)},
      {"meanci error", QorMeanCI, {a(kOneToFour), e(errorvalue::na)}, err(errorvalue::value)},
      {"meanci 1", QorMeanCI, {a(kOneToFour), n(1)}, err(errorvalue::num)},
      {"meancib lower", QorMeanCIB, {a(kOneToFour), n(0.95)}, num(1.2348486881183378)},
      {"meancib upper", QorMeanCIB, {a(kOneToFour), n(0.95), n(0)}, num(3.765151311881662)},
      {"meancib text bound before range",
       QorMeanCIB,
       {a(kOneToFour), n(2), text()},
       err(errorvalue::value)},
      {"citrials accuracy 0", QorCITrials, {a(kOneToFour), n(0.95), n(0)}, err(errorvalue::num)},
      {"citrials text", QorCITrials, {a(kOneToFour), n(0.95), text()}, err(errorvalue::value)},
      {"percentileci error",
       QorPercentileCI,
       {a(kOneToFour), e(errorvalue::na), n(0.9)},
       err(errorvalue::na)},
      {"percentileci text",
       QorPercentileCI,
       {a(kOneToFour), n(0.5), text()},
       err(errorvalue::value)},
      {"percentileci range", QorPercentileCI, {a(kOneToFour), n(0.5), n(1)}, err(errorvalue::num)},
      {"target counts equal values", QorTarget, {a(kOneToFour), n(2)}, num(0.5)},
      {"targetd", QorTargetD, {a(kOneToFour), n(1)}, num(0.75)},
      {"xtoq runs targetd", QorXtoQ, {a(kOneToFour), n(1)}, num(0.75)},
      {"target text", QorTarget, {a(kOneToFour), text()}, err(errorvalue::num)},
      {"targetci confidence", QorTargetCI, {a(kOneToFour), n(2), n(1.5)}, err(errorvalue::num)},
      {"targetci error",
       QorTargetCI,
       {a(kOneToFour), n(2), e(errorvalue::ref)},
       err(errorvalue::ref)},
      {"semivar about the mean", QorSemiVar, {a(kOneToFour)}, num(0.625)},
      {"semivar below 0", QorSemiVar, {a({-2, -1, 1, 2}), n(1), n(0)}, num(0.75)},
      {"semivar power 0", QorSemiVar, {a(kOneToFour), n(0)}, err(errorvalue::num)},
      {"semidev power text", QorSemiDev, {a(kOneToFour), text()}, err(errorvalue::num)},
      {"semidev power infinite", QorSemiDev, {a(kOneToFour), n(HUGE_VAL)}, err(errorvalue::num)},
      {"semivar power NaN", QorSemiVar, {a(kOneToFour), n(kNoNumber)}, err(errorvalue::num)},
      {"semidev2 root of semivar2", QorSemiDev2, {a(kOneToFour)}, num(std::sqrt(0.625))},
      {"semidev2 upper", QorSemiDev2, {a(kOneToFour), n(0)}, num(0.7905694150420949)},
      {"semivar2 error", QorSemiVar2, {a(kOneToFour), e(errorvalue::na)}, err(errorvalue::na)},
      {"mode repeats", QorMode, {a({1, 2, 2, 3, 3})}, num(2)},
      {"mode half-sample", QorMode, {a({1, 2, 4, 8})}, num(1.5)},
      {"mode of nothing", QorMode, {a({kNoNumber, kNoNumber})}, err(errorvalue::na)},
      {"max of nothing", QorMax, {a({kNoNumber, kNoNumber})}, err(errorvalue::num)},
      {"median of four", QorMedian, {a({4, 1, 3, 2})}, num(2.5)},
      {"stdev of one value", QorStdDev, {n(5)}, err(errorvalue::num)},
      {"stderr divisor n", QorStdErr, {a(kOneToFour)}, num(std::sqrt(1.25 / 4))},
      {"kurtosis", QorKurtosis, {a(kOneToFour)}, num(0.9225)},
      {"stddevci",
       QorStdDevCI,
       {a({1, 2, 3, 4, 5, 6, 7, 8, 9, 30}), n(0.95)},
       num(7.403435493511857)},
      {"mean of a literal", QorMean, {n(5)}, num(5)},
      {"mean of text", QorMean, {text()}, err(errorvalue::value)},
      {"mean of an error", QorMean, {e(errorvalue::div0)}, err(errorvalue::div0)},
      {"data trial", QorData, {a({4, 5, 6}), n(2.7)}, num(5)},
      {"data beyond", QorData, {a({4, 5, 6}), n(4)}, err(errorvalue::num)},
      {"data negative", QorData, {a({4, 5, 6}), n(-1)}, err(errorvalue::num)},
      {"data NaN", QorData, {a({4, 5, 6}), n(kNoNumber)}, err(errorvalue::num)},
      {"frequency one bin", QorFrequency, {a({1, 2, 3, 4, 5}), n(0), n(1)}, num(5)},
      {"frequency no bin", QorFrequency, {a({1, 2, 3, 4, 5}), n(0), n(0)}, err(errorvalue::num)},
      {"frequency NaN bins",
       QorFrequency,
       {a({1, 2, 3, 4, 5}), n(0), n(kNoNumber)},
       err(errorvalue::num)},
      {"frequency huge bins",
       QorFrequency,
       {a({1, 2, 3, 4, 5}), n(0), n(1e12)},
       err(errorvalue::num)},
      {"frequency text type",
       QorFrequency,
       {a({1, 2, 3, 4, 5}), text(), n(3)},
       err(errorvalue::num)},
      {"frequency NaN type",
       QorFrequency,
       {a({1, 2, 3, 4, 5}), n(kNoNumber), n(3)},
       err(errorvalue::num)},
      {"frequency error type",
       QorFrequency,
       {a({1, 2, 3, 4, 5}), e(errorvalue::na), n(3)},
       err(errorvalue::na)},
  };
  for (const Case& c : cases) {
    const Value* r = call(c.f, c.arguments);
    // A result of kind integer is accepted where a number is expected and compared exactly; other
    // results go through matches() with its tolerance.
    if (c.expected.error == 0 && r->kind == kind::integer)
      EXPECT_EQ(r->number, c.expected.number) << c.name;
    else
      EXPECT_TRUE(test::matches(r, c.expected, 1e-14)) << c.name;
  }
}

TEST_F(StatisticsFunctionsTest, SubstitutesAnswerForNonFiniteStatisticsInTheAnalysisModes) {
  // One value has no deviation and gives #NUM! in the test above. In this mode a fixed finite
  // number takes its place, such as 1 for the deviation or 3 for the kurtosis.
  u.context.evalMode = kind::degreeMap;
  EXPECT_TRUE(holdsNumber(call(QorStdDev, {n(5)}), 1));
  EXPECT_TRUE(holdsNumber(call(QorVariance, {n(5)}), 1));
  EXPECT_TRUE(holdsNumber(call(QorKurtosis, {n(5)}), 3));
  EXPECT_TRUE(holdsNumber(call(QorSkewness, {n(5)}), 0.1));
  // An accuracy of 0 is refused with #NUM! in an ordinary call, as the table above shows, but here
  // it also gets a substitute.
  EXPECT_TRUE(holdsNumber(call(QorCITrials, {a(kOneToFour), n(0.95), n(0)}), 1));
  // Without a substitute the error stays.
  EXPECT_TRUE(holdsError(call(QorMax, {a({kNoNumber, kNoNumber})}), errorvalue::num));
}

// Boundaries 3, 1 need not be sorted: each count stands in the row of its own boundary. Type 0
// counts 2 and 3 for boundary 3, only 1 for boundary 1, and 4 and 5 in the extra last row. Type 1
// counts everything up to a boundary (3, 1, then all 5). Type 2 counts from a bin upwards: all 5,
// the 4 values above 1, the 2 above 3.
TEST_F(StatisticsFunctionsTest, FrequencyCountsAtTheBoundariesPositions) {
  const struct {
    double type;
    std::vector<double> boundaries;
    std::vector<double> counts;
  } cases[] = {{0, {3, 1}, {2, 1, 2}}, {1, {3, 1}, {3, 1, 5}}, {2, {1, 3}, {5, 4, 2}}};
  for (const auto& c : cases) {
    const Value* r = call(QorFrequency, {a({1, 2, 3, 4, 5}), n(c.type), a(c.boundaries)});
    ASSERT_EQ(r->kind, kind::array);
    ASSERT_EQ(r->array->rows, 3);
    ASSERT_EQ(r->array->columns, 1);
    for (std::int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(r->array->at(i, 0).number, c.counts[i]) << c.type << " row " << i;
  }
  // A number instead of an array asks for that many equal bins and adds no extra row. Four bins
  // over 1 to 5 are 1 wide, and the first holds both 1 and 2.
  const Value* equalBins = call(QorFrequency, {a({1, 2, 3, 4, 5}), n(0), n(4)});
  ASSERT_EQ(equalBins->kind, kind::array);
  EXPECT_EQ(equalBins->array->rows, 4);
  EXPECT_EQ(equalBins->array->at(0, 0).number, 2);  // the least value falls in the first bin
}

// QorPercentiles against NumPy's percentile of 100 sin(i), i = 1..1000
// (rows 1, 37, 50 and 99), and row by row against QorPercentile, also with
// a NaN among the values (each row then selected on its own).
TEST_F(StatisticsFunctionsTest, PercentilesGiveNinetyNineRows) {
  std::vector<double> x;
  for (int i = 1; i <= 1000; ++i) x.push_back(100 * std::sin(i));
  const Value* r = call(QorPercentiles, {a(x)});
  ASSERT_EQ(r->kind, kind::array);
  ASSERT_EQ(r->array->rows, 99);
  ASSERT_EQ(r->array->columns, 1);
  const struct {
    std::int32_t row;
    double expected;
  } numpy[] = {{1, -99.92135191563898},
               {37, -39.083700760094644},
               {50, 0.0015072176666048407},
               {99, 99.95183080122476}};
  for (const auto& c : numpy)
    EXPECT_NEAR(r->array->at(c.row - 1, 0).number, c.expected, 1e-12) << c.row;
  // The second round leaves one of the 1000 elements without a number, and both functions have to
  // skip it alike.
  for (bool withNaN : {false, true}) {
    if (withNaN) x[500] = kNoNumber;
    // Copies the rows out first, so the comparison does not depend on the returned array outliving
    // the QorPercentile calls that follow.
    std::vector<double> rows;
    const Value* all = call(QorPercentiles, {a(x)});
    for (std::int32_t i = 0; i < 99; ++i) rows.push_back(all->array->at(i, 0).number);
    // Compared for exact equality, so the function for all rows has to interpolate just as the
    // single one does, with i / 100.0 as the level.
    for (std::int32_t i = 1; i <= 99; ++i)
      EXPECT_EQ(rows[i - 1], call(QorPercentile, {a(x), n(i / 100.0)})->number) << i << withNaN;
  }
  // A single number is enough as data and still gives the full 99 rows.
  EXPECT_EQ(call(QorPercentiles, {n(3)})->array->rows, 99);
}

// A formula table with the simulation output B7 (entry 0) holding stored
// trials, and the formula being evaluated (entry 1).
class ReferencedOutputTest : public StatisticsFunctionsTest {
 protected:
  ReferencedOutputTest() {
    Context& c = u.context;
    c.formulaTable = std::make_unique<FormulaTable>(&c);
    for (std::int32_t i = 0; i < 2; ++i) {
      auto* entry = new FormulaEntry;
      entry->value.setContext(&c);
      entry->cell.sheet = 1;
      // Entry 0 lies in row 7 and entry 1 in row 8, both in column 2, so that a location can be
      // matched to its entry.
      entry->cell.row = 7 + i;
      entry->cell.column = 2;
      // Set on both entries so that the registration test can see it removed from the reader.
      entry->flags = entryflag::fixedStructure;
      c.formulaTable->entryLists[0].append(entry);
      c.formulaTable->entries.push_back(entry);
    }
    c.formulaTable->count = 2;
    // The reader is the formula being evaluated; the output is only reached through the argument's
    // location.
    c.formulaIndex = 1;
    storeTrials({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
  FormulaEntry& output() { return *u.context.formulaTable->entries[0]; }
  FormulaEntry& reader() { return *u.context.formulaTable->entries[1]; }
  void storeTrials(const std::vector<double>& trials) {
    ASSERT_TRUE(
        output().value.setKindSized(kind::valueVector, static_cast<std::int32_t>(trials.size())));
    auto& vec = static_cast<CVarVec&>(*output().value.payload);
    // Items are counted from 1: trial 1 is stored in items[1], as in the completion flags further
    // down.
    for (std::size_t i = 0; i < trials.size(); ++i) vec.items[i + 1].setNumber(trials[i]);
  }
  // A call whose first argument came from B7 (its own number: 100).
  const Value* callOnOutput(StatisticEntry f, std::vector<Argument> parameters = {}) {
    std::vector<Value>& args = u.arguments(parameters.size() + 1);
    // Differs from the mean 5.5 of the stored trials, so the result shows which of the two sources
    // was read.
    args[0].setNumber(100);
    args[0].location = std::make_unique<CellLocation>();
    args[0].location->set(1, 7, 2, 7, 2, 0);
    if (cachedOnLocation_) {
      // The mask carries the index of the formula entry found for the location. Setting it here
      // spares the function the search; the tests that turn this off check what happens without
      // it.
      args[0].location->mask = std::make_unique<CellMask>(args[0].location.get());
      args[0].location->mask->formulaEntry = 0;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) fill(args[i + 1], parameters[i]);
    lastLocationEntry_ = -1;
    const Value* r = f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
    // Read back after the call, because the function may have attached a mask of its own; -1 means
    // that the location still has none.
    if (args[0].location->mask) lastLocationEntry_ = args[0].location->mask->formulaEntry;
    return r;
  }
  void cacheOnLocation(bool on) { cachedOnLocation_ = on; }
  // The error code counts only while an error is recorded, so a code left behind without one is
  // reported as kNoError.
  std::int32_t recordedError() const {
    return u.context.errorCount > 0 ? u.context.errorCode : kNoError;
  }

  bool cachedOnLocation_ = true;
  std::int32_t lastLocationEntry_ = -1;
};

TEST_F(ReferencedOutputTest, StatisticsOfTheStoredTrialsInTheReadingModes) {
  // In this mode the function reads the trials through the cached entry instead of the argument's
  // own number.
  u.context.evalMode = kind::trialVector;
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 5.5));
  EXPECT_TRUE(holdsNumber(callOnOutput(QorPercentile, {n(0.5)}), 5.5));
  // In an ordinary formula the value-at-risk level is turned (x -> 1 - x);
  // roles 3, 4, 8 and 9 keep it, 3 and 4 also read the upper tail.
  EXPECT_TRUE(holdsNumber(callOnOutput(QorBVaR, {n(0.95)}), -9.55, 1e-15));
  // Role 0 turned the level, so the result above was the negated 0.95 percentile, 1 + 0.95 * 9 =
  // 9.55. Role 8 keeps it and gives the negated 0.05 percentile, 1.45.
  reader().role = 8;
  EXPECT_TRUE(holdsNumber(callOnOutput(QorBVaR, {n(0.95)}), -1.45, 1e-15));
  EXPECT_TRUE(holdsNumber(callOnOutput(QorCVaR, {n(0.95)}), 1));
  // The upper tail: the mean of the values at or above the 5th percentile.
  reader().role = 3;
  // The 0.05 percentile is 1.45; the values above it are 2 to 10, with the mean 54 / 9 = 6.
  EXPECT_TRUE(holdsNumber(callOnOutput(QorCVaR, {n(0.95)}), 6));
  reader().role = 0;
  // Percentiles row by row from the stored trials.
  const Value* rows = callOnOutput(QorPercentiles);
  ASSERT_EQ(rows->kind, kind::array);
  // Row 50 is the median. Row 99 lies at 1 + 0.99 * 9 = 9.91.
  EXPECT_DOUBLE_EQ(rows->array->at(49, 0).number, 5.5);
  EXPECT_DOUBLE_EQ(rows->array->at(98, 0).number, 9.91);
  // Without a cached entry the argument's own numbers serve.
  cacheOnLocation(false);
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 100));
}

TEST_F(ReferencedOutputTest, FailedTrialsAreLeftOutWithADiagnostic) {
  u.context.evalMode = kind::number;
  u.context.simulation = std::make_unique<SimulationRecord>();
  u.context.simulation->trialCount = 10;
  // Counted from 1 with element 0 unused: trials 1 to 9 are complete and trial 10 is not, which
  // leaves the mean 45 / 9 = 5 instead of 5.5.
  u.context.simulation->trialCompleted = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 5));
  EXPECT_EQ(u.context.diagnostics->typeCounts[7], 1);  // type 9
  // The percentiles from one sorted copy leave the same trials out.
  const Value* rows = callOnOutput(QorPercentiles);
  ASSERT_EQ(rows->kind, kind::array);
  std::vector<double> all;
  for (std::int32_t i = 0; i < 99; ++i) all.push_back(rows->array->at(i, 0).number);
  // The function for all rows must drop the same failed trial as the single one, so the two are
  // compared exactly.
  for (std::int32_t i = 1; i <= 99; ++i)
    EXPECT_EQ(all[i - 1], callOnOutput(QorPercentile, {n(i / 100.0)})->number) << i;
  // With nine values left the first percentile is 1 + 0.01 * 8 = 1.08; with all ten it would be
  // 1.09.
  EXPECT_DOUBLE_EQ(all[0], 1.08);  // trials 1 to 9
}

TEST_F(ReferencedOutputTest, StatisticsRefusedToOutputsAndOutsideFormulas) {
  u.context.evalMode = kind::number;
  // With role 10 even the mean is refused, unlike in the cases further down.
  reader().role = 10;
  EXPECT_TRUE(holdsError(callOnOutput(QorMode), errorvalue::ref));
  EXPECT_EQ(recordedError(), kErrorOutputDependsOnStatistics);
  u.context.clearError(-1);
  EXPECT_TRUE(holdsError(callOnOutput(QorMean), errorvalue::ref));
  u.context.clearError(-1);
  // No formula being evaluated, or run kind 10: only the mean is answered.
  reader().role = 0;
  // Points past the two entries, so no formula counts as being evaluated.
  u.context.formulaIndex = 5;
  EXPECT_TRUE(holdsError(callOnOutput(QorStdDev), errorvalue::ref));
  EXPECT_EQ(recordedError(), kErrorOutputDependsOnStatistics);
  u.context.clearError(-1);
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 5.5));
  // Back to a valid formula, so that the run kind alone causes the next refusal.
  u.context.formulaIndex = 1;
  u.context.runKind = 10;
  EXPECT_TRUE(holdsError(callOnOutput(QorMax), errorvalue::ref));
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 5.5));
}

TEST_F(ReferencedOutputTest, MeanOfAnEntryWithoutTrials) {
  u.context.evalMode = kind::number;
  // Replaces the trials by a single number, which is taken as a sum over accumulatedCount values:
  // 30 / 3 = 10.
  output().value.setNumber(30);
  output().accumulatedCount = 3;
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 10));
  // An active entry's value is its mean already.
  output().active = 1;
  // Set together with the entry's active mark; the value is then no longer divided by the count.
  u.context.formulaTable->tracking = 1;
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 30));
  // Other statistics come from the argument.
  EXPECT_TRUE(holdsError(callOnOutput(QorStdDev), errorvalue::num));
}

TEST_F(ReferencedOutputTest, RegistrationPassRecordsTheRequest) {
  u.registrationPass();
  // Without the cached entry the function has to find the output from the cell location by itself;
  // the check of lastLocationEntry_ shows that it stored index 0 there.
  cacheOnLocation(false);
  // Parameters are not checked in this pass.
  const Value* r = callOnOutput(QorPercentile, {n(7)});
  // The level 7 would be out of range in an ordinary call. Here the answer is a plain integer 0
  // and the request is what matters.
  EXPECT_EQ(r->kind, kind::integer);
  EXPECT_EQ(r->number, 0);
  EXPECT_EQ(lastLocationEntry_, 0);
  // Each statistic leaves its own number with the output, 6 for the percentile; later requests are
  // appended in the order of the calls.
  EXPECT_EQ(output().statisticRequests, std::vector<std::int32_t>{6});
  ASSERT_NE(reader().statisticRefs.first(), nullptr);
  EXPECT_EQ(*reader().statisticRefs.first(), 1);
  // Asking for a statistic takes the fixedStructure mark away from the formula that asks.
  EXPECT_EQ(reader().flags & entryflag::fixedStructure, 0);
  callOnOutput(QorFrequency, {n(0), n(3)});
  callOnOutput(QorData);
  EXPECT_EQ(output().statisticRequests, (std::vector<std::int32_t>{6, 18, 0}));
  // A literal first argument has no entry to refer to.
  EXPECT_TRUE(holdsError(call(QorPercentile, {a(kOneToFour), n(0.5)}), errorvalue::ref));
  EXPECT_EQ(recordedError(), kErrorUncertainFunctionIndex);
}

TEST_F(ReferencedOutputTest, DependencyListMode) {
  u.context.evalMode = kind::dimensionList;
  // The argument is an ordinary number here, so nothing is recorded as an error; the cases below
  // pass a dependency list instead.
  const Value* plain = callOnOutput(QorMean);
  EXPECT_EQ(plain->kind, kind::integer);
  EXPECT_EQ(recordedError(), kNoError);
  // A dependency list of an output without per-element record.
  std::vector<Value>& args = u.arguments(1);
  // The list has no location yet, so no output can be found for it. Once it is placed at B7 the
  // output is found, and the error changes to the one for cube outputs.
  ASSERT_TRUE(args[0].setKind(kind::dimensionList));
  QorMean(nullptr, 1, args.data(), &u.context);
  EXPECT_EQ(recordedError(), kErrorUncertainFunctionIndex);
  u.context.clearError(-1);
  args[0].location = std::make_unique<CellLocation>();
  args[0].location->set(1, 7, 2, 7, 2, 0);
  QorMean(nullptr, 1, args.data(), &u.context);
  EXPECT_EQ(recordedError(), kErrorCubeOutputInStatistics);
}

TEST_F(ReferencedOutputTest, GradientModeMeanIsTheOutputItself) {
  // The cached entry and its trials are there, but in this mode the argument's own number 100
  // passes through, for the median as well as the mean.
  u.context.evalMode = kind::gradient;
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMean), 100));
  EXPECT_TRUE(holdsNumber(callOnOutput(QorMedian), 100));
}

}  // namespace
}  // namespace kelvo
