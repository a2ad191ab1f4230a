#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ObjectLifetimeExports.h"
#include "bindings/csharp/generated/TransformersExports.h"

#include <gtest/gtest.h>

#include <memory>

namespace transformers_exports {

using namespace Vexaro;

constexpr double kTight = 1e-12;

DataFrame numbers(std::initializer_list<std::pair<const wchar_t*, Vector>> columns) {
  DataFrame frame;
  for (const auto& [name, values] : columns) frame.append(DataFrameColumn(name, values));
  return frame;
}

template <typename T, void (*Delete)(T*)>
struct ExportDelete {
  void operator()(T* object) const { Delete(object); }
};
using PcaEstimatorPtr = std::unique_ptr<PrincipalComponents::Estimator,
                                        ExportDelete<PrincipalComponents::Estimator,
                                                     CSharp_delete_Vexaro_PrincipalComponents_Estimator>>;
using PcaModelPtr = std::unique_ptr<PrincipalComponents::Model,
                                    ExportDelete<PrincipalComponents::Model, CSharp_delete_Vexaro_PrincipalComponents_Model>>;
using BinningEstimatorPtr =
    std::unique_ptr<Binning::Estimator, ExportDelete<Binning::Estimator, CSharp_delete_Vexaro_Binning_Estimator>>;
using BinningModelPtr = std::unique_ptr<Binning::Model, ExportDelete<Binning::Model, CSharp_delete_Vexaro_Binning_Model>>;
using RankPtr = std::unique_ptr<Binning::RankParam, ExportDelete<Binning::RankParam, CSharp_delete_Vexaro_Binning_RankParam>>;

class TransformersExports : public RecordingCallbacks {};

// The expected figures come from tests/bindings/csharp/reference/
// principal-components-reference.py (NumPy) on the same points.
const DataFrame& pcaPoints() {
  static const DataFrame frame = numbers({{L"a", {2, 0, 4, 6, 8}}, {L"b", {0, 1, 3, 5, 4}}});
  return frame;
}

PcaModelPtr pcaModel(int matrixMethod) {
  const PcaEstimatorPtr estimator(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_0());
  CSharp_Vexaro_PrincipalComponents_Estimator_setMatrixMethod(estimator.get(), matrixMethod);
  return PcaModelPtr(CSharp_Vexaro_PrincipalComponents_Estimator_fit(estimator.get(), &pcaPoints()));
}

TEST_F(TransformersExports, PrincipalComponentsAgreeWithNumPy) {
  const PcaModelPtr model = pcaModel(0);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> eigenvalues(CSharp_Vexaro_PrincipalComponents_Model_getPrincipalEigenvalues(model.get()));
  expectNumbersNear(frameColumn(*eigenvalues, L"eigenvalue"), {13.3445540598174, 0.955445940182619}, 1e-12);
  const std::unique_ptr<DataFrame> loadings(CSharp_Vexaro_PrincipalComponents_Model_getPrincipalComponents(model.get()));
  expectNumbersNear(frameColumn(*loadings, L"PC1"), {0.854424234384839, 0.519576007621485}, kTight);
  expectNumbersNear(frameColumn(*loadings, L"PC2"), {-0.519576007621485, 0.854424234384839}, kTight);
  const std::unique_ptr<DataFrame> scores(CSharp_Vexaro_PrincipalComponents_Model_transform(model.get(), &pcaPoints()));
  expectNumbersNear(frameColumn(*scores, L"PC1"),
                    {-3.05974608858554, -4.249018549733732, 0.207830403048594, 2.955830887061242, 4.145103348209434},
                    kTight);
  const std::unique_ptr<DataFrame> t2(CSharp_Vexaro_PrincipalComponents_Model_tSquaredStatistic(model.get(), &pcaPoints()));
  expectNumbersNear(frameColumn(*t2, L"T2"),
                    {2.164705882352941, 1.88235294117647, 0.125490196078431, 1.725490196078431, 2.101960784313725},
                    kTight);

  // With one component in use: T^2 and Q over it, from the model's own
  // scores and from the same scores given.
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 1), model.get());
  const std::unique_ptr<DataFrame> t2One(CSharp_Vexaro_PrincipalComponents_Model_tSquaredStatistic(model.get(), &pcaPoints()));
  expectNumbersNear(frameColumn(*t2One, L"T2"),
                    {0.701563055958921, 1.352923338993046, 0.003236786799898, 0.654719235557941, 1.287557582690193},
                    kTight);
  const std::initializer_list<double> q{1.397953873385489, 0.505841364018651, 0.116806523568659, 1.023063767094746,
                                        0.778118232662931};
  const DataFrame none;
  const std::unique_ptr<DataFrame> ownScores(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), &none));
  expectNumbersNear(frameColumn(*ownScores, L"Q"), q, kTight);
  const std::unique_ptr<DataFrame> oneScore(CSharp_Vexaro_PrincipalComponents_Model_transform(model.get(), &pcaPoints()));
  EXPECT_EQ(oneScore->getColNames(), StringVector({L"PC1"}));
  const std::unique_ptr<DataFrame> givenScores(
      CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), oneScore.get()));
  expectNumbersNear(frameColumn(*givenScores, L"Q"), q, kTight);

  // A variance cutoff below the first share also keeps one component.
  CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 0);
  CSharp_Vexaro_PrincipalComponents_Model_setVarianceCutoff(model.get(), 0.9);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_getNumPrincipalComponents(model.get()), 1);
  const std::unique_ptr<DataFrame> variance(CSharp_Vexaro_PrincipalComponents_Model_getPrincipalVariance(model.get()));
  expectNumbersNear(frameColumn(*variance, L"cumulative"), {13.3445540598174 / 14.3, 1.0}, kTight);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TransformersExports, PrincipalComponentsOfTheCorrelationAgreeWithNumPy) {
  const PcaModelPtr model = pcaModel(1);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> eigenvalues(CSharp_Vexaro_PrincipalComponents_Model_getPrincipalEigenvalues(model.get()));
  expectNumbersNear(frameColumn(*eigenvalues, L"eigenvalue"), {1.838742136829326, 0.161257863170674}, kTight);
  CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 1);
  const DataFrame none;
  const std::unique_ptr<DataFrame> q(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), &none));
  expectNumbersNear(frameColumn(*q, L"Q"),
                    {0.193053945898363, 0.121683568475981, 0.018604651162791, 0.137774304263963, 0.1739149828816},
                    kTight);
  // The settings in use survive the model's JSON document.
  const std::unique_ptr<WString> json(CSharp_Vexaro_PrincipalComponents_Model_toJSON__SWIG_1(model.get()));
  EXPECT_NE(json->find(L"\"numPrincipalComponents\":1"), WString::npos);
}

