#include "kelvomod/formula/FormulaEvaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kelvo {
namespace {

struct Outcome {
  ErrorCode error;
  ValueKind kind;
  double number;
  std::wstring text;
  bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const wchar_t* formula) {
  const FormulaEvaluation e(formula);
  return {e.error(), e.value().kind, e.value().number, e.value().text};
}

// Each formula is evaluated on its own: what earlier formulas left behind
// (an error, a deep stack, texts, LET and LAMBDA objects) changes nothing.
TEST(FormulaEvaluation, AFormulaGivesTheSameOutcomeWhateverRanBefore) {
  constexpr std::array<const wchar_t*, 7> kFormulas = {
      L"=1/0",
      L"=SQRT(-1)",
      L"=\"a\"&REPT(\"b\",3)",
      L"=LET(x,2,y,x*3,x+y*SQRT(x))",
      L"=LAMBDA(a,b,a*a+b*b)(3,4)",
      L"=((((((((((1+2)*3)-4)/5)+6)*7)-8)/9)+10)*11)",
      L"=1+",
  };
  std::array<Outcome, kFormulas.size()> alone;
  for (std::size_t i = 0; i < kFormulas.size(); ++i) alone[i] = outcomeOf(kFormulas[i]);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = kFormulas.size(); i-- > 0;)
      EXPECT_EQ(outcomeOf(kFormulas[i]), alone[i]) << "formula " << i << ", round " << round;
  }
  EXPECT_EQ(alone[0].kind, kind::error);  // #DIV/0!
  EXPECT_EQ(alone[2].text, L"abbb");
  EXPECT_EQ(alone[4].number, 25);
  EXPECT_NE(alone[6].error, kNoError);
}

}  // namespace
}  // namespace kelvo
