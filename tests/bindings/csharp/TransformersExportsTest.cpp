/*
 * Fits data transformers through their exported CSharp_ functions and compares the results with
 * figures computed independently by NumPy, SciPy or brute force. The usual path is to set up an
 * estimator, fit it to a frame, and then ask the model for a transformed frame or a table, whose
 * columns are read by name. Data used by several tests sits in functions that build it once, next
 * to helpers that return a fitted model. A refused call gives null and leaves an entry in
 * reports(), so tests that provoke refusals count the entries or compare their texts. Many
 * estimators and models are held by smart pointers that free them through their own export, the
 * rest are deleted by hand at the end of a test.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ObjectLifetimeExports.h"
#include "bindings/csharp/generated/TransformersExports.h"
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace transformers_exports {

using namespace Vexaro;

// Tolerance for most of the reference figures. Whole numbers such as bins and counts use 0
// instead, and the canonical variates use 1e-10.
constexpr double kTight = 1e-12;

// Reads one whole column, all rows, as text, so that it can be compared with a list in a single
// check.
StringVector texts(const DataFrame& frame, const wchar_t* name) {
  return frame(Vexaro::Util::all, name).toStringVector();
}

// The export is a template argument, so the deleter needs no stored function pointer and each
// alias below is tied to the one function that frees its type. A unique_ptr does not call its
// deleter on null, so the result of a refused fit can be held as well.
template <typename T, void (*Delete)(T*)>
struct ExportDelete {
  void operator()(T* object) const { Delete(object); }
};
using PcaEstimatorPtr =
    std::unique_ptr<PrincipalComponents::Estimator,
                    ExportDelete<PrincipalComponents::Estimator,
                                 CSharp_delete_Vexaro_PrincipalComponents_Estimator>>;
using PcaModelPtr = std::unique_ptr<
    PrincipalComponents::Model,
    ExportDelete<PrincipalComponents::Model, CSharp_delete_Vexaro_PrincipalComponents_Model>>;
using BinningEstimatorPtr =
    std::unique_ptr<Binning::Estimator,
                    ExportDelete<Binning::Estimator, CSharp_delete_Vexaro_Binning_Estimator>>;
using BinningModelPtr =
    std::unique_ptr<Binning::Model,
                    ExportDelete<Binning::Model, CSharp_delete_Vexaro_Binning_Model>>;
using CvEstimatorPtr = std::unique_ptr<
    CanonicalVariate::Estimator,
    ExportDelete<CanonicalVariate::Estimator, CSharp_delete_Vexaro_CanonicalVariate_Estimator>>;
using CvModelPtr = std::unique_ptr<
    CanonicalVariate::Model,
    ExportDelete<CanonicalVariate::Model, CSharp_delete_Vexaro_CanonicalVariate_Model>>;
using RulesEstimatorPtr = std::unique_ptr<
    Association::Estimator,
    ExportDelete<Association::Estimator, CSharp_delete_Vexaro_Association_Estimator>>;
using RulesModelPtr =
    std::unique_ptr<Association::Model,
                    ExportDelete<Association::Model, CSharp_delete_Vexaro_Association_Model>>;
using ReductionEstimatorPtr = std::unique_ptr<
    CategoryReduction::Estimator,
    ExportDelete<CategoryReduction::Estimator, CSharp_delete_Vexaro_CategoryReduction_Estimator>>;
using ReductionModelPtr = std::unique_ptr<
    CategoryReduction::Model,
    ExportDelete<CategoryReduction::Model, CSharp_delete_Vexaro_CategoryReduction_Model>>;
using SelectionEstimatorPtr = std::unique_ptr<
    FeatureSelection::Estimator,
    ExportDelete<FeatureSelection::Estimator, CSharp_delete_Vexaro_FeatureSelection_Estimator>>;
using SelectionModelPtr = std::unique_ptr<
    FeatureSelection::Model,
    ExportDelete<FeatureSelection::Model, CSharp_delete_Vexaro_FeatureSelection_Model>>;
using RankPtr =
    std::unique_ptr<Binning::RankParam,
                    ExportDelete<Binning::RankParam, CSharp_delete_Vexaro_Binning_RankParam>>;

class TransformersExports : public RecordingCallbacks {};

// The expected figures come from tests/bindings/csharp/reference/
// principal-components-reference.py (NumPy) on the same points.
const DataFrame& pcaPoints() {
  // Built on the first call and then shared by reference, so the tests can pass its address as a
  // pointer argument. The column means are 4 and 2.6 and the variances, with divisor 4, are 10 and
  // 4.3.
  static const DataFrame frame = numbers({{L"a", {2, 0, 4, 6, 8}}, {L"b", {0, 1, 3, 5, 4}}});
  return frame;
}

// Method 0 works on the covariance and 1 on the correlation. The estimator is freed on return, so
// the model has to stand on its own afterwards.
PcaModelPtr pcaModel(int matrixMethod) {
  const PcaEstimatorPtr estimator(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_0());
  CSharp_Vexaro_PrincipalComponents_Estimator_setMatrixMethod(estimator.get(), matrixMethod);
  return PcaModelPtr(
      CSharp_Vexaro_PrincipalComponents_Estimator_fit(estimator.get(), &pcaPoints()));
}

TEST_F(TransformersExports, PrincipalComponentsAgreeWithNumPy) {
  const PcaModelPtr model = pcaModel(0);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> eigenvalues(
      CSharp_Vexaro_PrincipalComponents_Model_getPrincipalEigenvalues(model.get()));
  // The two eigenvalues add up to 14.3, the sum of the column variances 10 and 4.3.
  expectNumbersNear(frameColumn(*eigenvalues, L"eigenvalue"), {13.3445540598174, 0.955445940182619},
                    1e-12);
  const std::unique_ptr<DataFrame> loadings(
      CSharp_Vexaro_PrincipalComponents_Model_getPrincipalComponents(model.get()));
  // An eigenvector is only determined up to its sign, so these figures also pin down which of the
  // two directions the model reports.
  expectNumbersNear(frameColumn(*loadings, L"PC1"), {0.854424234384839, 0.519576007621485}, kTight);
  expectNumbersNear(frameColumn(*loadings, L"PC2"), {-0.519576007621485, 0.854424234384839},
                    kTight);
  const std::unique_ptr<DataFrame> scores(
      CSharp_Vexaro_PrincipalComponents_Model_transform(model.get(), &pcaPoints()));
  // A score is the centred point times the loadings. The first point (2, 0) becomes (-2, -2.6),
  // and -2 * 0.8544 - 2.6 * 0.5196 gives -3.0597.
  expectNumbersNear(frameColumn(*scores, L"PC1"),
                    {-3.05974608858554, -4.249018549733732, 0.207830403048594, 2.955830887061242,
                     4.145103348209434},
                    kTight);
  const std::unique_ptr<DataFrame> t2(
      CSharp_Vexaro_PrincipalComponents_Model_tSquaredStatistic(model.get(), &pcaPoints()));
  // With both components in use, each squared score is divided by its eigenvalue and the two are
  // added. Over the five points this comes to 8, the four degrees of freedom times two columns.
  expectNumbersNear(frameColumn(*t2, L"T2"),
                    {2.164705882352941, 1.88235294117647, 0.125490196078431, 1.725490196078431,
                     2.101960784313725},
                    kTight);

  // With one component in use: T^2 and Q over it, from the model's own
  // scores and from the same scores given.
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 1),
            model.get());
  const std::unique_ptr<DataFrame> t2One(
      CSharp_Vexaro_PrincipalComponents_Model_tSquaredStatistic(model.get(), &pcaPoints()));
  // Only the first component counts now: for the first point, 3.0597 squared over 13.3446 is
  // 0.7016, and the rest of the earlier 2.1647 belonged to PC2.
  expectNumbersNear(frameColumn(*t2One, L"T2"),
                    {0.701563055958921, 1.352923338993046, 0.003236786799898, 0.654719235557941,
                     1.287557582690193},
                    kTight);
  // Q is what the components in use leave unexplained, here the squared PC2 score. The first point
  // scores -1.1824 on PC2, and its square is 1.3980.
  const std::initializer_list<double> q{1.397953873385489, 0.505841364018651, 0.116806523568659,
                                        1.023063767094746, 0.778118232662931};
  // An empty frame asks the model to work out the scores itself. A null pointer in the same place
  // is refused, as a later test shows.
  const DataFrame none;
  const std::unique_ptr<DataFrame> ownScores(
      CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), &none));
  expectNumbersNear(frameColumn(*ownScores, L"Q"), q, kTight);
  const std::unique_ptr<DataFrame> oneScore(
      CSharp_Vexaro_PrincipalComponents_Model_transform(model.get(), &pcaPoints()));
  // Only the components in use become columns, so this frame fits the one-component Q below.
  EXPECT_EQ(oneScore->getColNames(), StringVector({L"PC1"}));
  const std::unique_ptr<DataFrame> givenScores(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(
      model.get(), &pcaPoints(), oneScore.get()));
  expectNumbersNear(frameColumn(*givenScores, L"Q"), q, kTight);

  // A variance cutoff below the first share also keeps one component.
  CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 0);
  // The first component's share is 13.3446 / 14.3 = 0.933, which already reaches 0.9, so a second
  // component is not needed.
  CSharp_Vexaro_PrincipalComponents_Model_setVarianceCutoff(model.get(), 0.9);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_getNumPrincipalComponents(model.get()), 1);
  const std::unique_ptr<DataFrame> variance(
      CSharp_Vexaro_PrincipalComponents_Model_getPrincipalVariance(model.get()));
  // The table still lists both components although one is in use, and its cumulative share ends at
  // 1.
  expectNumbersNear(frameColumn(*variance, L"cumulative"), {13.3445540598174 / 14.3, 1.0}, kTight);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TransformersExports, PrincipalComponentsOfTheCorrelationAgreeWithNumPy) {
  const PcaModelPtr model = pcaModel(1);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> eigenvalues(
      CSharp_Vexaro_PrincipalComponents_Model_getPrincipalEigenvalues(model.get()));
  // On the correlation matrix each column has variance 1, so the eigenvalues add up to 2, the
  // number of columns.
  expectNumbersNear(frameColumn(*eigenvalues, L"eigenvalue"),
                    {1.838742136829326, 0.161257863170674}, kTight);
  CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 1);
  const DataFrame none;
  const std::unique_ptr<DataFrame> q(
      CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), &none));
  // The columns are scaled by their standard deviations here as well as centred. The first point
  // becomes (-0.6325, -1.2538), its PC2 score is the difference over the square root of 2, 0.4394,
  // and the square of that is 0.1931.
  expectNumbersNear(
      frameColumn(*q, L"Q"),
      {0.193053945898363, 0.121683568475981, 0.018604651162791, 0.137774304263963, 0.1739149828816},
      kTight);
  // The settings in use survive the model's JSON document.
  const std::unique_ptr<WString> json(
      CSharp_Vexaro_PrincipalComponents_Model_toJSON__SWIG_1(model.get()));
  // The 1 was set after the fit, so the document must carry the setting in use and not the two
  // components that were fitted.
  EXPECT_NE(json->find(L"\"numPrincipalComponents\":1"), WString::npos);
}

TEST_F(TransformersExports, PrincipalComponentsReportNullsAndBadSettings) {
  const PcaModelPtr model = pcaModel(0);
  // Null scores are not the same as the empty frame used above: they are refused, and nothing is
  // computed in their place.
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), nullptr),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), nullptr, &pcaPoints()),
            nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_1(nullptr), nullptr);
  // Null arguments go to their own list, in the order of the three calls above, so the exceptions
  // counted further down start from zero.
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{
                "Vexaro::DataFrame const & type is null", "Vexaro::DataFrame const & type is null",
                "Vexaro::PrincipalComponents::Estimator const & type is null"}));
  // Two columns give two components, so 3 is one too many.
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 3),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setVarianceCutoff(model.get(), 0.0), nullptr);
  const PcaEstimatorPtr estimator(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_0());
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Estimator_setMatrixMethod(estimator.get(), 2),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  // The refusals changed nothing: the model still uses both components and the estimator still has
  // method 0.
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_getNumPrincipalComponents(model.get()), 2);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Estimator_getMatrixMethod(estimator.get()), 0);
}

// The expected breaks and bins come from tests/bindings/csharp/reference/
// binning-reference.py (NumPy) on the same values.
const DataFrame& binningData() {
  static const DataFrame frame =
      numbers({{L"x", {3.1, 0.4, 7.7, 2.2, 5.9, 9.3, 1.8, 4.4, 6.6, 8.1, 0.9}}});
  return frame;
}

// Settings belong to a column by name, so the "x" here has to match the column in binningData.
// Method 0 cuts the range into equal widths and 1 cuts at quantiles, while interval decides to
// which side a value lying exactly on a break belongs.
BinningModelPtr binningModel(int method, int interval, int bins) {
  const BinningEstimatorPtr estimator(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  const WString x(L"x");
  CSharp_Vexaro_Binning_Estimator_setMethod(estimator.get(), &x, method);
  CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, interval);
  CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, bins);
  return BinningModelPtr(
      CSharp_Vexaro_Binning_Estimator_fit__SWIG_1(estimator.get(), &binningData()));
}

// The model returns one table for each binned column, and x is the only one here, so index 0 is
// enough. The break points include both outer ends, which makes one more than there are bins.
Vector breakPoints(const Binning::Model* model) {
  const std::unique_ptr<DataFrameVector> breaks(CSharp_Vexaro_Binning_Model_getBreakPoints(model));
  return frameColumn((*breaks)[0], L"breakPoints");
}

TEST_F(TransformersExports, BinningBreaksAndBinsAgreeWithNumPy) {
  // The last two values lie outside the fitted range of 0.4 to 9.3. They are not rejected but go
  // to the first and the last bin.
  const DataFrame probe = numbers({{L"x", {0.4, 2.2, 4.4, 6.6, 9.3, -1.0, 12.0}}});
  const struct {
    int interval;
    // The two rows differ in a single place: 4.4 is itself a break, and it goes to bin 2 with
    // interval 0 but to bin 3 with interval 1. The outer ends 0.4 and 9.3 stay in bins 1 and 4
    // either way.
    std::initializer_list<double> bins;
  } cases[] = {{0, {1, 2, 2, 3, 4, 1, 4}}, {1, {1, 2, 3, 3, 4, 1, 4}}};
  for (const auto& c : cases) {
    const BinningModelPtr model = binningModel(1, c.interval, 4);
    ASSERT_NE(model, nullptr);
    // Sorted, the 11 values have their first quartile at position 2.5, halfway between 1.8 and
    // 2.2, which gives 2.0. The third lies between 6.6 and 7.7 at 7.15.
    expectNumbersNear(breakPoints(model.get()), {0.4, 2.0, 4.4, 7.15, 9.3}, kTight);
    const std::unique_ptr<DataFrame> bins(
        CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &probe));
    expectNumbersNear(frameColumn(*bins, L"x"), c.bins, 0);
  }

  const BinningModelPtr model = binningModel(0, 0, 3);
  // Each bin is (9.3 - 0.4) / 3 = 2.9667 wide, so the first break after 0.4 is 3.3667.
  expectNumbersNear(breakPoints(model.get()), {0.4, 3.366666666666667, 6.333333333333334, 9.3},
                    kTight);
  const std::unique_ptr<DataFrameVector> table(
      CSharp_Vexaro_Binning_Model_getFrequencyTable(model.get(), &binningData()));
  // Five values lie below 3.3667, only 4.4 and 5.9 fall in the middle bin, and the remaining four
  // lie above 6.3333.
  expectNumbersNear(frameColumn((*table)[0], L"count"), {5, 2, 4}, 0);
  const WString x(L"x");
  // Changes what the fitted model writes without a new fit: with option 1 a value is replaced by
  // the middle of its bin, for example (0.4 + 3.3667) / 2 = 1.8833.
  CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 1);
  const std::unique_ptr<DataFrame> mids(
      CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &binningData()));
  expectNumbersNear(frameColumn(*mids, L"x"),
                    {1.883333333333333, 1.883333333333333, 7.816666666666667, 1.883333333333333,
                     4.850000000000001, 7.816666666666667, 1.883333333333333, 4.850000000000001,
                     7.816666666666667, 7.816666666666667, 1.883333333333333},
                    kTight);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TransformersExports, RankIsCheckedNameFirstAndLeftUnchangedOnNulls) {
  const BinningModelPtr model = binningModel(0, 0, 3);
  const WString x(L"x");
  const RankPtr rank(CSharp_new_Vexaro_Binning_RankParam());
  // Start and step describe the numbers given to the bins in order, so three bins get 10, 15 and
  // 20.
  CSharp_Vexaro_Binning_RankParam_start_set(rank.get(), 10.0);
  CSharp_Vexaro_Binning_RankParam_step_set(rank.get(), 5.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), &x, rank.get()), model.get());

  // The name and the rank are both null, but only the name is reported, because it is checked
  // first.
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), nullptr, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  // Clears the earlier report so that the next comparison sees the rank's message alone.
  forgetReports();
  // With a valid name the rank's own check is reached. Its text speaks of a dereference and
  // differs from the one used for null strings and frames.
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), &x, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Attempt to dereference null Vexaro::Binning::RankParam"});
  EXPECT_TRUE(reports().exceptions.empty());

  // The rank reads back as a new record, and the bins take its values.
  const RankPtr back(CSharp_Vexaro_Binning_Model_getRank(model.get(), &x));
  // The values 10 and 5 show that the two refused calls left the accepted rank in place.
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_start_get(back.get()), 10.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_step_get(back.get()), 5.0);
  // Option 2 writes the rank instead of the bin number or its middle.
  CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 2);
  const DataFrame probe = numbers({{L"x", {0.4, 5.0, 9.3}}});
  const std::unique_ptr<DataFrame> ranks(
      CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &probe));
  // The value 5.0 lies between 3.3667 and 6.3333, so it is in the second bin and gets 10 + 5 = 15.
  expectNumbersNear(frameColumn(*ranks, L"x"), {10, 15, 20}, 0);
}

TEST_F(TransformersExports, BinningRefusesBadSettingsAndWritesPmml) {
  const BinningEstimatorPtr estimator(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  const WString x(L"x"), missing(L"missing");
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, 0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, -3), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setMethod(estimator.get(), &x, 9), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, -1), nullptr);
  // None of the calls above was accepted, so this is the default of five bins.
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getNumBins(estimator.get(), &x), 5);
  const BinningModelPtr model(
      CSharp_Vexaro_Binning_Estimator_fit__SWIG_1(estimator.get(), &binningData()));
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 3), nullptr);
  // The model knows only x, so asking for the rank of another column is an exception and not an
  // empty record.
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_getRank(model.get(), &missing), nullptr);
  const std::unique_ptr<WString> pmml(CSharp_Vexaro_Binning_Model_iToPMML__SWIG_1(model.get()));
  ASSERT_NE(pmml, nullptr);
  EXPECT_NE(pmml->find(L"<Discretize field=\"x\""), std::wstring::npos);
  // Four come from the estimator's setters, one from the bin value option 3 and one from the
  // unknown column; writing the PMML adds none.
  ASSERT_EQ(reports().exceptions.size(), 6u);

  // Per-column settings survive the estimator's Kelvo text.
  CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, 7);
  CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, 1);
  const std::unique_ptr<WString> kelvo(CSharp_Vexaro_Binning_Estimator_toKelvo(estimator.get()));
  const BinningEstimatorPtr copy(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  // The text is read into a fresh estimator, whose default is 5 bins as seen above, so the 7 can
  // only have come from the text.
  CSharp_Vexaro_Binning_Estimator_fromKelvoString(copy.get(), kelvo.get());
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getNumBins(copy.get(), &x), 7);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getInterval(copy.get(), &x), 1);
}

// The expected figures come from tests/bindings/csharp/reference/
// canonical-variate-reference.py (SciPy's eigh(Sb, Sw)).
TEST_F(TransformersExports, CanonicalVariatesAgreeWithSciPy) {
  // Three groups of four rows each, in row order, with the labels held in a separate frame.
  const DataFrame X = numbers({{L"u", {1, 2, 3, 4, 6, 7, 8, 9, 2, 3, 4, 3}},
                               {L"v", {2, 3, 3, 5, 7, 8, 8, 10, 8, 9, 7, 10}}});
  DataFrame Y;
  Y.append(DataFrameColumn(L"group", StringVector{L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b",
                                                  L"c", L"c", L"c", L"c"}));
  const CvEstimatorPtr estimator(CSharp_new_Vexaro_CanonicalVariate_Estimator__SWIG_0());
  const CvModelPtr model(
      CSharp_Vexaro_CanonicalVariate_Estimator_fit__SWIG_1(estimator.get(), &X, &Y));
  ASSERT_NE(model, nullptr);
  // There can be no more variates than groups less one or than columns, and both limits are 2
  // here.
  EXPECT_EQ(CSharp_Vexaro_CanonicalVariate_Model_getNumVariates(model.get()), 2);
  const std::unique_ptr<DataFrame> values(
      CSharp_Vexaro_CanonicalVariate_Model_toDataFrame(model.get()));
  expectNumbersNear(frameColumn(*values, L"eigenvalue"), {5.783021938700238, 4.729099273420974},
                    1e-10);
  const std::unique_ptr<DataFrame> variates(
      CSharp_Vexaro_CanonicalVariate_Model_getCanonicalVariates(model.get()));
  // Each variate is scaled so that its within-group sum of squares is 1. The within-group matrix
  // has 12 and 14.5 on its diagonal and 8 beside it, and putting CV1 into it gives 1.
  expectNumbersNear(frameColumn(*variates, L"CV1"), {0.343602109561733, -0.274407749946035}, 1e-10);
  expectNumbersNear(frameColumn(*variates, L"CV2"), {0.117285003827893, 0.18382408944549}, 1e-10);
  const std::unique_ptr<DataFrame> scores(
      CSharp_Vexaro_CanonicalVariate_Model_transform(model.get(), &X));
  const Vector first = frameColumn(*scores, L"CV1"), second = frameColumn(*scores, L"CV2");
  // Scores are taken about the overall means, 52/12 for u and 80/12 for v. The first row gives
  // -3.3333 * 0.3436 + 4.6667 * 0.2744 = 0.1352. Three of the twelve rows are compared.
  expectNumbersNear(Vector{first[0], first[1], first[2]},
                    {0.135229134542387, 0.204423494158085, 0.548025603719818}, 1e-10);
  expectNumbersNear(Vector{second[0], second[1], second[2]},
                    {-1.248795763505264, -0.947686670231881, -0.830401666403988}, 1e-10);

  // One class, or no class column, cannot be separated.
  const DataFrameColumn oneClass(L"group", StringVector(12, L"a"));
  EXPECT_EQ(CSharp_Vexaro_CanonicalVariate_Estimator_fit__SWIG_0(estimator.get(), &X, &oneClass),
            nullptr);
  // isValid answers 0 for the same data without recording anything, which is why the two refused
  // fits account for all the exceptions counted below.
  EXPECT_EQ(
      CSharp_Vexaro_CanonicalVariate_Estimator_isValid__SWIG_1(estimator.get(), &X, &oneClass), 0u);
  // The numeric frame X stands in for the classes here, so there is no class column to separate
  // by.
  EXPECT_EQ(CSharp_Vexaro_CanonicalVariate_Estimator_fit__SWIG_1(estimator.get(), &X, &X), nullptr);
  EXPECT_EQ(CSharp_Vexaro_CanonicalVariate_Estimator_fit__SWIG_0(estimator.get(), &X, nullptr),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});
}

// The items of a row text "a, b" in name order.
std::vector<std::wstring> itemNames(const WString& text) {
  // The names are sorted because a set has no order of its own: "milk, beer" and "beer, milk" must
  // give the same key in the map of supports.
  std::vector<std::wstring> names;
  std::wstring rest = text;
  // Each round takes the text before the next ", " and then skips those two characters. The last
  // name has no comma after it and is added after the loop, so a text with one item gives one
  // name.
  for (std::size_t comma; (comma = rest.find(L", ")) != std::wstring::npos;
       rest = rest.substr(comma + 2))
    names.push_back(rest.substr(0, comma));
  names.push_back(rest);
  std::sort(names.begin(), names.end());
  return names;
}

// The expected itemsets and rules come from tests/bindings/csharp/reference/
// association-reference.py (every subset counted by brute force).
TEST_F(TransformersExports, AssociationRulesAgreeWithBruteForce) {
  // Each row is a basket and a 1 means that the item is in it. Milk, for example, is in four of
  // the five baskets.
  const DataFrame baskets = numbers({{L"beer", {0, 1, 1, 1, 0}},
                                     {L"bread", {1, 1, 0, 1, 1}},
                                     {L"cola", {0, 0, 1, 0, 1}},
                                     {L"eggs", {0, 1, 0, 0, 0}},
                                     {L"milk", {1, 0, 1, 1, 1}}});
  const RulesEstimatorPtr estimator(CSharp_new_Vexaro_Association_Estimator__SWIG_0());
  // At least two of the five baskets are needed. Eggs occur in one and drop out, while sets with
  // exactly 0.4, such as cola, stay in.
  CSharp_Vexaro_Association_Estimator_setMinSupport(estimator.get(), 0.4);
  const RulesModelPtr model(
      CSharp_Vexaro_Association_Estimator_fit__SWIG_1(estimator.get(), &baskets));
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> itemsets(
      CSharp_Vexaro_Association_Model_toDataFrame(model.get()));
  std::map<std::vector<std::wstring>, double> supports;
  const Vector support = frameColumn(*itemsets, L"support");
  for (std::size_t row = 0; row < itemsets->getNumRows(); ++row)
    supports[itemNames((*itemsets)(row, 0).toString())] = support[row];
  // The whole maps are compared, so a surplus itemset fails the test just as a missing one does.
  // The supports have to match exactly.
  const std::map<std::vector<std::wstring>, double> expected{
      {{L"beer"}, 0.6},           {{L"bread"}, 0.8},          {{L"cola"}, 0.4},
      {{L"milk"}, 0.8},           {{L"beer", L"bread"}, 0.4}, {{L"beer", L"milk"}, 0.4},
      {{L"bread", L"milk"}, 0.6}, {{L"cola", L"milk"}, 0.4}};
  EXPECT_EQ(supports, expected);

  // Set on the fitted model, so the itemsets need not be found again. The four pairs could give
  // eight rules; bread to beer, milk to beer and milk to cola reach only 0.4 / 0.8 = 0.5 and are
  // left out.
  CSharp_Vexaro_Association_Model_setMinConfidence(model.get(), 0.6);
  const std::unique_ptr<DataFrame> rules(
      CSharp_Vexaro_Association_Model_transform__SWIG_1(model.get()));
  // Keyed by both sides of the rule, so the order in which the model lists its rules does not
  // matter.
  std::map<std::pair<std::wstring, std::wstring>, std::pair<double, double>> found;
  const Vector confidence = frameColumn(*rules, L"confidence"), lift = frameColumn(*rules, L"lift");
  for (std::size_t row = 0; row < rules->getNumRows(); ++row)
    found[{(*rules)(row, 0).toString(), (*rules)(row, 1).toString()}] = {confidence[row],
                                                                         lift[row]};
  ASSERT_EQ(found.size(), 5u);
  // Confidence is the pair's support over the antecedent's, and lift divides that by the
  // consequent's support. For beer to bread this is 0.4 / 0.6 = 0.6667 and then 0.6667 / 0.8 =
  // 0.8333.
  const struct {
    const wchar_t *antecedent, *consequent;
    double confidence, lift;
  } cases[] = {{L"beer", L"bread", 0.6666666666666667, 0.8333333333333334},
               {L"beer", L"milk", 0.6666666666666667, 0.8333333333333334},
               {L"milk", L"bread", 0.75, 0.9375},
               {L"bread", L"milk", 0.75, 0.9375},
               {L"cola", L"milk", 1.0, 1.25}};
  for (const auto& c : cases) {
    const auto rule = found.find({c.antecedent, c.consequent});
    ASSERT_NE(rule, found.end()) << c.antecedent << " -> " << c.consequent;
    EXPECT_NEAR(rule->second.first, c.confidence, 1e-12);
    EXPECT_NEAR(rule->second.second, c.lift, 1e-12);
  }
  // A basket with cola alone is offered milk.
  const DataFrame colaOnly = numbers({{L"cola", {1}}});
  const std::unique_ptr<DataFrame> offers(
      CSharp_Vexaro_Association_Model_transform__SWIG_2(model.get(), &colaOnly));
  // Of the five rules only the one from cola has its left side in this basket, so there is exactly
  // one offer.
  ASSERT_EQ(offers->getNumRows(), 1u);
  EXPECT_EQ((*offers)(0, 2).toString(), L"milk");
  EXPECT_TRUE(reports().exceptions.empty());
}

// Eclat and FP-growth find apriori's itemsets; the rules go to PMML.
TEST_F(TransformersExports, AssociationMethodsAgreeAndRefuseBadSettings) {
  const RulesEstimatorPtr estimator(CSharp_new_Vexaro_Association_Estimator__SWIG_0());
  // The sixth basket, which holds all five items, sets this data apart from the previous test's
  // and makes larger itemsets frequent.
  const DataFrame baskets = numbers({{L"beer", {0, 1, 1, 1, 0, 1}},
                                     {L"bread", {1, 1, 0, 1, 1, 1}},
                                     {L"cola", {0, 0, 1, 0, 1, 1}},
                                     {L"eggs", {0, 1, 0, 0, 0, 1}},
                                     {L"milk", {1, 0, 1, 1, 1, 1}}});
  // A support of zero would admit every itemset, and the range excludes it. The messages of this
  // call and the next are compared at the end of the test.
  EXPECT_EQ(CSharp_Vexaro_Association_Estimator_setMinSupport(estimator.get(), 0.0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Association_Estimator_setMethod(estimator.get(), 5), nullptr);
  // A share of 0.3 of six baskets is 1.8, so an itemset needs two of them. Eggs, found in two
  // baskets, now stay in.
  CSharp_Vexaro_Association_Estimator_setMinSupport(estimator.get(), 0.3);
  std::vector<std::wstring> itemsetsOf[3];
  for (int method = 0; method < 3; ++method) {
    CSharp_Vexaro_Association_Estimator_setMethod(estimator.get(), method);
    const RulesModelPtr model(
        CSharp_Vexaro_Association_Estimator_fit__SWIG_1(estimator.get(), &baskets));
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> itemsets(
        CSharp_Vexaro_Association_Model_toDataFrame(model.get()));
    // Joins the first and third columns of each row into one text. The rows are not sorted here,
    // so the three methods must also agree on the order of the itemsets and of the items within
    // them.
    for (std::size_t row = 0; row < itemsets->getNumRows(); ++row)
      itemsetsOf[method].push_back((*itemsets)(row, 0).toString() + L" " +
                                   (*itemsets)(row, 2).toString());
    const std::unique_ptr<WString> pmml(
        CSharp_Vexaro_Association_Model_iToPMML__SWIG_1(model.get()));
    ASSERT_NE(pmml, nullptr);
    EXPECT_NE(pmml->find(L"numberOfTransactions=\"6\""), std::wstring::npos);
  }
  // Makes sure there is something to compare, since three empty lists would also be equal.
  EXPECT_GT(itemsetsOf[0].size(), 8u);
  EXPECT_EQ(itemsetsOf[1], itemsetsOf[0]);
  EXPECT_EQ(itemsetsOf[2], itemsetsOf[0]);
  EXPECT_EQ(reports().exceptions,
            (std::vector<std::string>{"minSupport must lie above 0 and at most 1.",
                                      "There is no association method 5."}));
}

TEST_F(TransformersExports, CategoryReductionKeepsTheMostFrequentCategories) {
  DataFrame data;
  data.append(
      DataFrameColumn(L"colour", StringVector{L"red", L"blue", L"green", L"red", L"pink", L"blue",
                                              L"red", L"grey", L"green", L"blue", L"red"}));
  data.append(DataFrameColumn(L"size", Vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  const ReductionEstimatorPtr estimator(CSharp_new_Vexaro_CategoryReduction_Estimator__SWIG_0());
  const WString colour(L"colour");
  // Three categories means two with a code of their own and a third code shared by the rest. Red
  // occurs four times and blue three times, so green with two joins pink and grey.
  CSharp_Vexaro_CategoryReduction_Estimator_setNumCategories(estimator.get(), &colour, 3);
  const ReductionModelPtr model(
      CSharp_Vexaro_CategoryReduction_Estimator_fit__SWIG_0(estimator.get(), &data));
  ASSERT_NE(model, nullptr);
  const struct {
    const wchar_t* category;
    int code;
  } cases[] = {{L"red", 1}, {L"blue", 2}, {L"green", 3}, {L"pink", 3}, {L"grey", 3}};
  for (const auto& c : cases) {
    const WString category(c.category);
    EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Model_getMapping(model.get(), &colour, &category),
              c.code)
        << c.category;
  }
  const std::unique_ptr<DataFrame> reduced(
      CSharp_Vexaro_CategoryReduction_Model_transform__SWIG_0(model.get(), &data));
  // Everything under the shared code is written as "Other", so green, pink and grey can no longer
  // be told apart in the result.
  EXPECT_EQ(texts(*reduced, L"colour"),
            StringVector({L"red", L"blue", L"Other", L"red", L"Other", L"blue", L"red", L"Other",
                          L"Other", L"blue", L"red"}));
  // The numeric column was given no category limit and passes through unchanged.
  expectNumbersNear(frameColumn(*reduced, L"size"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0);
  const DataFrameColumn column = data(Vexaro::Util::all, std::size_t{0});
  // This overload takes a single column and returns the codes themselves instead of the category
  // names.
  const std::unique_ptr<IntVector> codes(
      CSharp_Vexaro_CategoryReduction_Model_transform__SWIG_1(model.get(), &column));
  EXPECT_EQ(*codes, IntVector({1, 2, 3, 1, 3, 2, 1, 3, 3, 2, 1}));

  // An unseen category, a code out of range and too few categories throw.
  const DataFrameColumn unseen(L"colour", StringVector{L"red", L"purple"});
  // "purple" was not seen in the fit and is refused; it is not quietly counted under the shared
  // code 3.
  EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Model_transform__SWIG_1(model.get(), &unseen), nullptr);
  const WString pink(L"pink");
  // The codes run from 1 to the three categories that were set, so 4 lies just outside.
  EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Model_setMapping(model.get(), &colour, &pink, 4),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Estimator_setNumCategories(estimator.get(), &colour, 1),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  // This change stays in force for the rest of the test and affects the comparison at its end.
  EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Model_setMapping(model.get(), &colour, &pink, 1),
            model.get());
  EXPECT_EQ(CSharp_Vexaro_CategoryReduction_Model_getMapping(model.get(), &colour, &pink), 1);

  // The model's JSON document scores the same through a transformer.
  const std::unique_ptr<WString> json(CSharp_Vexaro_CategoryReduction_Model_toJSON(model.get()));
  // The direct result is computed after pink was moved to code 1, so the document has to carry the
  // changed mapping and not just the fitted one. Both frames are compared as JSON text.
  Scoring::Transformer transformer;
  transformer.fromJSONString(*json);
  const std::unique_ptr<DataFrame> direct(
      CSharp_Vexaro_CategoryReduction_Model_transform__SWIG_0(model.get(), &data));
  EXPECT_EQ(transformer.transform(data).toJson(), direct->toJson());
}

// The expected statistics come from tests/bindings/csharp/reference/
// univariate-feature-selection-reference.py (SciPy's chi2_contingency and f_oneway).
const DataFrame& selectionFeatures() {
  // The frame mixes numeric columns with a text column, which has to be appended separately, so it
  // is put together in a lambda that runs once when the static is first needed.
  static const DataFrame frame = [] {
    DataFrame features =
        numbers({{L"f1", {1.0, 2.0, 2.5, 3.0, 7.0, 8.0, 8.5, 9.0, 4.0, 6.0, 1.5, 8.8}},
                 {L"f2", {5.0, 1.0, 4.0, 2.0, 3.0, 5.0, 1.0, 4.0, 2.0, 3.0, 4.0, 1.0}}});
    features.append(DataFrameColumn(L"f3", StringVector{L"x", L"y", L"x", L"y", L"x", L"y", L"x",
                                                        L"y", L"x", L"y", L"x", L"x"}));
    return features;
  }();
  return frame;
}

const DataFrameColumn& selectionTarget() {
  // Six rows are of class a and six of class b, in the same row order as the features.
  static const DataFrameColumn column(
      L"t", StringVector{L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b", L"a", L"b", L"a", L"b"});
  return column;
}

// The three feature bins let the numeric columns be counted as categories. Null comes back when
// the fit is refused, and one test relies on that.
SelectionModelPtr selectionModel(int metric, const DataFrame& features) {
  const SelectionEstimatorPtr estimator(CSharp_new_Vexaro_FeatureSelection_Estimator__SWIG_0());
  CSharp_Vexaro_FeatureSelection_Estimator_setMetric(estimator.get(), metric);
  CSharp_Vexaro_FeatureSelection_Estimator_setNumFeatureBins(estimator.get(), 3);
  return SelectionModelPtr(
      CSharp_Vexaro_FeatureSelection_Estimator_fit(estimator.get(), &features, &selectionTarget()));
}

TEST_F(TransformersExports, FeatureSelectionStatisticsAgreeWithSciPy) {
  // Metric 0 is chi-square and 2 is mutual information, which has no p-values; its empty list
  // stands for that. Three bins against two classes leave two degrees of freedom, where p is
  // exp(-statistic / 2): for f1, exp(-5) = 0.0067.
  const struct {
    int metric;
    std::initializer_list<double> statistics, pValues;
  } cases[] = {{0,
                {10.0, 2.4000000000000004, 0.34285714285714286},
                {0.006737946999085468, 0.3011942119122021, 0.5581846494226572}},
               {2, {0.5776226504666211, 0.13230412471889835, 0.014362591564146772}, {}}};
  for (const auto& c : cases) {
    const SelectionModelPtr model = selectionModel(c.metric, selectionFeatures());
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> statistics(
        CSharp_Vexaro_FeatureSelection_Model_getStatistics(model.get()));
    expectNumbersNear(frameColumn(*statistics, L"statistic"), c.statistics, 1e-12);
    // Skips the column for the metric whose list is empty, since there is nothing to compare it
    // with.
    if (c.pValues.size() != 0)
      expectNumbersNear(frameColumn(*statistics, L"pValue"), c.pValues, 1e-14);
    // The statistics fall from f1 to f3, so the ranks follow the order of the columns.
    expectNumbersNear(frameColumn(*statistics, L"rank"), {1, 2, 3}, 0);
  }
  // The F statistic needs numbers, so f3 with its text is left out and the other two columns are
  // taken by position.
  const DataFrame numeric =
      numbers({{L"f1", selectionFeatures()(Vexaro::Util::all, std::size_t{0}).toDoubleVector()},
               {L"f2", selectionFeatures()(Vexaro::Util::all, std::size_t{1}).toDoubleVector()}});
  const SelectionModelPtr model = selectionModel(1, numeric);
  const std::unique_ptr<DataFrame> statistics(
      CSharp_Vexaro_FeatureSelection_Model_getStatistics(model.get()));
  expectNumbersNear(frameColumn(*statistics, L"statistic"),
                    {73.09756097560975, 0.03355704697986577}, 1e-10);
  expectNumbersNear(frameColumn(*statistics, L"pValue"),
                    {6.5488222750613806e-06, 0.8583130498901215}, 1e-14);
  EXPECT_EQ(*CSharp_Vexaro_FeatureSelection_Model_getMetricFullName(model.get()), L"F statistic");
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TransformersExports, FeatureSelectionKeepsTheTopFeatures) {
  const SelectionModelPtr model = selectionModel(0, selectionFeatures());
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Model_setNumTopFeatures(model.get(), 2), model.get());
  const std::unique_ptr<DataFrame> kept(
      CSharp_Vexaro_FeatureSelection_Model_transform(model.get(), &selectionFeatures()));
  EXPECT_EQ(kept->getColNames(), StringVector({L"f1", L"f2"}));
  const std::unique_ptr<StringVector> names(
      CSharp_Vexaro_FeatureSelection_Model_getColNames(model.get()));
  EXPECT_EQ(*names, StringVector({L"f1", L"f2"}));
  // Selection now goes by the smallest p-value instead of the largest statistic. Here f1 leads
  // either way, with 0.0067.
  CSharp_Vexaro_FeatureSelection_Model_setUsePValueForSelection(model.get(), 1);
  CSharp_Vexaro_FeatureSelection_Model_setNumTopFeatures(model.get(), 1);
  const std::unique_ptr<DataFrame> top(
      CSharp_Vexaro_FeatureSelection_Model_getTopFeaturesInfo(model.get()));
  EXPECT_EQ(texts(*top, L"feature"), StringVector({L"f1"}));

  // Bad settings: too many features, p-values of mutual information, an F
  // statistic of a text feature, bins and metrics out of range.
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Model_setNumTopFeatures(model.get(), 4), nullptr);
  const SelectionModelPtr information = selectionModel(2, selectionFeatures());
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Model_setUsePValueForSelection(information.get(), 1),
            nullptr);
  // The same metric 1 was accepted for the numeric frame in the previous test; the text column f3
  // is what makes this fit fail.
  EXPECT_EQ(selectionModel(1, selectionFeatures()), nullptr);
  const SelectionEstimatorPtr estimator(CSharp_new_Vexaro_FeatureSelection_Estimator__SWIG_0());
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Estimator_setNumTargetBins(estimator.get(), 1), nullptr);
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Estimator_setMetric(estimator.get(), 11), nullptr);
  EXPECT_EQ(CSharp_Vexaro_FeatureSelection_Estimator_getMetricName(11), nullptr);
  // One from the feature count, one from the p-value switch, one from the failed fit, one from the
  // target bins and two from metric 11, in the setter and in the name lookup.
  EXPECT_EQ(reports().exceptions.size(), 6u);
  const std::unique_ptr<WString> name(CSharp_Vexaro_FeatureSelection_Estimator_getMetricName(0));
  EXPECT_EQ(*name, L"Chi-square");
}

// The expected breaks, counts and mid values come from
// tests/bindings/csharp/reference/binning-reference.py (NumPy).
TEST_F(TransformersExports, SingleColumnBinningsAgreeWithNumPy) {
  // The same values as in the binning test above, taken as a single column, so the figures
  // expected there apply here too.
  const DataFrameColumn x = binningData()(Vexaro::Util::all, std::size_t{0});
  Binning::EqualCount::Estimator* counts = CSharp_new_Vexaro_Binning_EqualCount_Estimator__SWIG_0();
  CSharp_Vexaro_Binning_EqualCount_Estimator_setNumBins(counts, 4);
  Binning::EqualCount::Model* quantiles =
      CSharp_Vexaro_Binning_EqualCount_Estimator_fit__SWIG_1(counts, &x);
  ASSERT_NE(quantiles, nullptr);
  const std::unique_ptr<DataFrame> cuts(
      CSharp_Vexaro_Binning_EqualCount_Model_toDataFrame(quantiles));
  // Neighbouring bins share a break, so the upper bounds are the lower ones moved along by one,
  // with 9.3 at the end.
  expectNumbersNear(frameColumn(*cuts, L"lower"), {0.4, 2.0, 4.4, 7.15}, kTight);
  expectNumbersNear(frameColumn(*cuts, L"upper"), {2.0, 4.4, 7.15, 9.3}, kTight);
  // The column's name does not matter to a model of one column: the result below is still called
  // x, as in the fit.
  const DataFrameColumn probe(L"other name", Vector{0.4, 2.2, 4.4, 6.6, 9.3, -1.0, 12.0});
  const std::unique_ptr<DataFrame> bins(
      CSharp_Vexaro_Binning_EqualCount_Model_transform__SWIG_1(quantiles, &probe));
  // 4.4 lies on a break and goes to bin 2, the same side as interval 0 chose in the test above.
  expectNumbersNear(frameColumn(*bins, L"x"), {1, 2, 2, 3, 4, 1, 4}, 0);

  Binning::EqualInterval::Estimator* intervals =
      CSharp_new_Vexaro_Binning_EqualInterval_Estimator__SWIG_0();
  CSharp_Vexaro_Binning_EqualInterval_Estimator_setNumBins(intervals, 3);
  // This overload takes a whole frame instead of a column, and binningData has just the one column
  // to bin.
  Binning::EqualInterval::Model* widths =
      CSharp_Vexaro_Binning_EqualInterval_Estimator_fit__SWIG_2(intervals, &binningData());
  ASSERT_NE(widths, nullptr);
  const std::unique_ptr<DataFrame> mids(
      CSharp_Vexaro_Binning_EqualInterval_Model_getMidValues(widths));
  expectNumbersNear(frameColumn(*mids, L"midValue"),
                    {1.883333333333333, 4.850000000000001, 7.816666666666667}, kTight);
  const std::unique_ptr<DataFrame> tally(
      CSharp_Vexaro_Binning_EqualInterval_Model_count__SWIG_1(widths, &x));
  expectNumbersNear(frameColumn(*tally, L"count"), {5, 2, 4}, 0);

  // Nulls, a text column and bad settings.
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualCount_Estimator_fit__SWIG_1(counts, nullptr), nullptr);
  // The same mistake through the overload for frames, so the report names DataFrame instead of
  // DataFrameColumn.
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualCount_Estimator_fit__SWIG_2(counts, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null",
                                      "Vexaro::DataFrame const & type is null"}));
  const DataFrameColumn words(L"w", StringVector{L"a", L"b"});
  // A text column is answered with 0 and leaves no report, as the count of two exceptions further
  // down confirms.
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualCount_Estimator_isValid__SWIG_1(counts, &words), 0u);
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualCount_Estimator_setNumBins(counts, 0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualInterval_Estimator_setInterval(intervals, 2), nullptr);
  // The single-column binning's PMML is its binning's.
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Binning_EqualInterval_Model_iToPMML__SWIG_1(widths));
  ASSERT_NE(pmml, nullptr);
  EXPECT_NE(pmml->find(L"<DiscretizeBin"), std::wstring::npos);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  // The refused 0 left the 4 set at the start of the test.
  EXPECT_EQ(CSharp_Vexaro_Binning_EqualCount_Estimator_getNumBins(counts), 4);
  CSharp_delete_Vexaro_Binning_EqualInterval_Model(widths);
  CSharp_delete_Vexaro_Binning_EqualInterval_Estimator(intervals);
  CSharp_delete_Vexaro_Binning_EqualCount_Model(quantiles);
  CSharp_delete_Vexaro_Binning_EqualCount_Estimator(counts);
}

TEST_F(TransformersExports, FactorCodesFromItsBaseIndexAndReverses) {
  DataFrame data;
  data.append(DataFrameColumn(L"city", StringVector{L"Rome", L"Oslo", L"Lima", L"Oslo"}));
  data.append(DataFrameColumn(L"n", Vector{1, 2, 3, 4}));
  Factor::Estimator* estimator = CSharp_new_Vexaro_Factor_Estimator__SWIG_0();
  const WString city(L"city");
  // Codes start at 0 for this column. The levels are in sorted order, so Lima is 0, Oslo 1 and
  // Rome 2, whatever their order in the data.
  CSharp_Vexaro_Factor_Estimator_setBaseIndex(estimator, &city, 0);
  Factor::Model* model = CSharp_Vexaro_Factor_Estimator_fit__SWIG_1(estimator, &data);
  ASSERT_NE(model, nullptr);
  const DataFrameColumn column = data(Vexaro::Util::all, std::size_t{0});
  const std::unique_ptr<IntVector> codes(
      CSharp_Vexaro_Factor_Model_transform__SWIG_2(model, &column));
  EXPECT_EQ(*codes, IntVector({2, 1, 0, 1}));
  const std::unique_ptr<DataFrame> coded(
      CSharp_Vexaro_Factor_Model_transform__SWIG_1(model, &data));
  const std::unique_ptr<DataFrame> back(
      CSharp_Vexaro_Factor_Model_reverseTransform__SWIG_0(model, coded.get()));
  // Compared as text over the whole frame, so the numeric column n has to come through both
  // directions unchanged as well.
  EXPECT_EQ(back->toJson(), data.toJson());
  const std::unique_ptr<IntVector> counts(CSharp_Vexaro_Factor_Model_count__SWIG_1(model, &column));
  // The counts are in level order, not in row order: Lima once, Oslo twice and Rome once.
  EXPECT_EQ(*counts, IntVector({1, 2, 1}));
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_getNumLevels(model, &city), 3);

  // An unseen level, a code without a level, null arguments in order.
  const DataFrameColumn unseen(L"city", StringVector{L"Kyiv"});
  // "Kyiv" was not a level in the fit, so there is no code to give it. The 7 below fails the other
  // way round, as a code with no level behind it.
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_transform__SWIG_2(model, &unseen), nullptr);
  const DataFrameColumn badCode(L"city", IntVector{7});
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_reverseTransform__SWIG_1(model, &badCode), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  // With both pointers null the name is reported; the levels get their own report only in the next
  // call, where the name is valid.
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_setLevels(model, nullptr, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_setLevels(model, &city, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Factor_Estimator_fit__SWIG_2(estimator, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::WString const & type is null",
                                      "Vexaro::StringVector const & type is null",
                                      "Vexaro::DataFrameColumn const & type is null"}));
  const StringVector levels{L"b", L"a", L"c"};
  EXPECT_EQ(CSharp_Vexaro_Factor_Model_setLevels(model, &city, &levels), model);
  const std::unique_ptr<StringVector> sorted(CSharp_Vexaro_Factor_Model_getLevels(model, &city));
  // The levels were given as b, a, c but are kept sorted, so a caller cannot choose the codes by
  // the order of the list.
  EXPECT_EQ(*sorted, StringVector({L"a", L"b", L"c"}));
  CSharp_delete_Vexaro_Factor_Model(model);
  CSharp_delete_Vexaro_Factor_Estimator(estimator);
}

TEST_F(TransformersExports, OneHotEncoderTakesCategoricalNumbersAndGivenCategories) {
  DataFrame data;
  data.append(DataFrameColumn(L"grade", IntVector{3, 1, 3, 2}));
  data.append(DataFrameColumn(L"x", Vector{0.5, 1.5, 2.5, 3.5}));
  OneHotEncoder::Estimator* estimator = CSharp_new_Vexaro_OneHotEncoder_Estimator__SWIG_0();
  // Naming the column has its whole numbers treated as categories; x is not named and stays a
  // number.
  const StringVector categorical{L"grade"};
  CSharp_Vexaro_OneHotEncoder_Estimator_setCategoricalFeaturesNames(estimator, &categorical);
  OneHotEncoder::Model* model = CSharp_Vexaro_OneHotEncoder_Estimator_fit__SWIG_1(estimator, &data);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> encoded(
      CSharp_Vexaro_OneHotEncoder_Model_transform(model, &data));
  // The new columns follow the order in which the grades first appear, 3, 1, 2, and are not
  // sorted. The untouched x comes after them.
  EXPECT_EQ(encoded->getColNames(), StringVector({L"grade_3", L"grade_1", L"grade_2", L"x"}));
  expectNumbersNear(frameColumn(*encoded, L"grade_3"), {1, 0, 1, 0}, 0);
  EXPECT_EQ(*CSharp_Vexaro_OneHotEncoder_Model_getCategoricalFeaturesNames(model), categorical);

  // This model is made without a fit, so its categories have to be given before it can transform
  // anything.
  OneHotEncoder::Model* given = CSharp_new_Vexaro_OneHotEncoder_Model__SWIG_2();
  const WString colour(L"colour");
  const StringVector colours{L"red", L"blue"};
  EXPECT_EQ(CSharp_Vexaro_OneHotEncoder_Model_setCategories(given, &colour, &colours), given);
  DataFrame paint;
  paint.append(DataFrameColumn(L"colour", StringVector{L"blue", L"red"}));
  const std::unique_ptr<DataFrame> flags(
      CSharp_Vexaro_OneHotEncoder_Model_transform(given, &paint));
  // The flags follow the rows of the data: the first row is blue and the second is red, which
  // gives 0 and then 1.
  expectNumbersNear(frameColumn(*flags, L"colour_red"), {0, 1}, 0);
  const StringVector repeated{L"red", L"red"};
  // A repeated category would give two columns of the same name, and the list is refused.
  EXPECT_EQ(CSharp_Vexaro_OneHotEncoder_Model_setCategories(given, &colour, &repeated), nullptr);
  const IntVector negative{-1};
  EXPECT_EQ(
      CSharp_Vexaro_OneHotEncoder_Estimator_setCategoricalFeaturesOffsets(estimator, &negative),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  CSharp_delete_Vexaro_OneHotEncoder_Model(given);
  CSharp_delete_Vexaro_OneHotEncoder_Model(model);
  CSharp_delete_Vexaro_OneHotEncoder_Estimator(estimator);
}

TEST_F(TransformersExports, ImputerStrategiesPlaceholdersAndDroppedRows) {
  DataFrame data;
  // The second list marks the missing cells. The value under a mark is only a filler: the 0 in the
  // last row must not take part in the median.
  data.append(DataFrameColumn(L"a", Vector{1, 2, 9, 4, 0}, {false, false, false, false, true}));
  data.append(DataFrameColumn(L"b", Vector{5, 0, 5, 7, 1}, {false, true, false, false, false}));
  data.append(DataFrameColumn(L"c", StringVector{L"p", L"", L"q", L"q", L"p"},
                              {false, true, false, false, false}));
  Imputer::Estimator* estimator = CSharp_new_Vexaro_Imputer_Estimator__SWIG_0();
  const WString a(L"a"), b(L"b"), c(L"c"), none(L"none");
  // Strategy 1 fills column a with its median, and 4, set for b below, deletes each row in which b
  // is missing.
  CSharp_Vexaro_Imputer_Estimator_setImputationStrategy(estimator, &a, 1);
  CSharp_Vexaro_Imputer_Estimator_setPlaceholder__SWIG_2(estimator, &c, &none);
  CSharp_Vexaro_Imputer_Estimator_setImputationStrategy(estimator, &b, 4);
  // Only a placeholder was given for c, and 3 is read back as its strategy.
  EXPECT_EQ(CSharp_Vexaro_Imputer_Estimator_getImputationStrategy(estimator, &c), 3);
  Imputer::Model* model = CSharp_Vexaro_Imputer_Estimator_fit__SWIG_1(estimator, &data);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<IntVector> dropped(
      CSharp_Vexaro_Imputer_Model_getRowIndexesToDelete(model, &data));
  // Only row 1 is listed, because b is missing there. Row 4 lacks a value in a, which can be
  // filled, so it stays.
  EXPECT_EQ(*dropped, IntVector({1}));
  const std::unique_ptr<IntVector> missing(
      CSharp_Vexaro_Imputer_Model_getRowIndicesWithMissingValues__SWIG_1(model, &data));
  // This list ignores the strategies and names each row that has a gap in one of the columns.
  EXPECT_EQ(*missing, IntVector({1, 4}));
  const std::unique_ptr<DataFrame> filled(CSharp_Vexaro_Imputer_Model_transform(model, &data));
  // The median of 1, 2, 9, 4 is 3; row 1 is dropped.
  expectNumbersNear(frameColumn(*filled, L"a"), {1, 9, 4, 3}, 0);
  // The gap in c was in row 1, which has been dropped because of b, so the placeholder does not
  // show up yet.
  EXPECT_EQ(texts(*filled, L"c"), StringVector({L"p", L"q", L"q", L"p"}));

  // A fixed value for b takes the place of deleting rows, so row 1 now stays in the result.
  EXPECT_EQ(CSharp_Vexaro_Imputer_Model_setImputation__SWIG_0(model, &b, 6), model);
  const std::unique_ptr<DataFrame> kept(CSharp_Vexaro_Imputer_Model_transform(model, &data));
  expectNumbersNear(frameColumn(*kept, L"b"), {5, 6, 5, 7, 1}, 0);
  // With row 1 kept, its gap in c is filled with the placeholder.
  EXPECT_EQ(texts(*kept, L"c"), StringVector({L"p", L"none", L"q", L"q", L"p"}));
  // Puts back the imputations found by the fit, so b deletes its rows again and the 6 is gone.
  CSharp_Vexaro_Imputer_Model_reset(model);
  const std::unique_ptr<IntVector> droppedAgain(
      CSharp_Vexaro_Imputer_Model_getRowIndexesToDelete(model, &data));
  EXPECT_EQ(*droppedAgain, IntVector({1}));

  // Text for a numeric column, a strategy out of range, a placeholder text
  // null, data without the model's column.
  EXPECT_EQ(CSharp_Vexaro_Imputer_Model_setImputation__SWIG_2(model, &a, &none), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Imputer_Estimator_setImputationStrategy(estimator, &a, 5), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Imputer_Estimator_getStrategyString(9), nullptr);
  DataFrame other;
  other.append(DataFrameColumn(L"z", Vector{1}));
  // validate returns nothing, so its failure shows only in the reports. The frame has none of the
  // columns a, b and c.
  CSharp_Vexaro_Imputer_Model_validate__SWIG_1(model, &other);
  // These are the text given for the numeric column a, strategy 5, the name of strategy 9 and the
  // failed validation.
  EXPECT_EQ(reports().exceptions.size(), 4u);
  // A null text is recorded under argumentNull, so it comes after the count above without adding
  // to it.
  EXPECT_EQ(CSharp_Vexaro_Imputer_Estimator_setPlaceholder__SWIG_2(estimator, &c, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  const std::unique_ptr<WString> name(CSharp_Vexaro_Imputer_Estimator_getStrategyString(4));
  EXPECT_EQ(*name, L"deleteRow");
  CSharp_delete_Vexaro_Imputer_Model(model);
  CSharp_delete_Vexaro_Imputer_Estimator(estimator);
}

}  // namespace transformers_exports
