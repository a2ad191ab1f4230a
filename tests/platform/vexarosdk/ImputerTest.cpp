#include "platform/vexarosdk/Imputer.h"

#include "VexaroTestFrames.h"

#include <cmath>

namespace {

using namespace Vexaro;

DataFrame imputerData() {
  DataFrame data;
  data.append(DataFrameColumn(L"y", Vector(std::vector<double>{2, 0, 7, 4, std::nan(""), 10}),
                              {false, true, false, false, false, false}));
  data.append(DataFrameColumn(L"c", StringVector({L"u", L"v", L"", L"v", L"u", L"v"}),
                              {false, false, true, false, false, false}));
  return data;
}

TEST(ImputerTest, FillsNumbersWithTheMeanOrMedianAsRAndTextsWithTheMostFrequent) {
  // R: mean(c(2, NA, 7, 4, NA, 10), na.rm = TRUE) and median(...).
  const std::pair<const wchar_t*, double> cases[] = {{L"{}", 5.75},
                                                     {L"{\"strategy\": \"median\"}", 5.5}};
  for (const auto& [settings, fill] : cases) {
    Imputer::Estimator estimator;
    estimator.fromKelvoString(settings);
    const DataFrame filled = estimator.fit(imputerData(), DataFrame())->transform(imputerData());
    const double expected[] = {2, fill, 7, 4, fill, 10};
    for (std::size_t row = 0; row < 6; ++row)
      EXPECT_DOUBLE_EQ(filled(row, 0).toDouble(), expected[row]) << settings;
    EXPECT_EQ(filled(2, 1).toString(), L"v");
    EXPECT_EQ(filled(4, 1).toString(), L"u");
  }
}

TEST(ImputerTest, RefusesColumnsWithoutValuesAndUnknownStrategies) {
  DataFrame empty;
  empty.append(DataFrameColumn(L"y", Vector(std::vector<double>{std::nan(""), std::nan("")})));
  EXPECT_THROW(Imputer::Estimator().fit(empty), Exception);
  Imputer::Estimator estimator;
  EXPECT_THROW(estimator.fromKelvoString(L"{\"strategy\": \"mode\"}"), Exception);
}

// The model language's per-column strategies and constants read back from
// the estimator's own settings (the words in any case of A to Z); a
// "value" column needs its constant, a constant its "value" column, and
// the words are those of the language.
TEST(ImputerTest, PerColumnStrategiesReadBackAndRefuseWhatTheyWouldDrop) {
  Imputer::Estimator estimator;
  estimator.fromKelvoString(
      L"{\"imputationStrategy\": [[\"y\", \"Median\"], [\"c\", \"value\"]], "
      L"\"placeHolder\": [[\"c\", \"w\"]]}");
  Imputer::Estimator copy;
  copy.fromKelvoString(estimator.toKelvo());
  EXPECT_EQ(copy.getImputationStrategy(L"y"), Imputer::MedianStrategy);
  EXPECT_EQ(copy.getImputationStrategy(L"c"), Imputer::ConstantStrategy);
  const DataFrame filled = copy.fit(imputerData(), DataFrame())->transform(imputerData());
  EXPECT_DOUBLE_EQ(filled(1, 0).toDouble(), 5.5);
  EXPECT_EQ(filled(2, 1).toString(), L"w");
  const wchar_t* refused[] = {
      L"{\"imputationStrategy\": [[\"y\", \"value\"]]}",
      L"{\"imputationStrategy\": [[\"y\", \"mean\"]], \"placeHolder\": [[\"y\", 0]]}",
      L"{\"imputationStrategy\": [[\"y\", \"mostFrequent\"]]}",
      L"{\"placeHolder\": [[\"y\", null]]}",
  };
  for (const wchar_t* settings : refused)
    EXPECT_THROW(Imputer::Estimator().fromKelvoString(settings), Exception) << settings;
  // A constant alone makes its column's strategy "value".
  Imputer::Estimator placed;
  placed.fromKelvoString(L"{\"placeHolder\": [[\"y\", -1]]}");
  EXPECT_DOUBLE_EQ(
      placed.fit(imputerData(), DataFrame())->transform(imputerData())(1, 0).toDouble(), -1.0);
}

}  // namespace
