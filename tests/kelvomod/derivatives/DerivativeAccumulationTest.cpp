#include "kelvomod/derivatives/DerivativeAccumulation.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

// Sums that take their terms in place (SUM, SUMPRODUCT, MMULT) give the
// derivatives the operators give, in the gradient and the Hessian modes and
// in both storages: over b = (1, 2, 3) and C = [2 1 0; 1 3 1; 0 1 4],
// b'Cb = 66 with gradient 2Cb and Hessian 2C.
TEST(DerivativeAccumulation, SumsOfDerivativesAreTheOperatorsSums) {
  const struct {
    const wchar_t* formula;
    double value;
    std::vector<double> gradient;
    std::vector<double> hessian;  // by row
  } cases[] = {
      {L"=SUMPRODUCT(MMULT({2,1,0;1,3,1;0,1,4},b),b)",
       66,
       {8, 20, 28},
       {4, 2, 0, 2, 6, 2, 0, 2, 8}},
      {L"=SUM(b,5)", 11, {1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {L"=SUMPRODUCT(b,{4;5;6})-SUM(b)", 26, {3, 4, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Coefficients before the variables, three factors, a zero
      // coefficient, a text read as 0 and a variable times itself.
      {L"=SUMPRODUCT({4;5;6},b)", 32, {4, 5, 6}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {L"=SUMPRODUCT({2;0;1},{4;5;\"x\"},b)", 8, {8, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {L"=SUMPRODUCT(b,{0.5;0;-2},{4;5;6})", -34, {2, 0, -12}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {L"=SUMPRODUCT(b,b)+SUMPRODUCT({1;1;1},b,b)", 28, {4, 8, 12}, {4, 0, 0, 0, 4, 0, 0, 0, 4}},
  };
  for (const ValueKind mode : {kind::gradient, kind::hessian})
    for (const bool sparse : {false, true})
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << (sparse ? " sparse" : " dense"));
        AnalysisModeSettings settings;
        settings.mode = mode;
        settings.sparse = sparse;
        settings.variables = {{L"b[1]", 1, 1}, {L"b[2]", 2, 2}, {L"b[3]", 3, 3}};
        settings.blocks.push_back({L"b", 1, 3, 1});
        const AnalysisModeEvaluation e(c.formula, settings);
        ASSERT_EQ(e.evaluation().error(), kNoError) << c.formula;
        const Value& v = e.evaluation().value();
        ASSERT_EQ(v.kind, mode) << c.formula;
        if (mode == kind::gradient) {
          const auto& g = static_cast<const GradientValue&>(*v.payload);
          EXPECT_EQ(g.isDense(), !sparse);
          EXPECT_EQ(g.value, c.value) << c.formula;
          for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(g.partial(i), c.gradient[i - 1]) << c.formula;
          continue;
        }
        const auto& h = static_cast<const HessianValue&>(*v.payload);
        EXPECT_EQ(h.isDense(), !sparse);
        EXPECT_EQ(h.value, c.value) << c.formula;
        for (std::int32_t i = 1; i <= 3; ++i) {
          EXPECT_EQ(h.partial(i), c.gradient[i - 1]) << c.formula;
          for (std::int32_t j = 1; j <= 3; ++j)
            EXPECT_EQ(h.second(i, j), c.hessian[(i - 1) * 3 + j - 1]) << c.formula << " " << i << j;
        }
      }
}

}  // namespace
}  // namespace kelvo
