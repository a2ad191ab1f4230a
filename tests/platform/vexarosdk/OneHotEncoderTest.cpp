/*
 * Fits the one-hot encoder on a small frame with one text and one number column, then encodes new
 * rows with the fitted model. The categories learned by fit fix the output layout: one column for
 * each, in order of first appearance, and transform keeps to it whatever the query holds.
 */
#include "platform/vexarosdk/OneHotEncoder.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame colouredRows() {
  DataFrame frame = vexaro_test::texts(L"colour", {L"red", L"blue", L"red", L"green"});
  frame.append(DataFrameColumn(L"size", Vector({1.5, 2, 3, 4})));
  return frame;
}

TEST(OneHotEncoderTest, OneColumnPerCategoryAndNumbersPassThrough) {
  const std::shared_ptr<Transformable> model =
      OneHotEncoder::Estimator().fit(colouredRows(), DataFrame());
  DataFrame query = vexaro_test::texts(L"colour", {L"green", L"red"});
  query.append(DataFrameColumn(L"size", Vector({7, 8})));
  const DataFrame encoded = model->transform(query);
  EXPECT_EQ(encoded.getColNames(),
            StringVector({L"colour_red", L"colour_blue", L"colour_green", L"size"}));
  // The query rows are green then red, so the ones stand in the third and the first column.
  const int expected[2][3] = {{0, 0, 1}, {1, 0, 0}};
  for (std::size_t row = 0; row < 2; ++row) {
    for (std::size_t col = 0; col < 3; ++col)
      EXPECT_EQ(encoded(row, col).toDouble(), expected[row][col]);
  }
  EXPECT_EQ(encoded(1, 3).toDouble(), 8.0);
}

TEST(OneHotEncoderTest, RefusesUnseenCategories) {
  const OneHotEncoder::Model model = OneHotEncoder::Estimator().fit(colouredRows());
  DataFrame query = vexaro_test::texts(L"colour", {L"purple"});
  // The size column is supplied so that the unseen colour is what gets refused.
  query.append(DataFrameColumn(L"size", Vector({1})));
  EXPECT_THROW(model.transform(query), Exception);
  EXPECT_THROW(OneHotEncoder::Estimator().fit(DataFrame()), Exception);
}

}  // namespace
