// Regression values computed with NumPy 1.24 from the line fit of lineX and
// lineY; the class measures by hand from their definitions.
#include "platform/evaluator/Evaluator.h"
#include "platform/evaluator/Metrics.h"

#include "VexaroTestFrames.h"
#include "platform/pellum/Exception.h"
#include "platform/vexarosdk/Regression/LinearModel.h"

namespace {

using namespace Vexaro;
using vexaro_test::numbers;
using vexaro_test::texts;

// Predictions of a straight line fitted to the same rows it is asked about, so the errors below
// are training errors.
DataFrame fittedLine() {
  return Regression::LinearModel::Estimator()
      .fit(vexaro_test::lineX(), vexaro_test::lineY())
      .predict(vexaro_test::lineX());
}

// Makes a one-column frame of whole numbers, to compare integer cells with the floating-point ones
// that numbers builds.
DataFrame integers(std::vector<std::int32_t> values) {
  DataFrame frame;
  frame.append(IntVector(std::move(values)));
  return frame;
}

TEST(Metrics, RegressionMeasuresOfTheLineFit) {
  const DataFrame y = vexaro_test::lineY();
  const DataFrame fitted = fittedLine();
  // The measures hang together: R2 is 1 - 0.18869 / 167.98875, and RMSE is the square root of the
  // MSE, 0.023586.
  EXPECT_NEAR(Metrics::R2(y, fitted), 0.998876767187145, 1e-12);
  EXPECT_NEAR(Metrics::RMSE(y, fitted), 0.153578349788665, 1e-12);
  EXPECT_NEAR(Metrics::MAD(y, fitted), 0.13720238095238074, 1e-12);
  EXPECT_NEAR(Metrics::SSE(y, fitted), 0.18869047619047505, 1e-12);
  // Divided by the eight rows and not by the degrees of freedom of the fit.
  EXPECT_NEAR(Metrics::MSE(y, fitted), 0.18869047619047505 / 8, 1e-12);
  EXPECT_NEAR(Metrics::SST(y), 167.98874999999998, 1e-11);
  // SS adds the squares of the raw values, while SST takes them about the mean, hence the much
  // smaller number above.
  EXPECT_NEAR(Metrics::SS(y), 969.99, 1e-11);
  EXPECT_NEAR(Metrics::rrocAOC(y, fitted), 0.7547619047619003, 1e-12);
  // The area equals half the squared row count times the variance of the errors. Here the errors
  // 0.5, -0.5, 0.5 and 1 have mean 0.375 and variance 0.296875, and 16 / 2 times that is 2.375.
  EXPECT_NEAR(Metrics::rrocAOC(Vector{1, 2, 3, 4}, Vector{1.5, 1.5, 3.5, 5}), 2.375, 1e-14);
}

TEST(Metrics, ClassMeasuresOfOneLabel) {
  const DataFrame actual = texts(L"y", {L"a", L"b", L"b", L"b"});
  const DataFrame predicted = texts(L"p", {L"a", L"a", L"b", L"b"});
  EXPECT_EQ(Metrics::accuracy(actual, predicted), 0.75);
  // With the last argument false the result is the count of matches instead of their share.
  EXPECT_EQ(Metrics::accuracy(actual, predicted, false), 3.0);
  // For label b there are two hits, one miss and no false alarm, so precision is 1, recall 2/3 and
  // F1 = 2 * (2/3) / (5/3) = 0.8. The single a row is not called b, so specificity is 1.
  EXPECT_EQ(Metrics::precision(actual, predicted, WString(L"b")), 1.0);
  EXPECT_DOUBLE_EQ(Metrics::recall(actual, predicted, WString(L"b")), 2.0 / 3);
  EXPECT_DOUBLE_EQ(Metrics::sensitivity(actual, predicted, WString(L"b")), 2.0 / 3);
  EXPECT_DOUBLE_EQ(Metrics::f1(actual, predicted, WString(L"b")), 0.8);
  EXPECT_EQ(Metrics::specificity(actual, predicted, WString(L"b")), 1.0);
  EXPECT_DOUBLE_EQ(Metrics::precision(actual, predicted, WString(L"a")), 0.5);
  // A number label matches cells by value, whatever their type.
  const DataFrame actualNumbers = integers({1, 2, 2, 2});
  const DataFrame predictedNumbers = numbers({{L"p", {1.0, 1.0, 2.0, 2.0}}});
  EXPECT_DOUBLE_EQ(Metrics::recall(actualNumbers, predictedNumbers, 2), 2.0 / 3);
  EXPECT_DOUBLE_EQ(Metrics::recall(actualNumbers, predictedNumbers, 2.0), 2.0 / 3);
  // The label c occurs in neither column, so the measure is refused instead of being reported as
  // zero.
  EXPECT_THROW(Metrics::f1(actual, predicted, WString(L"c")), Exception);
  EXPECT_THROW(Metrics::f1(actualNumbers, predictedNumbers, 3), Exception);
}

TEST(Metrics, RocAreaCountsTiesHalf) {
  const StringVector labels{L"a", L"a", L"b", L"b", L"b"};
  const Vector scores{0.1, 0.4, 0.35, 0.8, 0.7};
  // Of the six pairs of one b and one a, b scores higher in five; just 0.35 against 0.4 is lost,
  // giving 5/6. Taking a as the label reverses the ranking and gives the complement.
  EXPECT_DOUBLE_EQ(Metrics::rocAUC(labels, scores, L"b"), 0.8333333333333334);
  EXPECT_DOUBLE_EQ(Metrics::rocAUC(labels, scores, L"a"), 1.0 - 0.8333333333333334);
  // Equal scores make each pair a tie worth one half.
  EXPECT_DOUBLE_EQ(Metrics::rocAUC(labels, Vector{1, 1, 1, 1, 1}, L"b"), 0.5);
  // A score frame gives the label's column.
  const DataFrame probabilities =
      numbers({{L"a", {0.9, 0.6, 0.65, 0.2, 0.3}}, {L"b", {0.1, 0.4, 0.35, 0.8, 0.7}}});
  EXPECT_DOUBLE_EQ(Metrics::rocAUC(labels, probabilities, L"b"), 0.8333333333333334);
  // The frame has no column named c to take scores from.
  EXPECT_THROW(Metrics::rocAUC(labels, probabilities, L"c"), Exception);
  EXPECT_THROW(Metrics::rocAUC(labels, Vector{1, 2}, L"b"), Exception);
}

TEST(Metrics, BadInputThrows) {
  const Vector three{1, 2, 3};
  EXPECT_THROW(Metrics::SSE(three, Vector{1, 2}), Exception);
  EXPECT_THROW(Metrics::RMSE(Vector{}, Vector{}), Exception);
  EXPECT_THROW(Metrics::SST(DataFrame()), Exception);
  // Text that does not read as numbers cannot be measured as a regression.
  EXPECT_THROW(Metrics::R2(texts(L"t", {L"x"}), texts(L"t", {L"y"})), Exception);
  EXPECT_THROW(Metrics::accuracy(StringVector{L"a"}, StringVector{L"a", L"b"}), Exception);
}

TEST(Evaluator, ConfusionAndMisclassifications) {
  const DataFrame actual = texts(L"y", {L"b", L"a", L"b", L"c"});
  const DataFrame predicted = texts(L"p", {L"b", L"b", L"a", L"c"});
  const DataFrame confusion = Evaluator::confusion(actual, predicted);
  // Labels stand in order of first appearance, b, a, c, and not alphabetically. Rows are the
  // actual labels and columns the predicted ones.
  EXPECT_EQ(confusion.getColNames(), (StringVector{L"b", L"a", L"c"}));
  EXPECT_EQ(confusion.getRowNames(), (StringVector{L"b", L"a", L"c"}));
  EXPECT_EQ(confusion(0, 0).toInt(), 1);  // b as b
  EXPECT_EQ(confusion(0, 1).toInt(), 1);  // b as a
  EXPECT_EQ(confusion(1, 0).toInt(), 1);  // a as b
  EXPECT_EQ(confusion(2, 2).toInt(), 1);
  // The result holds row indices counted from zero, in rising order.
  EXPECT_EQ(Evaluator::misclassifications(actual, predicted), (IntVector{1, 2}));
  EXPECT_EQ(Evaluator::misclassifications(IntVector{1, 2}, integers({1, 3})), (IntVector{1}));
}

TEST(Evaluator, ResidualsAreActualMinusPredicted) {
  EXPECT_EQ(Evaluator::residuals(Vector{3, 5}, Vector{1, 6}), (Vector{2, -1}));
  // Text cells that read as numbers are converted first, so "3" and "5" give the same residuals as
  // the vectors above; "x" below cannot be converted and throws.
  EXPECT_EQ(Evaluator::residuals(StringVector{L"3", L"5"}, numbers({{L"p", {1, 6}}})),
            (Vector{2, -1}));
  const DataFrame frame = Evaluator::residualsDF(Vector{3, 5}, Vector{1, 6});
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Actual", L"Predicted", L"Residual"}));
  EXPECT_EQ(frame(1, 2).toDouble(), -1.0);
  EXPECT_THROW(Evaluator::residuals(StringVector{L"x"}, numbers({{L"p", {1}}})), Exception);
}

TEST(Evaluator, ChartsRankByScore) {
  const StringVector labels{L"a", L"a", L"b", L"b", L"b"};
  const Vector scores{0.1, 0.4, 0.35, 0.8, 0.7};
  const DataFrame roc = Evaluator::chart(Evaluator::ROC, labels, scores, L"b");
  // By falling score the labels are b, b, a, b, a. Each b moves the curve up by 1/3 and each a
  // moves it right by 1/2, starting from the origin, so five cases give six points.
  const std::vector<std::pair<double, double>> expected{{0, 0},         {0, 1.0 / 3}, {0, 2.0 / 3},
                                                        {0.5, 2.0 / 3}, {0.5, 1},     {1, 1}};
  ASSERT_EQ(roc.getNumRows(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(roc(i, 0).toDouble(), expected[i].first) << i;
    EXPECT_DOUBLE_EQ(roc(i, 1).toDouble(), expected[i].second) << i;
  }
  const DataFrame gain = Evaluator::chart(Evaluator::Gain, labels, scores, L"b");
  // The gain chart has no row for the origin: row 1 covers the two best cases, both b, so 2/3 of
  // the b labels are found.
  EXPECT_DOUBLE_EQ(gain(1, 1).toDouble(), 2.0 / 3);
  const DataFrame lift = Evaluator::chart(Evaluator::Lift, labels, scores, L"b");
  // The best case alone is a b, a rate of 1 against 3/5 overall, which makes the lift 5/3.
  EXPECT_DOUBLE_EQ(lift(0, 1).toDouble(), 5.0 / 3);
  // The value 7 names no chart, so the cast must end in an exception and not in an empty frame.
  EXPECT_THROW(Evaluator::chart(static_cast<Evaluator::ChartType>(7), labels, scores, L"b"),
               Exception);
  const DataFrame deciles = Evaluator::decileTable(labels, scores, L"b");
  // The table keeps ten rows even though there are just five cases to spread over them.
  EXPECT_EQ(deciles.getNumRows(), 10u);
  EXPECT_DOUBLE_EQ(deciles(9, 3).toDouble(), 1.0);  // the whole gain by the last decile
  const DataFrame valueDeciles = Evaluator::decileTable(vexaro_test::lineY(), fittedLine());
  EXPECT_DOUBLE_EQ(valueDeciles(0, 3).toDouble(), 17.2);  // the highest prediction's actual value
  EXPECT_EQ(valueDeciles(0, 1).toDouble(), 1.0);
}

}  // namespace
