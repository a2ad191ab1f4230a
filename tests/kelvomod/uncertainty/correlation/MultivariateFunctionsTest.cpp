/*
 * Checks the functions that draw whole vectors per trial: multivariate normal and lognormal,
 * resampling from a table, and shuffling one. A test builds its input with table, states the shape
 * of the receiving cells with fill where it matters, and sets the number of trials with simulate
 * before the call. The result is an array with one element per cell; trialsOf unpacks an element
 * into its trials, so that values of the same trial can be compared across cells.
 */
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

class MultivariateFunctionsTest : public ::testing::Test {
 protected:
  // The formula being evaluated fills `rows` x `columns` cells from A1.
  void fill(std::int32_t rows, std::int32_t columns) {
    cells.value.location = std::make_unique<CellLocation>();
    cells.value.location->set(1, 1, 1, rows, columns, 0);
    // The functions get no shape argument; they learn the shape from the context's current symbol,
    // so fill must come before the call it is meant for.
    u.context.setCurrentSymbol(&cells);
  }
  void table(Value& v, std::int32_t rows, const std::vector<double>& numbers) {
    // The fixture's values and the local tables are default-constructed, so they are given their
    // context here before the array is made.
    v.setContext(&u.context);
    const auto columns = static_cast<std::int32_t>(numbers.size()) / rows;
    ASSERT_TRUE(v.makeArray(rows, columns));
    for (std::int32_t i = 0; i < rows * columns; ++i)
      v.array->at(i / columns, i % columns).setNumber(numbers[static_cast<std::size_t>(i)]);
  }
  // Trials are numbered from 1, the returned vector from 0: trial 1 ends up at index 0.
  static std::vector<double> trialsOf(const Value& v) {
    const VectorValue& t = UncertaintyContext::trials(v);
    std::vector<double> out;
    for (std::int32_t j = 1; j <= t.size(); ++j) out.push_back(t.element(j));
    return out;
  }
  static ErrorValueCode errorOf(const Value& v) {
    return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
  }

  UncertaintyContext u;
  Symbol cells{L"result"};
  Value means;
  Value covariance;
};

TEST_F(MultivariateFunctionsTest, NormalVectorsFollowTheCellsAndTheCovariance) {
  table(means, 2, {1, -1});
  table(covariance, 2, {1, 0.8, 0.8, 1});
  fill(1, 2);
  const Value& row = *QorMvNormal(nullptr, &means, &covariance, &u.context);
  ASSERT_EQ(row.kind, kind::array);
  EXPECT_EQ(row.array->rows, 1);
  EXPECT_EQ(row.array->columns, 2);
  // Same inputs, but the cells now form a column, so the two components come back as rows 0 and 1.
  fill(2, 1);
  u.simulate(4000, 0);
  const Value& v = *QorMvNormal(nullptr, &means, &covariance, &u.context);
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->rows, 2);
  const std::vector<double> x = trialsOf(v.array->at(0, 0));
  const std::vector<double> y = trialsOf(v.array->at(1, 0));
  ASSERT_EQ(x.size(), 4000u);
  EXPECT_NEAR(trialCorrelation(nullptr, 4000, x.data(), y.data(), true), 0.8, 0.03);
  // With variance 1 the mean of 4000 trials has a standard error of about 0.016, so 0.06 leaves
  // nearly four of them.
  double sum = 0;
  for (double e : y) sum += e;
  EXPECT_NEAR(sum / 4000, -1.0, 0.06);

  // A lognormal value is the exponential of a normal one, so it must be above zero in every trial.
  const Value& logs = *QorMvLognormal(nullptr, &means, &covariance, &u.context);
  const std::vector<double> positive = trialsOf(logs.array->at(0, 0));
  EXPECT_TRUE(std::all_of(positive.begin(), positive.end(), [](double e) { return e > 0; }));
}