TEST_F(TransformersExports, PrincipalComponentsReportNullsAndBadSettings) {
  const PcaModelPtr model = pcaModel(0);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), &pcaPoints(), nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_qStatistic(model.get(), nullptr, &pcaPoints()), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_1(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull, (std::vector<std::string>{"Vexaro::DataFrame const & type is null",
                                                               "Vexaro::DataFrame const & type is null",
                                                               "Vexaro::PrincipalComponents::Estimator const & type is null"}));
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setNumPrincipalComponents(model.get(), 3), nullptr);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_setVarianceCutoff(model.get(), 0.0), nullptr);
  const PcaEstimatorPtr estimator(CSharp_new_Vexaro_PrincipalComponents_Estimator__SWIG_0());
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Estimator_setMatrixMethod(estimator.get(), 2), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Model_getNumPrincipalComponents(model.get()), 2);
  EXPECT_EQ(CSharp_Vexaro_PrincipalComponents_Estimator_getMatrixMethod(estimator.get()), 0);
}

// The expected breaks and bins come from tests/bindings/csharp/reference/
// binning-reference.py (NumPy) on the same values.
const DataFrame& binningData() {
  static const DataFrame frame = numbers({{L"x", {3.1, 0.4, 7.7, 2.2, 5.9, 9.3, 1.8, 4.4, 6.6, 8.1, 0.9}}});
  return frame;
}

BinningModelPtr binningModel(int method, int interval, int bins) {
  const BinningEstimatorPtr estimator(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  const WString x(L"x");
  CSharp_Vexaro_Binning_Estimator_setMethod(estimator.get(), &x, method);
  CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, interval);
  CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, bins);
  return BinningModelPtr(CSharp_Vexaro_Binning_Estimator_fit__SWIG_1(estimator.get(), &binningData()));
}

Vector breakPoints(const Binning::Model* model) {
  const std::unique_ptr<DataFrameVector> breaks(CSharp_Vexaro_Binning_Model_getBreakPoints(model));
  return frameColumn((*breaks)[0], L"breakPoints");
}

