#include "kelvomod/uncertainty/tables/TableDistributionFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ValueArray.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using TableEntry = UncertaintyContext::MemberEntry;

// An argument: a number (one cell, asArray false) or a one-row array.
struct TableArg {
  std::vector<double> cells;
  bool asArray = true;
};
TableArg scalarArg(double x) { return {{x}, false}; }

class TableMembersTest : public ::testing::Test {
 protected:
  TableMembersTest() { u.prepareUniforms(10); }

  std::vector<Value>& fill(const std::vector<TableArg>& list) {
    std::vector<Value>& args = u.arguments(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TableArg& a = list[i];
      if (!a.asArray) {
        args[i].setNumber(a.cells[0]);
        continue;
      }
      EXPECT_TRUE(args[i].makeArray(1, static_cast<std::int32_t>(a.cells.size())));
      for (std::size_t k = 0; k < a.cells.size(); ++k)
        args[i].array->at(0, static_cast<std::int32_t>(k)).setNumber(a.cells[k]);
    }
    return args;
  }
  const Value& call(TableEntry entry, std::vector<Value>& args) {
    return *entry(nullptr, 1, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  // The number drawn for variable 1 in trial 4 at the prepared uniform `at`.
  double drawAt(TableEntry entry, const std::vector<TableArg>& list, double at) {
    u.singleTrial(4);
    u.registry().uniformTrials[1][4] = at;
    const Value& x = call(entry, fill(list));
    EXPECT_EQ(x.kind, kind::number);
    return x.number;
  }
  ErrorValueCode errorOf(TableEntry entry, std::vector<Value>& args) {
    u.singleTrial(1);
    const Value& x = call(entry, args);
    return x.kind == kind::error ? errorValueFromNumber(x.number) : 0;
  }

  UncertaintyContext u;
};

// Quantiles worked by hand from each table: the cumulative polygon through
// (0, 0), (2, 0.3), (5, 0.8), (10, 1) (and its descending twin); the
// triangle on [0, 10] with its peak at 5 (SciPy triang(0.5, scale=10));
// the bins [0, 5) and [5, 10] of masses 1/4 and 3/4; the values 1, 2, 3 of
// masses 1/4, 1/2, 1/4 kept with their weights when sorted; 1, 3, 4 each
// with mass 1/3; the steps (0, 1] and (1, 3] of masses 1/4 and 3/4.
TEST_F(TableMembersTest, DrawsAtPreparedUniformsFollowTheTables) {
  struct Case {
    const char* name;
    TableEntry entry;
    std::vector<TableArg> args;
    std::array<double, 3> at;
    std::array<double, 3> expected;
  };
  const Case cases[] = {
      {"cumul",
       QorCumul,
       {scalarArg(0), scalarArg(10), {{2, 5}}, {{0.3, 0.8}}},
       {0.3, 0.55, 0.9},
       {2, 3.5, 7.5}},
      {"cumulD",
       QorCumulD,
       {scalarArg(0), scalarArg(10), {{2, 5}}, {{0.7, 0.2}}},
       {0.3, 0.55, 0.9},
       {2, 3.5, 7.5}},
      {"general",
       QorGeneral,
       {scalarArg(0), scalarArg(10), {{5}, false}, {{1}, false}},
       {0.125, 0.5, 0.875},
       {2.5, 5, 7.5}},
      {"histogram",
       QorHistogram,
       {scalarArg(0), scalarArg(10), {{1, 3}}},
       {0.125, 0.25, 0.625},
       {2.5, 5, 7.5}},
      {"discrete", QorDiscrete, {{{3, 1, 2}}, {{1, 1, 2}}}, {0.2, 0.5, 0.8}, {1, 2, 3}},
      {"disuniform", QorDisUniform, {{{4, 1, 3}}}, {0.1, 0.5, 0.9}, {1, 3, 4}},
      {"step", QorStep, {scalarArg(0), {{1, 3}}, {{1, 3}}}, {0.125, 0.25, 0.625}, {0.5, 1, 2}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(drawAt(c.entry, c.args, c.at[i]), c.expected[i], 1e-12) << c.name << c.at[i];
}

TEST_F(TableMembersTest, KeepsTheTableClassAndDrawsNaNFromABadTable) {
  u.variable(1).keptDist.reset();
  drawAt(QorCumul, {scalarArg(0), scalarArg(10), {{2, 5}}, {{0.3, 0.8}}}, 0.5);
  ASSERT_TRUE(u.variable(1).keptDist);
  EXPECT_EQ(u.variable(1).keptDist->kind, dist_kind::cumul);
  EXPECT_NEAR(u.variable(1).keptDist->cdf(3.5), 0.55, 1e-12);
  // Probabilities that descend.
  u.variable(1).keptDist.reset();
  EXPECT_TRUE(
      std::isnan(drawAt(QorCumul, {scalarArg(0), scalarArg(10), {{2, 5}}, {{0.8, 0.3}}}, 0.5)));
  EXPECT_FALSE(u.variable(1).keptDist);
}

TEST_F(TableMembersTest, ArgumentFaultsGiveTheirErrorValues) {
  // Three probabilities for two values.
  EXPECT_EQ(errorOf(QorCumul, fill({scalarArg(0), scalarArg(10), {{2, 5}}, {{0.3, 0.8, 0.9}}})),
            errorvalue::na);
  // An array bound: refused by QorCumul, its first element for QorGeneral.
  std::vector<Value>& arrayBound = fill({{{0}}, scalarArg(10), {{2, 5}}, {{1, 1}}});
  EXPECT_EQ(errorOf(QorCumul, arrayBound), errorvalue::value);
  EXPECT_EQ(errorOf(QorGeneral, arrayBound), 0);
  // An empty list, and pairs of which none is usable.
  std::vector<Value>& empty = fill({scalarArg(0), scalarArg(10), {{0, 0}}});
  empty[2].array->at(0, 0).clear();
  empty[2].array->at(0, 1).clear();
  EXPECT_EQ(errorOf(QorHistogram, empty), errorvalue::div0);
  std::vector<Value>& noPair = fill({{{1, 2}}, {{0, 0}}});
  noPair[1].array->at(0, 0).clear();
  noPair[1].array->at(0, 1).setString(L"a");
  EXPECT_EQ(errorOf(QorDiscrete, noPair), errorvalue::div0);
  // A text value pair is skipped in a longer table, refused alone.
  std::vector<Value>& textPair = fill({{{1, 0, 2}}, {{1, 1, 1}}});
  textPair[0].array->at(0, 1).setString(L"a");
  EXPECT_EQ(errorOf(QorDiscrete, textPair), 0);
  std::vector<Value>& textAlone = fill({scalarArg(0), scalarArg(1)});
  textAlone[0].setString(L"a");
  EXPECT_EQ(errorOf(QorDiscrete, textAlone), errorvalue::value);
  // An error parameter or element is the result.
  std::vector<Value>& errorBound = fill({scalarArg(0), scalarArg(10), {{2, 5}}, {{0.3, 0.8}}});
  errorBound[1].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(QorCumul, errorBound), errorvalue::div0);
  std::vector<Value>& errorCell = fill({{{1, 2}}});
  errorCell[0].array->at(0, 1).setError(errorvalue::num);
  EXPECT_EQ(errorOf(QorDisUniform, errorCell), errorvalue::num);
  // Too few arguments.
  u.context.errorDetail = std::make_unique<ErrorDetail>();
  EXPECT_EQ(errorOf(QorHistogram, fill({scalarArg(0), scalarArg(10)})), errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
  EXPECT_EQ(u.context.errorDetail->detail, L"QorHistogram");
}

// The registration pass keeps the data sorted on the variable; later calls
// draw from that copy whatever list they are given. Plotting positions
// (i - 0.3) / 4.4 of 10, 20, 30, 40: u = 0.1 lies below the first, u = 0.5
// halfway between the second (1.7 / 4.4) and the third (2.7 / 4.4).
TEST_F(TableMembersTest, SampleMembersDrawFromTheDataKeptAtRegistration) {
  const std::vector<TableArg> data = {{{40, 10, 30, 20}}};
  const std::vector<TableArg> other = {{{1, 2}}};
  // Before any registration the variable holds no data: NaN.
  EXPECT_TRUE(std::isnan(drawAt(QorEmpirical, other, 0.5)));
  u.context.registrationPass = true;
  EXPECT_DOUBLE_EQ(drawAt(QorEmpirical, data, 0.1), 10);
  u.context.registrationPass = false;
  EXPECT_DOUBLE_EQ(drawAt(QorEmpirical, other, 0.5), 25);
  EXPECT_EQ(u.variable(1).sampleCount, 4);
  EXPECT_EQ(u.variable(1).sampleValues, (std::vector<double>{0, 10, 20, 30, 40}));

  u.context.registrationPass = true;
  const std::vector<TableArg> resample = {{{4, 1, 3}}};
  const double at[] = {0.1, 0.5, 0.9};
  const double expected[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(drawAt(QorResample, resample, at[i]), expected[i]) << at[i];

  // No variable: NaN; a number instead of an array: #VALUE!; a text cell
  // #VALUE! too, an error cell that error.
  u.singleTrial(1);
  std::vector<Value>& args = fill(data);
  EXPECT_TRUE(std::isnan(QorEmpirical(nullptr, 0, 1, args.data(), &u.context)->number));
  args[0].array->at(0, 2).setString(L"a");
  EXPECT_EQ(errorOf(QorEmpirical, args), errorvalue::value);
  args[0].array->at(0, 1).setError(errorvalue::ref);
  EXPECT_EQ(errorOf(QorResample, args), errorvalue::ref);
  EXPECT_EQ(errorOf(QorEmpirical, fill({scalarArg(7)})), errorvalue::value);
}

}  // namespace
}  // namespace kelvo
