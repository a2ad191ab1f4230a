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

}  // namespace
