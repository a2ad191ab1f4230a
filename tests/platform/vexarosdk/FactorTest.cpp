/*
 * Fits on a frame with a text column and checks the integer codes the model writes when it
 * transforms a frame. The levels come from the fit alone, so a text the fit has not met makes the
 * transform throw.
 */
#include "platform/vexarosdk/Factor.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

TEST(FactorTest, CodesTextLevelsInSortedOrderAsRAndPassesNumbersThrough) {
  DataFrame data = vexaro_test::texts(L"fruit", {L"pear", L"apple", L"fig", L"apple"});
  data.append(DataFrameColumn(L"n", Vector(std::vector<double>{1.5, 2, 3, 4})));
  Factor::Estimator estimator;
  const std::shared_ptr<Transformable> model = estimator.fit(data, DataFrame());
  const DataFrame coded = model->transform(data);
  // R: as.integer(factor(c("pear", "apple", "fig", "apple"))).
  const int expected[] = {3, 1, 2, 1};
  // Sorted, the levels are apple, fig and pear with codes 1 to 3; the second apple adds no level
  // and gets code 1 again.
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_EQ(coded(row, 0).getTypeCode(), IntegerType);
    EXPECT_EQ(coded(row, 0).toInt(), expected[row]);
  }
  EXPECT_DOUBLE_EQ(coded(0, 1).toDouble(), 1.5);
  EXPECT_EQ(dynamic_cast<const Factor::Model&>(*model).getLevels(L"fruit"),
            StringVector({L"apple", L"fig", L"pear"}));
}

TEST(FactorTest, KeepsEmptyElementsAndRefusesUnseenLevels) {
  DataFrame data;
  // The true flag marks the second row as empty. It gives no level and stays empty, so a is 1 and
  // b is 2.
  data.append(DataFrameColumn(L"c", StringVector({L"b", L"", L"a"}), {false, true, false}));
  const Factor::Model model = Factor::Estimator().fit(data);
  const DataFrame coded = model.transform(data);
  EXPECT_EQ(coded(0, 0).toInt(), 2);
  EXPECT_EQ(coded(1, 0).getTypeCode(), EmptyType);
  EXPECT_THROW(model.transform(vexaro_test::texts(L"c", {L"z"})), Exception);
  EXPECT_THROW(Factor::Estimator().fit(DataFrame()), Exception);
}

}  // namespace
