/*
 * Bins a small numeric column and checks the result against R's cut, against the bins in the
 * exported PMML and against bad input. An estimator reads its settings from JSON text and learns
 * the break points from the training frame; the fitted model then maps values to bins. The PMML
 * test parses the exported bins and applies them by hand, so the export and transform have to
 * agree at the break points too.
 */
#include "platform/vexarosdk/Binning.h"

#include "VexaroTestFrames.h"

#include <cmath>
#include <regex>

namespace {

using namespace Vexaro;

DataFrame binningData() {
  return vexaro_test::numbers({{L"x", {3.5, 1.2, 7.7, 4.4, 9.1, 2.6, 5.5, 8.0}}});
}

TEST(BinningTest, BinsByEqualIntervalsAndEqualCountsAsRCut) {
  // Three equal intervals over 1.2 to 9.1 are 2.633 wide, with breaks at 3.833 and 6.467: 3.5
  // falls in bin 1, 4.4 in bin 2 and 7.7 in bin 3.
  struct {
    const wchar_t* settings;
    std::vector<int> bins;
  } cases[] = {
      // R: cut(x, seq(min(x), max(x), length.out = 4), include.lowest = TRUE).
      {L"{\"numBins\": 3}", {1, 1, 3, 2, 3, 1, 2, 3}},
      // R: cut(x, quantile(x, seq(0, 1, length.out = 5)), include.lowest = TRUE).
      {L"{\"numBins\": 4, \"method\": \"equalCount\"}", {2, 1, 3, 2, 4, 1, 3, 4}},
  };
  for (const auto& c : cases) {
    Binning::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    const DataFrame binned = estimator.fit(binningData(), DataFrame())->transform(binningData());
    for (std::size_t row = 0; row < c.bins.size(); ++row)
      EXPECT_EQ(binned(row, 0).toInt(), c.bins[row]) << c.settings;
  }
  Binning::Estimator estimator;
  estimator.fromKelvoString(L"{\"numBins\": 4, \"method\": \"equalCount\"}");
  // The quarter point lies 0.75 of the way from the second smallest value to the third: 2.6 + 0.75
  // * (3.5 - 2.6) = 3.275.
  const Binning::Model model = estimator.fit(binningData());
  // R: quantile(x, 0.25).
  EXPECT_NEAR(model.getBreakPoints(L"x")[1], 3.275, 1e-15);
  // Values past the training range fall into the outer bins.
  const DataFrame outside = model.transform(vexaro_test::numbers({{L"x", {0, 10}}}));
  EXPECT_EQ(outside(0, 0).toInt(), 1);
  EXPECT_EQ(outside(1, 0).toInt(), 4);
}

// The PMML's bins, read back, put every value where transform does.
TEST(BinningTest, PmmlDiscretizesAsTransformDoes) {
  for (const wchar_t* settings :
       {L"{\"numBins\": 4}", L"{\"numBins\": 4, \"intervalOf\": {\"x\": 1}}"}) {
    Binning::Estimator estimator;
    estimator.fromKelvoString(settings);
    Binning::Model model = estimator.fit(binningData());
    // Makes transform return a value for the bin instead of its number, so it can be compared with
    // binValue.
    model.setBinValueOption(L"x", Binning::BinMidValue);
    const std::wstring pmml = model.toPMML();
    const bool leftOpen = pmml.find(L"closure=\"openClosed\"") != std::wstring::npos;
    // The first bin has no left margin, so its bound is put in beforehand; the later margins then
    // line up with values by index.
    std::vector<double> lefts{-INFINITY}, rights, values;
    const std::wregex bin(
        L"<DiscretizeBin binValue=\"([^\"]*)\">\\s*<Interval closure=\"[a-zA-Z]*\"( "
        L"leftMargin=\"([^\"]*)\")?"
        L"( rightMargin=\"([^\"]*)\")?");
    for (auto it = std::wsregex_iterator(pmml.begin(), pmml.end(), bin);
         it != std::wsregex_iterator(); ++it) {
      values.push_back(std::stod((*it)[1].str()));
      // Groups 3 and 5 hold the numbers; 2 and 4 are the optional attributes around them.
      if ((*it)[3].matched) lefts.push_back(std::stod((*it)[3].str()));
      rights.push_back((*it)[5].matched ? std::stod((*it)[5].str()) : INFINITY);
    }
    ASSERT_EQ(values.size(), 4u) << settings;
    // The breaks are 3.175, 5.15 and 7.125, in steps of 7.9 / 4 = 1.975. Probing exactly there
    // shows which side is closed: 3.175 belongs to the first bin if intervals are open on the
    // left, otherwise to the second.
    const std::vector<double> probes{0.0, 1.2, 3.175, 3.5, 5.15, 7.0, 7.125, 9.1, 12.0};
    const DataFrame binned = model.transform(vexaro_test::numbers({{L"x", probes}}));
    for (std::size_t i = 0; i < probes.size(); ++i) {
      // NaN equals nothing, so a probe that falls in no bin fails the comparison.
      double expected = NAN;
      for (std::size_t b = 0; b < values.size(); ++b) {
        const double v = probes[i];
        const bool inside =
            leftOpen ? v > lefts[b] && v <= rights[b] : v >= lefts[b] && v < rights[b];
        if (inside) expected = values[b];
      }
      EXPECT_DOUBLE_EQ(binned(i, 0).toDouble(), expected) << settings << " at " << probes[i];
    }
  }
}

TEST(BinningTest, RefusesBadSettingsAndMissingTrainingValues) {
  Binning::Estimator estimator;
  EXPECT_THROW(estimator.fromKelvoString(L"{\"numBins\": 0}"), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"method\": \"kmeans\"}"), Exception);
  DataFrame gaps;
  // The flags mark the second value as missing; its 0 is only a filler.
  gaps.append(DataFrameColumn(L"x", Vector(std::vector<double>{1, 0}), {false, true}));
  EXPECT_THROW(estimator.fit(gaps), Exception);
  EXPECT_THROW(estimator.fit(binningData()).getNumBins(L"y"), Exception);
}

}  // namespace
