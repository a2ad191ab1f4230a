/*
 * Checks the affine forms that formulas and kernels produce for decision variables with ranges.
 * Most tests evaluate a formula through AnalysisModeEvaluation with the settings from
 * affineSettings and read the form through affineResult; the rest call kernels directly on Values
 * from AffineKernelContext, which supplies the scratch forms and the radius. A form stands for
 * centre + sum of coefficient times (variable - midpoint), give or take error, with variables
 * counted from 1. Expected numbers are worked by hand for one variable, and sampled function
 * values bound the error for two.
 */
#include "kelvomod/derivatives/AffineFormKernels.h"

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

AnalysisModeSettings affineSettings(std::vector<DecisionVariableSetting> variables) {
  AnalysisModeSettings s;
  s.mode = kind::affineForm;
  s.variables = std::move(variables);
  return s;
}

// The reference points into the payload that the evaluation holds, so the evaluation must outlive
// it. Callers first assert that no error was recorded where the formula could have failed.
const AffineFormValue &affineResult(const AnalysisModeEvaluation &e) {
  const Value &v = e.evaluation().value();
  EXPECT_EQ(v.kind, kind::affineForm);
  return static_cast<const AffineFormValue &>(*v.payload);
}

// The coefficient is per unit of x, not per radius: 2*x over [1, 3] has coefficient 2. The centre
// is the form's value at the midpoint of the range.
struct AffineExpectation {
  const wchar_t *formula;
  double low, high;  // the range of x
  double centre, error, coefficient;
};

TEST(AffineFormKernels, ChordsAndLinearOperationsOfOneVariable) {
  // Centre and error come from the range D of f(x) - slope * x. For SIGN over [-1, 3] the chord
  // slope is (1 + 1) / 4 = 0.5, and SIGN(x) - x/2 runs from -1 just below 0 to 1 just above it. D
  // = [-1, 1] has middle 0 and half width 1, so the centre is 0 + 0.5 * 1 = 0.5 and the error 1.
  // POWER(x,2) takes a chord in the same way, while x*x goes through the product of two forms and
  // has its own error.
  const AffineExpectation cases[] = {
      // EXP over [0, 1]: slope e - 1, tangent point ln(e - 1).
      {L"=EXP(x)", 0, 1, 1.7532074979717394, 0.10593341625778319, 1.718281828459045},
      // The reciprocal over [1, 4]: slope -1/4, tangent point 2.
      {L"=1/x", 1, 4, 0.5, 0.125, -0.25},
      {L"=POWER(x,2)", -1, 1, 0.5, 0.5, 0},
      {L"=2*x", 1, 3, 4, 0, 2},
      {L"=x-x", 1, 3, 0, 0, 0},
      {L"=MAX(5,x)", 1, 3, 5, 0, 0},
      // MAX(2, x) over [1, 3]: slope 1/2, D = [1, 1.5].
      {L"=MAX(2,x)", 1, 3, 2.25, 0.25, 0.5},
      // x x with centre m = 2 and radius 1: m² + r²/2, r²/2, 2m.
      {L"=x*x", 1, 3, 4.5, 0.5, 4},
      // SIGN over a range from 0: the chord through [0, 1].
      {L"=SIGN(x)", 0, 2, 0.5, 0.5, 0},
      {L"=SIGN(x)", 0, 0, 0, 0, 0},
      {L"=SIGN(x)", -1, 3, 0.5, 1, 0.5},
  };
  for (const AffineExpectation &c : cases) {
    SCOPED_TRACE(std::wstring(c.formula) + L" over [" + std::to_wstring(c.low) + L", " +
                 std::to_wstring(c.high) + L"]");
    const AnalysisModeEvaluation e(c.formula, affineSettings({{L"x", c.low, c.high}}));
    // A fatal check, because the form may only be read once the evaluation has succeeded.
    ASSERT_EQ(e.evaluation().error(), kNoError);
    const AffineFormValue &f = affineResult(e);
    // The tolerance scales with the expected number, so an expected 0 demands an exact 0. That is
    // how x-x is held to cancel completely.
    EXPECT_NEAR(f.centre, c.centre, 1e-15 * std::fabs(c.centre));
    EXPECT_NEAR(f.error, c.error, 1e-15 * std::fabs(c.error));
    EXPECT_NEAR(f.coefficients[1], c.coefficient, 1e-15 * std::fabs(c.coefficient));
  }
}