TEST_F(MultivariateFunctionsTest, NormalRefusals) {
  table(means, 2, {0, 0});
  // The determinant is 1 * 1 - 2 * 2 = -3.
  table(covariance, 2, {1, 2, 2, 1});  // not positive definite
  EXPECT_EQ(errorOf(*QorMvNormal(nullptr, &means, &covariance, &u.context)), errorvalue::value);
  table(covariance, 3, {1, 0, 0, 1, 0, 0});
  EXPECT_EQ(errorOf(*QorMvNormal(nullptr, &means, &covariance, &u.context)), errorvalue::value);
  // A valid covariance goes back in first, so that the remaining refusals can only come from the
  // means.
  table(covariance, 2, {1, 0, 0, 1});
  means.array->at(1, 0).setString(L"a");
  EXPECT_EQ(errorOf(*QorMvNormal(nullptr, &means, &covariance, &u.context)), errorvalue::value);
  means.array->at(1, 0).setError(errorvalue::div0);
  EXPECT_EQ(errorOf(*QorMvNormal(nullptr, &means, &covariance, &u.context)), errorvalue::div0);
}

TEST_F(MultivariateFunctionsTest, ResampleKeepsARowTogether) {
  Value t;
  // Each number is 10 * row + column, so a drawn value tells which row and column it came from.
  table(t, 10, {0,  1,  2,  10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42,
                50, 51, 52, 60, 61, 62, 70, 71, 72, 80, 81, 82, 90, 91, 92});
  fill(1, 3);
  u.simulate(200, 0);
  const Value& v = *QorMvResample(nullptr, &t, &u.context);
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->columns, 3);
  const std::vector<double> first = trialsOf(v.array->at(0, 0));
  const std::vector<double> third = trialsOf(v.array->at(0, 2));
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Columns 0 and 2 of one row differ by exactly 2; a mix of rows would give another difference.
    EXPECT_EQ(third[i], first[i] + 2);
    EXPECT_EQ(static_cast<int>(first[i]) % 10, 0);
  }
  EXPECT_NE(*std::min_element(first.begin(), first.end()),
            *std::max_element(first.begin(), first.end()));

  fill(10, 1);  // a column of cells: one whole column per draw
  // With a single trial the elements are plain numbers, read directly instead of through trialsOf.
  u.simulate(1, 0);
  const Value& column = *QorMvResample(nullptr, &t, &u.context);
  ASSERT_EQ(column.array->rows, 10);
  const double shift = column.array->at(0, 0).number;
  // The shift is the number of the drawn column. If column 2 is drawn, the cells must read 2, 12,
  // 22 and so on to 92.
  for (std::int32_t k = 0; k < 10; ++k) EXPECT_EQ(column.array->at(k, 0).number, 10 * k + shift);

  t.array->at(4, 1).setString(L"x");
  EXPECT_EQ(errorOf(*QorMvResample(nullptr, &t, &u.context)), errorvalue::value);
  Value scalar(&u.context);
  scalar.setNumber(3);
  EXPECT_EQ(errorOf(*QorMvResample(nullptr, &scalar, &u.context)), errorvalue::value);
}

TEST_F(MultivariateFunctionsTest, ShuffleIsAPermutationPerTrial) {
  Value t;
  table(t, 2, {1, 2, 3, 4});
  u.simulate(50, 0);
  const Value& v = *QorMvShuffle(nullptr, &t, &u.context);
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->rows, 2);
  std::vector<std::vector<double>> elements;
  for (std::int32_t k = 0; k < 4; ++k) elements.push_back(trialsOf(v.array->at(k / 2, k % 2)));
  // An untouched table would also pass the permutation check, so at least one trial must show
  // another order. By chance alone, 50 unchanged trials would have a probability of (1/24)^50.
  bool orderChanges = false;
  for (std::size_t i = 0; i < 50; ++i) {
    std::vector<double> trial = {elements[0][i], elements[1][i], elements[2][i], elements[3][i]};
    orderChanges = orderChanges || trial != std::vector<double>{1, 2, 3, 4};
    std::sort(trial.begin(), trial.end());
    EXPECT_EQ(trial, (std::vector<double>{1, 2, 3, 4}));
  }
  EXPECT_TRUE(orderChanges);
}

}  // namespace
}  // namespace kelvo