TEST_F(TransformersExports, BinningBreaksAndBinsAgreeWithNumPy) {
  const DataFrame probe = numbers({{L"x", {0.4, 2.2, 4.4, 6.6, 9.3, -1.0, 12.0}}});
  const struct {
    int interval;
    std::initializer_list<double> bins;
  } cases[] = {{0, {1, 2, 2, 3, 4, 1, 4}}, {1, {1, 2, 3, 3, 4, 1, 4}}};
  for (const auto& c : cases) {
    const BinningModelPtr model = binningModel(1, c.interval, 4);
    ASSERT_NE(model, nullptr);
    expectNumbersNear(breakPoints(model.get()), {0.4, 2.0, 4.4, 7.15, 9.3}, kTight);
    const std::unique_ptr<DataFrame> bins(CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &probe));
    expectNumbersNear(frameColumn(*bins, L"x"), c.bins, 0);
  }

  const BinningModelPtr model = binningModel(0, 0, 3);
  expectNumbersNear(breakPoints(model.get()), {0.4, 3.366666666666667, 6.333333333333334, 9.3}, kTight);
  const std::unique_ptr<DataFrameVector> table(CSharp_Vexaro_Binning_Model_getFrequencyTable(model.get(), &binningData()));
  expectNumbersNear(frameColumn((*table)[0], L"count"), {5, 2, 4}, 0);
  const WString x(L"x");
  CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 1);
  const std::unique_ptr<DataFrame> mids(CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &binningData()));
  expectNumbersNear(frameColumn(*mids, L"x"),
                    {1.883333333333333, 1.883333333333333, 7.816666666666667, 1.883333333333333, 4.850000000000001,
                     7.816666666666667, 1.883333333333333, 4.850000000000001, 7.816666666666667, 7.816666666666667,
                     1.883333333333333},
                    kTight);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TransformersExports, RankIsCheckedNameFirstAndLeftUnchangedOnNulls) {
  const BinningModelPtr model = binningModel(0, 0, 3);
  const WString x(L"x");
  const RankPtr rank(CSharp_new_Vexaro_Binning_RankParam());
  CSharp_Vexaro_Binning_RankParam_start_set(rank.get(), 10.0);
  CSharp_Vexaro_Binning_RankParam_step_set(rank.get(), 5.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), &x, rank.get()), model.get());

  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), nullptr, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull, std::vector<std::string>{"Vexaro::WString const & type is null"});
  forgetReports();
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setRank(model.get(), &x, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull, std::vector<std::string>{"Attempt to dereference null Vexaro::Binning::RankParam"});
  EXPECT_TRUE(reports().exceptions.empty());

  // The rank reads back as a new record, and the bins take its values.
  const RankPtr back(CSharp_Vexaro_Binning_Model_getRank(model.get(), &x));
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_start_get(back.get()), 10.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_step_get(back.get()), 5.0);
  CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 2);
  const DataFrame probe = numbers({{L"x", {0.4, 5.0, 9.3}}});
  const std::unique_ptr<DataFrame> ranks(CSharp_Vexaro_Binning_Model_transform__SWIG_1(model.get(), &probe));
  expectNumbersNear(frameColumn(*ranks, L"x"), {10, 15, 20}, 0);
}

TEST_F(TransformersExports, BinningRefusesBadSettingsAndHasNoPmml) {
  const BinningEstimatorPtr estimator(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  const WString x(L"x"), missing(L"missing");
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, 0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, -3), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setMethod(estimator.get(), &x, 9), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, -1), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getNumBins(estimator.get(), &x), 5);
  const BinningModelPtr model(CSharp_Vexaro_Binning_Estimator_fit__SWIG_1(estimator.get(), &binningData()));
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_setBinValueOption(model.get(), &x, 3), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_getRank(model.get(), &missing), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_Model_iToPMML__SWIG_1(model.get()), nullptr);
  ASSERT_EQ(reports().exceptions.size(), 7u);
  EXPECT_EQ(reports().exceptions.back(), "Unsupported algorithm: binning.");

  // Per-column settings survive the estimator's Kelvo text.
  CSharp_Vexaro_Binning_Estimator_setNumBins(estimator.get(), &x, 7);
  CSharp_Vexaro_Binning_Estimator_setInterval(estimator.get(), &x, 1);
  const std::unique_ptr<WString> kelvo(CSharp_Vexaro_Binning_Estimator_toKelvo(estimator.get()));
  const BinningEstimatorPtr copy(CSharp_new_Vexaro_Binning_Estimator__SWIG_0());
  CSharp_Vexaro_Binning_Estimator_fromKelvoString(copy.get(), kelvo.get());
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getNumBins(copy.get(), &x), 7);
  EXPECT_EQ(CSharp_Vexaro_Binning_Estimator_getInterval(copy.get(), &x), 1);
}

}  // namespace transformers_exports