TEST(AffineFormKernels, RangesAndEnclosuresHoldTheFunction) {
  {
    const AnalysisModeEvaluation e(L"=EXP(x)", affineSettings({{L"x", 0, 1}}));
    const Interval r = affineResult(e).range(false);
    // EXP runs from 1 to e over [0, 1]. The bounds may lie outside these values through rounding
    // but never inside, hence inequalities instead of equality.
    EXPECT_LE(r.lo, 1);
    EXPECT_GE(r.hi, std::exp(1.0));
    EXPECT_LE(affineResult(e).enclosure.lo, 1);
    EXPECT_GE(affineResult(e).enclosure.hi, std::exp(1.0));
  }
  const AnalysisModeEvaluation e(L"=1/x", affineSettings({{L"x", 1, 4}}));
  const AffineFormValue &f = affineResult(e);
  EXPECT_LE(f.enclosure.lo, 0.25);
  EXPECT_GE(f.enclosure.hi, 1);
  // x - x cancels in the form, not in the enclosure.
  const AnalysisModeEvaluation d(L"=x-x", affineSettings({{L"x", 1, 3}}));
  // Interval subtraction does not know that both operands are the same x: it takes 1 - 3 = -2 and
  // 3 - 1 = 2.
  EXPECT_EQ(affineResult(d).enclosure.lo, -2);
  EXPECT_EQ(affineResult(d).enclosure.hi, 2);
}

TEST(AffineFormKernels, ArgumentsOutsideTheDomainRecordTheirErrors) {
  // Each range reaches arguments where the function has no real value: [1, 2] holds the pole of
  // TAN at pi/2, about 1.571, and [-1, 4] holds negative bases for a fractional power. Division
  // and POWER with exponent -1 fail over the same [-1, 1] but keep different codes, and only the
  // power fills in the detail.
  const struct {
    const wchar_t *formula;
    double low, high;
    ErrorCode code;
    const wchar_t *detail;
  } cases[] = {
      {L"=POWER(x,0.5)", -1, 4, kErrorInfeasibleArgument, L"IPOW"},
      {L"=POWER(x,-1)", -1, 1, kErrorInfeasibleArgument, L"IPOW"},
      {L"=1/x", -1, 1, kErrorDivisionByZero, L""},
      {L"=TAN(x)", 1, 2, kErrorInfeasibleArgument, L"ITAN"},
      {L"=POWER(x,x)", -2, 0, kErrorInfeasibleArgument, L"IPOW"},
      {L"=POWER(-2,x)", 1, 2, kErrorInfeasibleArgument, L"IPOW"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.formula);
    const AnalysisModeEvaluation e(c.formula, affineSettings({{L"x", c.low, c.high}}));
    EXPECT_EQ(e.evaluation().error(), c.code);
    EXPECT_EQ(e.evaluation().errorDetail(), c.detail);
  }
}

TEST(AffineFormKernels, NaNBoundsGiveNaNForms) {
  const double nan = std::nan("");
  // One NaN bound on x has to pass through EXP and then through the product with the finite y to
  // reach the centre.
  const AnalysisModeEvaluation e(L"=EXP(x)*y", affineSettings({{L"x", nan, 1}, {L"y", 1, 2}}));
  EXPECT_TRUE(std::isnan(affineResult(e).centre));
}

