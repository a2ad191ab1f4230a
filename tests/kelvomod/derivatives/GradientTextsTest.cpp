/*
 * Checks the gradient kernels in symbolic-text mode, where they compose spreadsheet formulas for
 * the value and each partial derivative. A text starts with a digit for its outermost operation,
 * followed by the formula itself: in these cases 0 stands for a number, variable, call or power, 1
 * for a sum, difference or negation, and 2 for a product or quotient. The kernels use it to decide
 * on parentheses when a text becomes an operand. The fixture installs the writer and sizes the
 * scratch before seeding x1 and x2, because seeding already produces texts.
 */
#include "kelvomod/derivatives/GradientKernels.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "tests/support/SpreadsheetTextWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kelvo {
namespace {

// A context in the symbolic-text mode with a spreadsheet writer and a
// gradient scratch of two variables; x and y are the variables x1 and x2.
class GradientTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.symbolicText = true;
    auto owned = std::make_unique<SpreadsheetTextWriter>();
    // The context takes ownership in the next step, so the plain pointer is kept to let tests look
    // at the stored temporaries.
    writer = owned.get();
    context.writer = std::move(owned);
    context.scratchGradient = &scratch;
    ASSERT_TRUE(scratch.resize(kVariables, &context));
    seed(x, 1);
    seed(y, 2);
  }

  void seed(Value& v, std::int32_t d) {
    ASSERT_TRUE(v.setKindSized(kind::gradient, kVariables));
    // The number is 0 for both variables, which would be outside the domain of LN or 1/x in
    // numeric mode. Only the texts matter here.
    gradientOf(v).seedVariable(d, 0, d);
  }

  const std::wstring& valueText() { return gradientOf(result).valueText; }
  // Partials are numbered from 1, like the variables.
  const std::wstring& partialText(std::int32_t i) {
    return gradientOf(result).gradText[static_cast<std::size_t>(i)];
  }

  static constexpr std::int32_t kVariables = 2;
  Context context;
  SpreadsheetTextWriter* writer = nullptr;
  GradientValue scratch;
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

// Read "0x1" as the digit 0 and the formula x1, "01" as the number 1 and "00" as the number 0.
// Turning x into a constant must also reset its unit partial to "00".
TEST_F(GradientTextsTest, SeedingWritesTheVariableAndUnitPartials) {
  EXPECT_EQ(gradientOf(x).valueText, L"0x1");
  EXPECT_EQ(gradientOf(x).gradText[1], L"01");
  EXPECT_EQ(gradientOf(x).gradText[2], L"00");
  gradientOf(x).setConstant(2.5);
  EXPECT_EQ(gradientOf(x).valueText, L"02.5");
  EXPECT_EQ(gradientOf(x).gradText[1], L"00");
}

// The product collapses to the number 0, digit included, and does not become "20*x1".
TEST_F(GradientTextsTest, ZeroTimesAVariableIsTheZeroText) {
  ASSERT_TRUE(constantGradientArithmetic(KernelOperation::product, 0, x, result));
  EXPECT_EQ(valueText(), L"00");
  EXPECT_EQ(partialText(1), L"00");
}

// The chain rule gives EXP(x1) * 1. The factor 1 is dropped from the formula, but the digit 2 of
// the product remains.
TEST_F(GradientTextsTest, ExponentialOfAVariableIsItsOwnDerivative) {
  ASSERT_TRUE(gradientFunction(ElementaryFunction::exp, x, result));
  EXPECT_EQ(valueText(), L"0EXP(x1)");
  EXPECT_EQ(partialText(1), L"2EXP(x1)");
  EXPECT_EQ(partialText(2), L"00");
}

// Each case: the kernel over x1 and x2, and the value text and the texts of
// the partial derivatives by x1 and x2 it gives.
struct TextCase {
  const char* name;
  std::function<bool(const Value& x, const Value& y, Value& result)> kernel;
  std::wstring value;
  std::wstring byX1;
  std::wstring byX2;
};

