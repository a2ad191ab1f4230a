/*
 * Calls the flat C functions that a C# binding uses for the statistics, matrix, ordering, parsing
 * and conversion routines, and checks what crosses the boundary. Overloads are told apart by the
 * number after __SWIG_, and many tests compare a short overload with the full one given the
 * expected defaults spelled out. Errors do not surface as C++ exceptions here: the call gives back
 * null or zero, and the fixture's reports() collects the message, under argumentNull for null
 * arguments and under exceptions for other failures. Object results belong to the caller, so small
 * helpers take ownership, copy the values out and free the object.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ConversionsExports.h"
#include "bindings/csharp/generated/ExceptExports.h"
#include "bindings/csharp/generated/MatricesExports.h"
#include "bindings/csharp/generated/UtilAlgebraExports.h"
#include "bindings/csharp/generated/UtilElementwiseExports.h"
#include "bindings/csharp/generated/UtilRiskExports.h"
#include "bindings/csharp/generated/UtilSetsOrderingExports.h"
#include "bindings/csharp/generated/UtilStatisticsExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

// The values of a result frame, column after column; the frame is freed.
std::vector<double> frameValues(DataFrame* result) {
  // Ownership is taken before anything else, so the frame is released on each path out of the
  // function, the early return included.
  const std::unique_ptr<DataFrame> frame(result);
  std::vector<double> values;
  // A call that failed hands back null, which becomes an empty list here. Two failed calls would
  // therefore compare equal, so a test relying on equality also has to check that no exception was
  // reported.
  if (!frame) return values;
  for (std::size_t c = 0; c < frame->getNumCols(); ++c) {
    const Vector column = (*frame)(Util::All(), c).toDoubleVector();
    values.insert(values.end(), column.items().begin(), column.items().end());
  }
  return values;
}

// Compares NaN equal to NaN.
void expectSameFrameValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A fatal assertion leaves only this helper, not the calling test. It has to come before the
  // loop, which indexes both lists by the length of the first.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // NaN is unequal even to itself, so a plain equality check would fail on cells where both
    // tables hold NaN. The branch looks at the expected value and then requires NaN in the actual
    // one.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    } else {
      // Equality is exact, without a tolerance: both tables should come from the same computation
      // with the same parameters, so even the last bit has to agree.
      EXPECT_EQ(actual[i], expected[i]) << i;
    }
  }
}

// Eight rows. The y column holds each of 1 to 8 once, so sorting by it has a single right answer,
// while x has repeated values. The tests on sorting and on expressions spell out results derived
// from these numbers, so a changed value here changes their expectations too.
DataFrame twoColumnFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{2, 4, 4, 4, 5, 5, 7, 9}));
  frame.append(DataFrameColumn(L"y", Vector{1, 3, 2, 8, 5, 6, 7, 4}));
  return frame;
}

}  // namespace

// Adds nothing to the base and serves to give the suite its own name. The tests count on reports()
// being empty when they start, since they compare whole lists and totals.
class UtilExports : public RecordingCallbacks {};

TEST_F(UtilExports, ShortenedSummariesPassTheDeclaredDefaults) {
  const DataFrame frame = twoColumnFrame();
  const DataFrameColumn column = frame(Util::All(), std::size_t{0});
  // One column and a whole frame go through separate overload families: numbers 0 to 5 are used
  // with a column, 6 to 11 with a frame. The full form comes first in each family, and a higher
  // number leaves out more trailing arguments.
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_5(&column)),
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_0(&column, 2.0, 2.0, 0.95, 0.95, 0.95)));
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_3(&column, 1.0, 3.0)),
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_0(&column, 1.0, 3.0, 0.95, 0.95, 0.95)));
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_11(&frame)),
      frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_6(&frame, 2.0, 2.0, 0.95, 0.95, 0.95)));
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_11(&frame)),
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_6(&frame, 0.05, 0.95, 0.0, 6.0, 0.0)));
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_7(&frame, 0.1, 0.8, 5.0, 3.0)),
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_6(&frame, 0.1, 0.8, 5.0, 3.0, 0.0)));
  expectSameFrameValues(
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_5(&column)),
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_0(&column, 0.05, 0.95, 0.0, 6.0, 0.0)));
  // The parameters matter: a different value gives a different table.
  EXPECT_NE(frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_3(&column, 1.0, 3.0)),
            frameValues(CSharp_Vexaro_Util_advancedSummary__SWIG_5(&column)));
  // Only the last argument differs from the defaults, 1.0 in place of 0.0, which shows that the
  // final parameter reaches the computation and is not dropped on the way.
  EXPECT_NE(
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_6(&frame, 0.05, 0.95, 0.0, 6.0, 1.0)),
      frameValues(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_11(&frame)));
  // Needed for the equalities above to mean anything, because failed calls yield empty lists that
  // match each other.
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(UtilExports, ShortenedFlagsPassTrueOrFalseAsDeclared) {
  // Values fill the matrix column by column, so its columns are 1, 2, 3, 5 and 2, 4, 5, 9. The
  // same numbers return below as separate predictor and response, which is why the single-matrix
  // overload must give the same residual sum: it takes the last column as the response.
  const Matrix m(4, 2, Vector{1, 2, 3, 5, 2, 4, 5, 9});
  // The return type is deduced without a reference, so the items are copied out before the
  // temporary owner frees the vector at the end of the statement.
  const auto columns = [](Vector* result) { return std::unique_ptr<Vector>(result)->items(); };
  EXPECT_EQ(columns(CSharp_Vexaro_Util_stdDeviationColumns__SWIG_1(&m)),
            columns(CSharp_Vexaro_Util_stdDeviationColumns__SWIG_0(&m, 1)));
  EXPECT_NE(columns(CSharp_Vexaro_Util_stdDeviationColumns__SWIG_1(&m)),
            columns(CSharp_Vexaro_Util_stdDeviationColumns__SWIG_0(&m, 0)));
  const Matrix x(4, 1, Vector{1, 2, 3, 5});
  const Vector xs{1, 2, 3, 5}, y{2, 4, 5, 9};
  EXPECT_EQ(CSharp_Vexaro_Util_residualSumOfSquares__SWIG_1(&x, &y),
            CSharp_Vexaro_Util_residualSumOfSquares__SWIG_0(&x, &y, 1));
  EXPECT_NE(CSharp_Vexaro_Util_residualSumOfSquares__SWIG_1(&x, &y),
            CSharp_Vexaro_Util_residualSumOfSquares__SWIG_0(&x, &y, 0));
  EXPECT_EQ(CSharp_Vexaro_Util_residualSumOfSquares__SWIG_3(&xs, &y),
            CSharp_Vexaro_Util_residualSumOfSquares__SWIG_2(&xs, &y, 1));
  EXPECT_EQ(CSharp_Vexaro_Util_residualSumOfSquares__SWIG_4(&m),
            CSharp_Vexaro_Util_residualSumOfSquares__SWIG_1(&x, &y));
  // A bool of 2 or of all 32 bits is true; the shortened forms pass false.
  const Vector withNaN{1.0, std::numeric_limits<double>::quiet_NaN(), -2.5};
  // Flags cross as 32-bit integers and must count as true whenever they are non-zero. With the
  // flag set NaN is skipped: 1 - 2.5 gives -1.5, and the absolute values 1 + 2.5 give 3.5. The
  // value 2 would fail if only the lowest bit were looked at.
  for (std::uint32_t flag : {1u, 2u, 0xFFFFFFFFu}) {
    EXPECT_EQ(CSharp_Vexaro_Util_sum__SWIG_1(&withNaN, flag), -1.5) << flag;
    EXPECT_EQ(CSharp_Vexaro_Util_absSum__SWIG_0(&withNaN, flag), 3.5) << flag;
  }
  EXPECT_TRUE(std::isnan(CSharp_Vexaro_Util_sum__SWIG_2(&withNaN)));
  EXPECT_TRUE(std::isnan(CSharp_Vexaro_Util_absSum__SWIG_1(&withNaN)));
  const Vector actual{1, 2, 4}, forecast{1, std::numeric_limits<double>::quiet_NaN(), 2};
  EXPECT_TRUE(std::isnan(CSharp_Vexaro_Util_meanSquaredError__SWIG_1(&actual, &forecast)));
  // The pair holding NaN is dropped from both lists, leaving (1, 1) and (4, 2). Their squared
  // errors are 0 and 4, and the mean over the two remaining pairs is 2.
  EXPECT_EQ(CSharp_Vexaro_Util_meanSquaredError__SWIG_0(&actual, &forecast, 7), 2.0);
}

TEST_F(UtilExports, ResultsAndScalarsCrossAsDeclared) {
  // The mean is 5 and the squared deviations add up to 32, so the variance is 32 / 7, the sample
  // form. Skewness and kurtosis divide their power sums by 8 but scale by that sample deviation:
  // 42 / 8 over its cube is about 0.537. The capability figure is the width 10 over six
  // deviations, about 0.78.
  const Vector v{2, 4, 4, 4, 5, 5, 7, 9};
  EXPECT_EQ(CSharp_Vexaro_Util_variance__SWIG_0(&v), 4.571428571428571);
  EXPECT_EQ(CSharp_Vexaro_Util_skewness(&v), 0.5371324568903997);
  EXPECT_EQ(CSharp_Vexaro_Util_kurtosis(&v), 2.1293945312499996);
  EXPECT_EQ(CSharp_Vexaro_Util_sigmaCP(&v, 0, 10), 0.7795119555779044);
  const IntVector counts{3, -7, 2147483647};
  // 3 - 7 + 2147483647 is 2147483643, which still fits a signed 32-bit result, as do the partial
  // sums taken in this order.
  EXPECT_EQ(CSharp_Vexaro_Util_sum__SWIG_0(&counts), 2147483643);
  EXPECT_EQ(CSharp_Vexaro_Util_maxIndex__SWIG_0(&counts), 2u);
  EXPECT_EQ(CSharp_Vexaro_Util_deviateFactor(0.95), CSharp_Vexaro_Util_deviateFactor(0.95));
  const StringVector labels{L"b", L"a", L"b"};
  // The most frequent label is b, found twice. Each call allocates its own string, so the two
  // pointers differ and each needs an owner; handing out one shared object would lead to a double
  // delete.
  const std::unique_ptr<WString> first(CSharp_Vexaro_Util_mode__SWIG_2(&labels));
  const std::unique_ptr<WString> second(CSharp_Vexaro_Util_mode__SWIG_2(&labels));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(*first, L"b");
  EXPECT_TRUE(reports().argumentNull.empty());
}

TEST_F(UtilExports, NullArgumentsAreReportedAndTheMemberIsNotCalled) {
  const Vector v{1, 2, 3};
  // One null per call, so the eight messages expected below line up with the eight calls in order.
  // The placeholder result depends on the return type: 0.0 or 0 for numbers, nullptr for objects.
  // Zero can also be a genuine answer, so the report is what tells the two apart.
  EXPECT_EQ(CSharp_Vexaro_Util_weightedMean(&v, nullptr), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Util_meanSquaredError__SWIG_0(nullptr, &v, 0), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Util_mode__SWIG_2(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_advancedSummary__SWIG_11(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_sixSigmaSummary__SWIG_5(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_stdDeviationColumns__SWIG_1(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Convert_toDouble__SWIG_2(nullptr), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Convert_toInt__SWIG_3(nullptr), 0);
  EXPECT_EQ(
      reports().argumentNull,
      (std::vector<std::string>{
          "Vexaro::Vector const & type is null", "Vexaro::Vector const & type is null",
          "Vexaro::StringVector const & type is null", "Vexaro::DataFrame const & type is null",
          "Vexaro::DataFrameColumn const & type is null", "Vexaro::Matrix const & type is null",
          "Vexaro::WString const & type is null",
          "Vexaro::DataFrameElement const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(UtilExports, FailuresArriveThroughTheExceptionCallbackWithTheEmptyResult) {
  // Five inputs that cannot be served: NaN and 3e9 have no 32-bit integer value, "12abc" is
  // numeric only at its start, an empty vector has no maximum, and lists of two and three elements
  // cannot be paired. Each adds one exception report.
  EXPECT_EQ(CSharp_Vexaro_Convert_toInt__SWIG_1(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(CSharp_Vexaro_Convert_toInt__SWIG_1(3e9), 0);
  const WString partly(L"12abc");
  EXPECT_EQ(CSharp_Vexaro_Convert_toInt__SWIG_2(&partly), 0);
  const Vector none, two{1, 2}, three{1, 2, 3};
  EXPECT_EQ(CSharp_Vexaro_Util_maxValue__SWIG_1(&none), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Util_sumOfSquaredErrors__SWIG_1(&two, &three), 0.0);
  EXPECT_EQ(reports().exceptions.size(), 5u);
  const WString number(L"-12.5e1");
  EXPECT_EQ(CSharp_Vexaro_Convert_toDouble__SWIG_2(&number), -125.0);
  // Conversion cuts towards zero, so -7.9 becomes -7 and not -8. The report count stays at 5,
  // which proves that these last two calls succeeded.
  EXPECT_EQ(CSharp_Vexaro_Convert_toInt__SWIG_1(-7.9), -7);
  EXPECT_EQ(reports().exceptions.size(), 5u);
}

TEST_F(UtilExports, ByValueMatricesAndIndexListsAreCopiesAndTheirNullsAreDereferences) {
  // Filled by columns, the rows are (1, 3, 5) and (2, 4, 6). The 6 at row 1, column 2 moves to row
  // 2, column 1 in the transpose, while the source keeps its shape and values.
  const Matrix m(2, 3, Vector{1, 2, 3, 4, 5, 6});
  const std::unique_ptr<Matrix> transposed(CSharp_Vexaro_Util_transpose(&m));
  ASSERT_NE(transposed, nullptr);
  EXPECT_NE(transposed.get(), &m);
  EXPECT_EQ(transposed->getNumRows(), 3);
  EXPECT_EQ((*transposed)(2, 1), 6.0);
  EXPECT_EQ(m.getNumRows(), 2);
  EXPECT_EQ(m(1, 2), 6.0);
  const IntVector order{1, 0};
  const std::unique_ptr<Matrix> swapped(CSharp_Vexaro_Util_permuteRows__SWIG_1(&m, &order));
  ASSERT_NE(swapped, nullptr);
  // The order {1, 0} puts the old row 1 first, so the top left element becomes 2. The index list
  // itself must come back unchanged.
  EXPECT_EQ((*swapped)(0, 0), 2.0);
  EXPECT_EQ(order, (IntVector{1, 0}));
  EXPECT_TRUE(reports().argumentNull.empty());
  // Arguments passed by value report a null with different wording from those passed by reference.
  // The last call shows the contrast: permuteCols takes its matrix by reference, so its message is
  // the "type is null" form.
  EXPECT_EQ(CSharp_Vexaro_Util_transpose(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_switchMatrixOrder(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_permuteRows__SWIG_1(&m, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_permuteCols__SWIG_0(nullptr, &order, 1), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Attempt to dereference null Vexaro::Matrix",
                                      "Attempt to dereference null Vexaro::Matrix",
                                      "Attempt to dereference null Vexaro::IntVector",
                                      "Vexaro::Matrix const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(UtilExports, AlgebraEnumerationsAndDefaults) {
  const Matrix m(3, 2, Vector{0, 3, 0, 0, 0, 4});  // rows (0,0), (3,0), (0,4)
  // Frees the matrix after copying its elements. Null becomes an empty list, so a failed call
  // shows up as a mismatch against the literal lists below.
  const auto elements = [](Matrix* result) {
    const std::unique_ptr<Matrix> owned(result);
    return owned ? owned->getAsDoubleVector().items() : std::vector<double>{};
  };
  // Any non-zero order is 1 (columns); 0 is rows.
  EXPECT_EQ(elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_7(&m, 5, 0)),
            elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_7(&m, 1, 0)));
  EXPECT_EQ(elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_8(&m, 0)),
            elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_6(&m)));
  // Distances between the rows (0,0), (3,0) and (0,4): 3 and 4 from the origin, and 5 between the
  // other two by the 3-4-5 triangle. The Manhattan variant below differs only in that last pair, 3
  // + 4 = 7.
  EXPECT_EQ(elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_6(&m)),
            (std::vector<double>{0, 3, 4, 3, 0, 5, 4, 5, 0}));
  EXPECT_EQ(elements(CSharp_Vexaro_Util_pairwiseDistance__SWIG_4(&m, 0, 0)),
            (std::vector<double>{0, 3, 4, 3, 0, 7, 4, 7, 0}));  // Manhattan
  EXPECT_EQ(elements(CSharp_Vexaro_Util_eye__SWIG_1(2)),
            elements(CSharp_Vexaro_Util_eye__SWIG_0(2, 0)));
  EXPECT_EQ(elements(CSharp_Vexaro_Util_ones__SWIG_1(2)), (std::vector<double>{1, 1, 1, 1}));
  const Vector v{3, -4};
  EXPECT_EQ(CSharp_Vexaro_Util_norm__SWIG_8(&v), 4.0);  // type 2: largest absolute value
  EXPECT_EQ(CSharp_Vexaro_Util_norm__SWIG_7(&v, 1), 5.0);
  // Type 0 adds the absolute values, 3 + 4 = 7, and the last argument of 1 divides by the two
  // elements to give 3.5. Type 1 above is the Euclidean length, the root of 9 + 16.
  EXPECT_EQ(CSharp_Vexaro_Util_norm__SWIG_6(&v, 0, 1), 3.5);
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_EQ(CSharp_Vexaro_Util_eye__SWIG_0(-1, 2), nullptr);
  // 65536 times 65536 is 2 to the power 32, more elements than a 32-bit count can hold, so the
  // request is refused. The neighbouring failures are a negative size, an unknown norm type and a
  // matrix whose determinant 1 * 4 - 2 * 2 is zero.
  EXPECT_EQ(CSharp_Vexaro_Util_ones__SWIG_0(65536, 65536), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_norm__SWIG_7(&v, 9), 0.0);
  const Matrix singular(2, 2, Vector{1, 2, 2, 4});
  EXPECT_EQ(CSharp_Vexaro_Util_inverse__SWIG_1(&singular), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 4u);
}

TEST_F(UtilExports, OrderingAndSetDefaultsAndTheOrderingEnumeration) {
  const Vector v{3, 1, 2}, w{2, 5};
  // Generic over the vector type, so one lambda frees double, integer and string results alike. It
  // dereferences without a null test, so it may only be used on calls that are expected to
  // succeed.
  const auto items = [](auto* result) {
    const std::unique_ptr<std::remove_pointer_t<decltype(result)>> owned(result);
    return owned->items();
  };
  EXPECT_EQ(items(CSharp_Vexaro_Util_sort__SWIG_3(&v)),
            items(CSharp_Vexaro_Util_sort__SWIG_2(&v, 1)));
  EXPECT_NE(items(CSharp_Vexaro_Util_sort__SWIG_3(&v)),
            items(CSharp_Vexaro_Util_sort__SWIG_2(&v, 0)));
  const IntVector iv{3, 1, 2};
  EXPECT_EQ(items(CSharp_Vexaro_Util_sort__SWIG_1(&iv)), (std::vector<std::int32_t>{1, 2, 3}));
  const StringVector sv{L"b", L"a"};
  EXPECT_EQ(items(CSharp_Vexaro_Util_sort__SWIG_5(&sv)), (std::vector<WString>{L"a", L"b"}));
  // The union keeps first-seen order and drops the second 2. The merge further down keeps
  // duplicates and simply appends, unless its flag is set; then the combined list comes back
  // sorted.
  EXPECT_EQ(items(CSharp_Vexaro_Util_vectorUnion__SWIG_3(&v, &w)),
            (std::vector<double>{3, 1, 2, 5}));
  EXPECT_EQ(items(CSharp_Vexaro_Util_intersection__SWIG_3(&v, &w)),
            items(CSharp_Vexaro_Util_intersection__SWIG_2(&v, &w, 0)));
  EXPECT_EQ(items(CSharp_Vexaro_Util_merge__SWIG_3(&v, &w)), (std::vector<double>{3, 1, 2, 2, 5}));
  EXPECT_EQ(items(CSharp_Vexaro_Util_merge__SWIG_2(&v, &w, 0xFFFFFFFFu)),
            (std::vector<double>{1, 2, 2, 3, 5}));
  // The two largest values, 3 and 2, are chosen in both calls; the last argument only sets the
  // order in which they are listed. Here too a non-zero value such as 7 acts as 1.
  EXPECT_EQ(items(CSharp_Vexaro_Util_kTopValues(&v, 2, 1, 0, 7)),
            (std::vector<double>{2, 3}));  // Ascending
  EXPECT_EQ(items(CSharp_Vexaro_Util_kTopValues(&v, 2, 1, 0, 0)),
            (std::vector<double>{3, 2}));  // Descending
  const WString comma(L",");
  EXPECT_EQ(CSharp_Vexaro_Util_join__SWIG_1(&iv, nullptr, &comma), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_join__SWIG_1(&iv, &comma, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::WString const & type is null",
                                      "Vexaro::WString const & type is null"}));
}

TEST_F(UtilExports, RandomMatrixDefaultsAndTheirOrder) {
  // The order argument 9 is treated as 1, column major. The short form must supply 0.0, 1.0 and
  // 12345 itself; because that final number is fixed, separate calls draw the same values and can
  // be compared element by element.
  const std::unique_ptr<Matrix> shortened(CSharp_Vexaro_Util_gaussianMatrix__SWIG_3(3, 2, 9));
  const std::unique_ptr<Matrix> full(
      CSharp_Vexaro_Util_gaussianMatrix__SWIG_0(3, 2, 1, 0.0, 1.0, 12345));
  ASSERT_NE(shortened, nullptr);
  EXPECT_EQ(shortened->getNumRows(), 3);
  EXPECT_EQ(shortened->getMatrixOrder(), ColumnMajor);
  EXPECT_TRUE(shortened->equalTo(*full));
  EXPECT_EQ(shortened->getAsDoubleVector(), full->getAsDoubleVector());
  const std::unique_ptr<Matrix> rows(CSharp_Vexaro_Util_gaussianMatrix__SWIG_3(3, 2, 0));
  EXPECT_EQ(rows->getMatrixOrder(), RowMajor);
  const std::unique_ptr<Matrix> uniform(
      CSharp_Vexaro_Util_uniformMatrix__SWIG_1(2, 2, 1, 0.0, 1.0));
  const std::unique_ptr<Matrix> seeded(
      CSharp_Vexaro_Util_uniformMatrix__SWIG_0(2, 2, 1, 0.0, 1.0, 12345));
  EXPECT_EQ(uniform->getAsDoubleVector(), seeded->getAsDoubleVector());
  // A negative row count is refused with an exception report and a null result, the single failure
  // expected in this test.
  EXPECT_EQ(CSharp_Vexaro_Util_gaussianMatrix__SWIG_3(-3, 2, 1), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  const IntVector values{9, 16};
  const std::unique_ptr<Vector> roots(CSharp_Vexaro_Util_sqrt__SWIG_3(&values));
  EXPECT_EQ(roots->items(), (std::vector<double>{3, 4}));
  EXPECT_EQ(CSharp_Vexaro_Util_range__SWIG_4(&*roots), 1.0);
}

TEST_F(UtilExports, ExclusionSelectorsAndTheirNullTexts) {
  const IntVector values{10, 20, 30};
  const IntVector skipped{1};
  const std::unique_ptr<Util::Except> excluded(CSharp_Vexaro_Util_except__SWIG_0(&skipped));
  ASSERT_NE(excluded, nullptr);
  // Positions count from zero, so excluding {1} removes 20 and keeps 10 and 30.
  const std::unique_ptr<IntVector> kept(CSharp_Vexaro_Util_select__SWIG_3(&values, excluded.get()));
  EXPECT_EQ(*kept, (IntVector{10, 30}));
  const std::unique_ptr<Util::Except> copy(CSharp_new_Vexaro_Except__SWIG_0(excluded.get()));
  EXPECT_EQ(CSharp_Vexaro_Except_isMember__SWIG_0(copy.get(), 1), 1u);
  EXPECT_EQ(CSharp_Vexaro_Except_isMember__SWIG_0(copy.get(), 2), 0u);
  EXPECT_TRUE(reports().argumentNull.empty());
  EXPECT_EQ(CSharp_Vexaro_Util_except__SWIG_3(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_select__SWIG_3(&values, nullptr), nullptr);
  // With both arguments null only the first is reported, because the call stops at the first null
  // it meets. Four failing calls therefore leave exactly four messages.
  EXPECT_EQ(CSharp_Vexaro_Util_select__SWIG_3(nullptr, nullptr), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_Except__SWIG_0(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{
                "Vexaro::WString const & type is null", "Vexaro::Except const & type is null",
                "Vexaro::IntVector const & type is null", "Vexaro::Except const & type is null"}));
  Util::Except* plain = CSharp_Vexaro_Util_except__SWIG_2(-4);  // a plain int, no null test
  EXPECT_NE(plain, nullptr);
  // Released through the exported delete function, the route by which a caller outside C++ has to
  // give the object back.
  CSharp_delete_Vexaro_Except(plain);
}

TEST_F(UtilExports, ParsedTextsAreNewObjectsAndRaggedTextsFail) {
  const WString numbers(L"[1.5, -2, 3e2]");
  const std::unique_ptr<Vector> first(CSharp_Vexaro_Parse_toVector(&numbers));
  const std::unique_ptr<Vector> second(CSharp_Vexaro_Parse_toVector(&numbers));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(*first, (Vector{1.5, -2, 300}));
  const WString texts(L"[\"a\", \"b\"]");
  const std::unique_ptr<StringVector> names(CSharp_Vexaro_Parse_toStringVector(&texts));
  EXPECT_EQ(*names, (StringVector{L"a", L"b"}));
  EXPECT_TRUE(reports().exceptions.empty());
  // Two kinds of bad text: an array that is never closed and holds a string among integers, and a
  // 2 by 2 matrix with three values where four are needed. Both count as exceptions, whereas a
  // null text is reported as a null argument.
  const WString broken(L"[1, \"x\"");
  EXPECT_EQ(CSharp_Vexaro_Parse_toIntVector(&broken), nullptr);
  const WString ragged(L"{\"rows\": 2, \"cols\": 2, \"values\": [1, 2, 3]}");
  EXPECT_EQ(CSharp_Vexaro_Parse_toMatrix(&ragged), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(CSharp_Vexaro_Parse_toDataFrame(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::WString const & type is null"}));
}

TEST_F(UtilExports, ConversionsTakeInterfacePointersAndPlainNumbers) {
  const Matrix m(2, 1, Vector{4, 5});
  const MatrixColumn column = m(Util::All(), 0);
  const std::unique_ptr<Matrix> copy(
      CSharp_Vexaro_Convert_toMatrix(static_cast<const MatrixExportable*>(&column)));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->equalTo(m));
  const std::unique_ptr<WString> text(CSharp_Vexaro_Convert_toString__SWIG_0(2.5, 3));
  EXPECT_EQ(*text, L"2.500");
  // A round trip: the matrix is written as JSON and parsed again, and the result must equal the
  // original in shape and values.
  const std::unique_ptr<WString> json(CSharp_Vexaro_Convert_iToJson__SWIG_1(&m));
  const std::unique_ptr<Matrix> back(CSharp_Vexaro_Parse_toMatrix(json.get()));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->equalTo(m));
  EXPECT_TRUE(reports().argumentNull.empty());
  EXPECT_EQ(CSharp_Vexaro_Convert_toMatrix(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Convert_toDataFrame__SWIG_3(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::MatrixExportable const & type is null",
                                      "Vexaro::DataFrameExportable const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(UtilExports, GroupStatisticsAreHeldByTheCaller) {
  const Matrix m(4, 1, Vector{1, 2, 3, 5});
  const IntVector groups{0, 0, 1, 1};
  GroupStatistic* statistic = CSharp_Vexaro_Util_groupStatistic(&m, &groups, 1, 2);
  ASSERT_NE(statistic, nullptr);
  CSharp_delete_Vexaro_GroupStatistic(statistic);
  EXPECT_EQ(CSharp_Vexaro_Util_groupStatistic(&m, nullptr, 1, 0), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::IntVector const & type is null"}));
  // Two group numbers for four rows. The lengths do not match, so this is an exception and not a
  // null report.
  const IntVector ragged{0, 1};
  EXPECT_EQ(CSharp_Vexaro_Util_groupStatistic(&m, &ragged, 1, 0), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(UtilExports, FrameOrderingBindingAndExpressionsCrossAsDeclared) {
  const DataFrame frame = twoColumnFrame();
  const StringVector keys{L"y"};
  // One flag per sort key; 0 asks for descending order, so y comes back as 8 down to 1.
  const IntVector descending{0};
  const std::unique_ptr<DataFrame> sorted(
      CSharp_Vexaro_Util_sort__SWIG_7(&frame, &keys, &descending));
  ASSERT_NE(sorted, nullptr);
  EXPECT_EQ((*sorted)(Util::All(), std::size_t{1}).toDoubleVector(),
            (Vector{8, 7, 6, 5, 4, 3, 2, 1}));
  // Column 1 is y, so sorting by position must match sorting by that name.
  const IntVector position{1};
  EXPECT_EQ(frameValues(CSharp_Vexaro_Util_sort__SWIG_8(&frame, &position)),
            frameValues(CSharp_Vexaro_Util_sort__SWIG_6(&frame, &keys)));
  const WString expression(L"x - y");
  // Evaluated row by row: 2 - 1 = 1 in the first row, 4 - 8 = -4 in the fourth and 9 - 4 = 5 in
  // the last.
  EXPECT_EQ(frameValues(CSharp_Vexaro_Util_calculateExpression(&frame, &expression)),
            (std::vector<double>{1, 1, 2, -4, 0, -1, 0, 5}));
  const DataFrameVector frames{frame, frame};
  const std::unique_ptr<DataFrame> stacked(CSharp_Vexaro_Util_rowBind(&frames));
  EXPECT_EQ(stacked->getNumRows(), 16u);
  EXPECT_EQ(CSharp_Vexaro_Util_all_get(), CSharp_Vexaro_Util_all_get());
  EXPECT_TRUE(reports().exceptions.empty());
  // Text that is not a pure column expression is refused with an exception and no result. The sort
  // that follows fails because the frame has no column 5.
  const WString unsafe(L"x; rm -rf /");
  EXPECT_EQ(CSharp_Vexaro_Util_calculateExpression(&frame, &unsafe), nullptr);
  const IntVector outside{5};
  EXPECT_EQ(CSharp_Vexaro_Util_sort__SWIG_8(&frame, &outside), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(CSharp_Vexaro_Util_colBind(nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_calculateExpression(nullptr, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_sort__SWIG_7(&frame, &keys, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_uniqueElementsOfXexistInY(nullptr, nullptr), 0u);
  EXPECT_EQ(CSharp_Vexaro_Util_groupMean__SWIG_1(&frame, nullptr), nullptr);
  EXPECT_EQ(
      reports().argumentNull,
      (std::vector<std::string>{
          "Vexaro::DataFrameVector const & type is null", "Vexaro::DataFrame const & type is null",
          "Vexaro::IntVector const & type is null", "Vexaro::DataFrameColumn const & type is null",
          "Vexaro::DataFrame const & type is null"}));
}

TEST_F(UtilExports, FactorsAndTriangularityCrossAsIntegers) {
  // The lower factor has rows (2, 0) and (1, 2): 2 * 2 = 4, 2 * 1 = 2 and 1 + 4 = 5 restore the
  // matrix. The upper factor is its transpose, so the two element lists differ.
  const Matrix a(2, 2, Vector{4, 2, 2, 5});
  const auto elements = [](Matrix* result) {
    const std::unique_ptr<Matrix> owned(result);
    return owned ? owned->getAsDoubleVector().items() : std::vector<double>{};
  };
  // The shortened form passes 1, the lower triangle.
  EXPECT_EQ(elements(CSharp_Vexaro_Util_cholesky__SWIG_1(&a)),
            elements(CSharp_Vexaro_Util_cholesky__SWIG_0(&a, 1)));
  EXPECT_NE(elements(CSharp_Vexaro_Util_cholesky__SWIG_1(&a)),
            elements(CSharp_Vexaro_Util_cholesky__SWIG_0(&a, 0)));
  const std::unique_ptr<Matrix> lower(CSharp_Vexaro_Util_cholesky__SWIG_1(&a));
  EXPECT_EQ(CSharp_Vexaro_Util_checkTriangularity(lower.get()), 1);
  EXPECT_EQ(CSharp_Vexaro_Util_checkTriangularity(&a), 2);
  EXPECT_EQ(CSharp_Vexaro_Util_checkUnitTriangularity(&a), 0u);
  // Sweeping on pivot 0 with value 4 gives -1/4 in the corner, 2/4 beside it, and 5 - 2 * 2 / 4 =
  // 4 in the remaining cell.
  EXPECT_EQ(elements(CSharp_Vexaro_Util_sweep__SWIG_0(&a, 0)),
            (std::vector<double>{-0.25, 0.5, 0.5, 4}));
  EXPECT_TRUE(reports().exceptions.empty());
  // The determinant is 1 - 4 = -3, so the matrix is not positive definite. It has no Cholesky
  // factor and cannot serve as a covariance for the distance, which makes two exceptions.
  const Matrix indefinite(2, 2, Vector{1, 2, 2, 1});
  EXPECT_EQ(CSharp_Vexaro_Util_cholesky__SWIG_1(&indefinite), nullptr);
  const Vector mean{0, 0};
  const IntVector groups{0, 0};
  EXPECT_EQ(CSharp_Vexaro_Util_mahalanobisDistance(&a, &groups, 0, &mean, &indefinite), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(CSharp_Vexaro_Util_mahalanobisDistance(&a, &groups, 0, &mean, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_subtract__SWIG_2(nullptr, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Util_checkTriangularity(nullptr), 0);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::Matrix const & type is null",
                                      "Vexaro::DataFrameColumn const & type is null",
                                      "Vexaro::Matrix const & type is null"}));
}
