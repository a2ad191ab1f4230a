/*
 * Checks what estimators share as configurable objects: judging their settings with and without
 * data, going back to defaults, and showing settings as text or as a frame. The frame has a name
 * column and a value column, and settingValue looks a parameter up by name so that row order does
 * not matter.
 */
#include "platform/vexarosdk/Configurable.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/Regression/LinearModel.h"

namespace {

using namespace Vexaro;

TEST(ConfigurableTest, EstimatorsTellValidSettingsAndResetToTheirDefaults) {
  Clustering::KMeans::Estimator estimator;
  estimator.setName(L"k1");
  EXPECT_TRUE(estimator.isValid());
  // The setter stores zero without complaint, and isValid reports the problem as a result instead
  // of an exception.
  estimator.setNumClusters(0);
  EXPECT_FALSE(estimator.isValid());
  // Reset brings back the default of two clusters but keeps the name, which identifies the
  // estimator and is not one of its settings.
  estimator.reset();
  EXPECT_TRUE(estimator.isValid());
  EXPECT_EQ(estimator.getNumClusters(), 2);
  EXPECT_EQ(estimator.getName(), L"k1");

  EXPECT_TRUE(estimator.isValid(vexaro_test::twoGroups()));
  // One row cannot fill two clusters, so settings that are valid alone fail against this data.
  EXPECT_FALSE(estimator.isValid(vexaro_test::numbers({{L"a", {1}}, {L"b", {2}}})));
  const Regression::LinearModel::Estimator linear;
  EXPECT_TRUE(linear.isValid(vexaro_test::lineX(), vexaro_test::lineY()));
  // A regression needs a target, so an empty frame in its place makes the answer false.
  EXPECT_FALSE(linear.isValid(vexaro_test::lineX(), DataFrame()));
}

// The value of the named parameter in a settings frame, whatever the
// order of its rows.
WString settingValue(const DataFrame& settings, const wchar_t* name) {
  for (std::size_t row = 0; row < settings.getNumRows(); ++row) {
    if (settings(row, 0).toString() == name) return settings(row, 1).toString();
  }
  // A readable marker, so a missing parameter shows up plainly in the failed comparison.
  return L"(none)";
}

TEST(ConfigurableTest, SettingsShowAsTextAndAsAFrame) {
  Binning::Estimator binning;
  binning.fromKelvoString(L"{\"numBins\": 4}");
  const DataFrame settings = binning.toDataFrame();
  // The frame lists both settings, the one given and the method left at its default, and values
  // are held as text.
  ASSERT_EQ(settings.getNumRows(), 2u);
  EXPECT_EQ(settingValue(settings, L"numBins"), L"4");
  EXPECT_EQ(settingValue(settings, L"method"), L"equalInterval");
  EXPECT_EQ(binning.toString(), binning.toKelvo());

  const DataFrame partitionSettings = Partitioner().toDataFrame();
  EXPECT_EQ(settingValue(partitionSettings, L"seed"), L"12345");
  // The ratio is itself an object written as JSON text inside its cell, so it has to be parsed
  // before the training share can be read.
  EXPECT_DOUBLE_EQ(vexaro_test::parsedReport(settingValue(partitionSettings, L"partitionRatio"))
                       .at("training")
                       .as_double(),
                   0.6);

  const Regression::LinearModel::Model model =
      Regression::LinearModel::Estimator().fit(vexaro_test::lineX(), vexaro_test::lineY());
  EXPECT_EQ(model.toString(), model.toJSON());
}

}  // namespace