// A context with an affine scratch pair over one variable of radius r.
struct AffineKernelContext {
  // Index 0 of the radii is a filler because variables count from 1. The radius r must be half the
  // width given to variable(), as 1 is for [1, 3].
  explicit AffineKernelContext(double r) {
    context.scratchAffine = &scratch;
    context.scratchAffineAux = &spare;
    context.affineRadius = {0, r};
  }
  // Members are destroyed in reverse order, so the context outlives both scratch forms. Clearing
  // the pointers first keeps it from holding the address of a destroyed form.
  ~AffineKernelContext() { context.scratchAffine = context.scratchAffineAux = nullptr; }
  // Seeding gives the midpoint as centre and 1 as the variable's own coefficient: [1, 3] becomes
  // centre 2, coefficient 1.
  Value &variable(double lo, double hi) {
    Value &v = values.emplace_back(&context);
    EXPECT_TRUE(v.setKindSized(kind::affineForm, 1));
    static_cast<AffineFormValue &>(*v.payload).seedVariable(1, Interval(lo, hi));
    return v;
  }
  Value &make() { return values.emplace_back(&context); }

  Context context;
  AffineFormValue scratch;
  AffineFormValue spare;
  // Tests keep references to earlier Values while they add more. A deque leaves those references
  // valid on emplace_back; a vector could move its elements. Declared after the context, the
  // Values are also destroyed before it.
  std::deque<Value> values;
};

TEST(AffineFormKernels, FailuresKeepTheirResults) {
  // TAN over a pole and "lx" reaching 1 give the argument unchanged; ACOS
  // out of [-1, 1] gives the NaN form.
  AffineKernelContext c(1);
  Value &x = c.variable(1, 3);
  Value &r = c.make();
  // The kernel answers true although it records an error: [1, 3] contains pi/2, and the result
  // still holds a usable form.
  ASSERT_TRUE(payloadFunction(ElementaryFunction::tan, x, r));
  EXPECT_EQ(c.context.errorCode, kErrorInfeasibleArgument);
  EXPECT_EQ(static_cast<const AffineFormValue &>(*r.payload).centre, 2);
  EXPECT_EQ(static_cast<const AffineFormValue &>(*r.payload).coefficients[1], 1);

  // The range [0.5, 1.5] passes 1, which is too far for both functions below. Centre 1 is the
  // midpoint of the argument, while ACOS leaves no usable centre.
  AffineKernelContext d(0.5);
  Value &y = d.variable(0.5, 1.5);
  Value &s = d.make();
  ASSERT_TRUE(affineLogOdds(y, s));
  EXPECT_EQ(static_cast<const AffineFormValue &>(*s.payload).centre, 1);
  Value &t = d.make();
  ASSERT_TRUE(payloadFunction(ElementaryFunction::acos, y, t));
  EXPECT_TRUE(std::isnan(static_cast<const AffineFormValue &>(*t.payload).centre));
}