TEST_F(GradientTextsTest, KernelsComposeTheChainRule) {
  using E = ElementaryFunction;
  using K = KernelOperation;
  // The returned lambda holds f by value because it runs long after this call has ended.
  const auto function = [](E f) {
    return [f](const Value& a, const Value&, Value& r) { return gradientFunction(f, a, r); };
  };
  // Terms of 0 and factors of 1 vanish while the digit of the operation stays. For x*y the partial
  // by x1 is 1*x2 + x1*0, written "1x2" with the digit of the sum. In "22*x1" the first 2 is the
  // digit and the formula is 2*x1.
  const TextCase cases[] = {
      {"x*y", [](auto& a, auto& b, auto& r) { return gradientArithmetic(K::product, a, b, r); },
       L"2x1*x2", L"1x2", L"1x1"},
      {"x-y", [](auto& a, auto& b, auto& r) { return gradientArithmetic(K::difference, a, b, r); },
       L"1x1-x2", L"01", L"1-1"},
      {"x/y", [](auto& a, auto& b, auto& r) { return gradientArithmetic(K::quotient, a, b, r); },
       L"2x1/x2", L"21/x2", L"2(-x1/x2)/x2"},
      {"3/x",
       [](auto& a, auto&, auto& r) { return constantGradientArithmetic(K::quotient, 3, a, r); },
       L"23/x1", L"2(-3/x1)/x1", L"00"},
      {"x+2", [](auto& a, auto&, auto& r) { return gradientConstantArithmetic(K::sum, a, 2, r); },
       L"1x1+2", L"01", L"00"},
      {"x*2",
       [](auto& a, auto&, auto& r) { return gradientConstantArithmetic(K::product, a, 2, r); },
       L"2x1*2", L"22", L"00"},
      {"5-x",
       [](auto& a, auto&, auto& r) { return constantGradientArithmetic(K::difference, 5, a, r); },
       L"15-x1", L"1-1", L"00"},
      {"x/4",
       [](auto& a, auto&, auto& r) { return gradientConstantArithmetic(K::quotient, a, 4, r); },
       L"2x1/4", L"21/4", L"00"},
      {"-x", [](auto& a, auto&, auto& r) { return gradientNegate(a, r); }, L"1-x1", L"1-1", L"00"},
      {"SQRT", function(E::sqrt), L"0SQRT(x1)", L"21/(2*SQRT(x1))", L"00"},
      {"LN", function(E::ln), L"0LN(x1)", L"21/x1", L"00"},
      {"COS", function(E::cos), L"0COS(x1)", L"2-SIN(x1)", L"00"},
      {"SIN", function(E::sin), L"0SIN(x1)", L"2COS(x1)", L"00"},
      {"ACOS", function(E::acos), L"0ACOS(x1)", L"2(-1)/SQRT(1-x1^2)", L"00"},
      {"ATAN", function(E::atan), L"0ATAN(x1)", L"21/(1+x1^2)", L"00"},
      {"TANH", function(E::tanh), L"0TANH(x1)", L"2(1-TANH(x1)^2)", L"00"},
      {"SIGN", function(E::sign), L"0SIGN(x1)", L"00", L"00"},
      {"SQUARE", function(E::square), L"0x1^2", L"22*x1", L"00"},
      {"x^y", [](auto& a, auto& b, auto& r) { return gradientPower(a, b, r); }, L"0x1^x2",
       L"2x1^x2*(x2/x1)", L"2x1^x2*(LN(x1))"},
      {"x^3", [](auto& a, auto&, auto& r) { return gradientPowerConstant(a, 3, r); }, L"0x1^3",
       L"23*x1^2", L"00"},
      {"MAX(x,y)", [](auto& a, auto& b, auto& r) { return gradientExtreme(true, a, b, r); },
       L"0MAX(x1,x2)", L"1(0.5-SIGN(x2-x1)/2)", L"1(0.5-SIGN(x1-x2)/2)"},
      {"MIN(2,x)",
       [](auto& a, auto&, auto& r) {
         // The partial is a switch built from SIGN: 0.5-SIGN(x1-2)/2 is 1 for x1 = 1, 0 for x1 = 3
         // and 0.5 at the tie. The formula has to choose when the sheet is calculated, since x1
         // has no fixed value yet.
         Value two(a.context);
         two.setNumber(2);
         return gradientExtreme(false, two, a, r);
       },
       L"0MIN(2,x1)", L"2(0.5-SIGN(x1-2)/2)", L"00"},
  };
  for (const TextCase& c : cases) {
    ASSERT_TRUE(c.kernel(x, y, result)) << c.name;
    EXPECT_EQ(valueText(), c.value) << c.name;
    EXPECT_EQ(partialText(1), c.byX1) << c.name;
    EXPECT_EQ(partialText(2), c.byX2) << c.name;
  }
  // One check after the loop covers every case, as nothing clears the errors in between.
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(GradientTextsTest, SymbolicDivisionTestsNoDivisor) {
  gradientOf(y).setConstant(0);
  // In numeric mode a zero divisor records an error and gives back x. Here the quotient is written
  // out as it stands, and evaluating it is left to the spreadsheet.
  ASSERT_TRUE(gradientArithmetic(KernelOperation::quotient, x, y, result));
  EXPECT_EQ(context.errorCount, 0);
  EXPECT_EQ(valueText(), L"2x1/0");
}

TEST_F(GradientTextsTest, LongOperandsMoveIntoTemporariesBeforeTheLimit) {
  // Each text has 20,003 characters, so a product of both would pass the limit of 32,767. The
  // lengths are equal, and in that case the second text is the one moved to a temporary.
  const std::wstring long1 = L"1" + std::wstring(20000, L'a') + L"+b";
  const std::wstring long2 = L"1" + std::wstring(20000, L'c') + L"+d";
  gradientOf(x).valueText = long1;
  gradientOf(y).valueText = long2;
  ASSERT_TRUE(gradientArithmetic(KernelOperation::product, x, y, result));
  ASSERT_FALSE(writer->temporaries.empty());
  EXPECT_EQ(writer->temporaries.front(), long2);
  EXPECT_LT(valueText().size(), 32768u);
  // The name t1 needs no parentheses, but the first operand is still a sum and gets them. The
  // digit is cut off with substr(1) because only the outermost one is kept, which leaves 20,008
  // characters.
  EXPECT_EQ(valueText(), L"2(" + long1.substr(1) + L")*t1");
  // Repeated products stay within the limit.
  for (int i = 0; i < 4; ++i) {
    // Feeding the product back makes each pass start from an already long text and multiply it by
    // the long y again.
    x.assign(result);
    ASSERT_TRUE(gradientArithmetic(KernelOperation::product, x, y, result));
    EXPECT_LT(valueText().size(), 32768u);
    EXPECT_LT(partialText(1).size(), 32768u);
  }
}

TEST_F(GradientTextsTest, RecordingNodesHoldTheTextsAndTheOperation) {
  context.recordOperations = true;
  ASSERT_TRUE(context.prepareRecordingNodes(4));
  // SetUp seeded x before recording was on, so it is seeded again to carry its variable index into
  // the node.
  seed(x, 1);
  ASSERT_TRUE(gradientFunction(ElementaryFunction::exp, x, result));
  RecordingNode& node = context.recordingNodes->gradient[1];
  EXPECT_EQ(node.operation, 11);
  EXPECT_EQ(node.left.index, 1);
  EXPECT_EQ(node.result.valueText, L"0EXP(x1)");
  EXPECT_EQ(valueText(), L"0EXP(x1)");
  // The result points at its node, so a following kernel can record it as an operand.
  EXPECT_EQ(gradientOf(result).operand.node, &node);
}

TEST_F(GradientTextsTest, WithoutAFormulaWriterTheKernelsFail) {
  // This destroys the writer, so the fixture's plain pointer must not be used afterwards.
  context.writer.reset();
  EXPECT_FALSE(gradientFunction(ElementaryFunction::exp, x, result));
  EXPECT_EQ(context.errorCode, kErrorInternal);
}

}  // namespace
}  // namespace kelvo