// Every point of the box lies within the error of the form's affine
// function: |f(p) - (centre + sum coef_i (p_i - mid_i))| <= error.
TEST(AffineFormKernels, FormsEncloseTheirFunctionsOverTheBox) {
  // The box keeps every formula defined: y stays above 0 for x/y and below 1 for ASIN(y), and x +
  // y stays positive. It still holds the breaks at x = 1 for ABS, MAX and SIGN and at y = 0.5 for
  // MIN(1, 2*y).
  const double xl = 0.5, xh = 1.5, yl = 0.2, yh = 0.9;
  const struct {
    const wchar_t *formula;
    std::function<double(double, double)> f;
  } cases[] = {
      {L"=EXP(x)*y", [](double x, double y) { return std::exp(x) * y; }},
      {L"=LN(x+y)", [](double x, double y) { return std::log(x + y); }},
      {L"=SIN(3*x)+COS(y)", [](double x, double y) { return std::sin(3 * x) + std::cos(y); }},
      {L"=TAN(y)-ATAN(x-y)", [](double x, double y) { return std::tan(y) - std::atan(x - y); }},
      {L"=x/y", [](double x, double y) { return x / y; }},
      {L"=POWER(x,y)", [](double x, double y) { return std::pow(x, y); }},
      {L"=POWER(2,x)-SQRT(x+y)",
       [](double x, double y) { return std::pow(2, x) - std::sqrt(x + y); }},
      {L"=ABS(x-1)+MAX(x,1)-MIN(1,2*y)",
       [](double x, double y) { return std::fabs(x - 1) + std::fmax(x, 1) - std::fmin(1, 2 * y); }},
      {L"=x^3-2*x*y", [](double x, double y) { return x * x * x - 2 * x * y; }},
      {L"=TANH(x)*SINH(y)+COSH(x-y)",
       [](double x, double y) { return std::tanh(x) * std::sinh(y) + std::cosh(x - y); }},
      {L"=ACOS(y-0.5)+ASIN(y)", [](double, double y) { return std::acos(y - 0.5) + std::asin(y); }},
      {L"=SIGN(x-1)*y", [](double x, double y) { return (x > 1   ? 1.0
                                                         : x < 1 ? -1.0
                                                                 : 0.0) *
                                                        y; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.formula);
    const AnalysisModeEvaluation e(c.formula, affineSettings({{L"x", xl, xh}, {L"y", yl, yh}}));
    ASSERT_EQ(e.evaluation().error(), kNoError);
    const AffineFormValue &a = affineResult(e);
    // Nine points per side take in the corners, and i = 4 gives x = 0.5 + 4/8 = 1 exactly, the
    // point where SIGN(x-1) is 0 between its two branches.
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const double x = xl + (xh - xl) * i / 8;
        const double y = yl + (yh - yl) * j / 8;
        const double line = a.centre + a.coefficients[1] * (x - (xl + xh) / 2) +
                            a.coefficients[2] * (y - (yl + yh) / 2);
        const double v = c.f(x, y);
        // The 1e-12 absorbs rounding in the sampled value and in the line computed here, not slack
        // in the form.
        EXPECT_LE(std::fabs(v - line), a.error + 1e-12) << x << ", " << y;
        // The enclosure gets no tolerance: the sampled value itself must lie inside it, except
        // that a value below 1e-300 in size passes as zero.
        EXPECT_TRUE(Interval::contains(a.enclosure, v) || std::fabs(v) < 1e-300) << x << ", " << y;
      }
    }
  }
}

TEST(AffineFormKernels, GeneralisedExpAndCubicAreEnclosed) {
  AffineKernelContext c(0.5);
  Value &x = c.variable(0, 1);
  Value &g = c.make();
  // The numbers 2, 1 and 3 are the factor in the exponent, the added term and the outer factor:
  // (exp(2t) + 1) * 3.
  ASSERT_TRUE(affineGeneralisedExp(x, 2, 1, 3, g));
  Value &p = c.make();
  // The coefficients go from the constant upwards: 1 - 2t + 0.5t² + 3t³.
  ASSERT_TRUE(affineCubic(x, 1, -2, 0.5, 3, p));
  const auto &fg = static_cast<const AffineFormValue &>(*g.payload);
  const auto &fp = static_cast<const AffineFormValue &>(*p.payload);
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    // The distance from the midpoint 0.5 of [0, 1], which is what the coefficient multiplies.
    const double line = t - 0.5;
    EXPECT_LE(std::fabs((std::exp(2 * t) + 1) * 3 - (fg.centre + fg.coefficients[1] * line)),
              fg.error + 1e-12);
    EXPECT_LE(std::fabs(1 - 2 * t + 0.5 * t * t + 3 * t * t * t -
                        (fp.centre + fp.coefficients[1] * line)),
              fp.error + 1e-12);
  }
  EXPECT_EQ(c.context.errorCount, 0);
}

}  // namespace
}  // namespace kelvo
