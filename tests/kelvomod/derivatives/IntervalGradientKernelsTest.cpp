/*
 * Checks the interval-gradient kernels, which carry an enclosure of a value, an enclosure of each
 * partial derivative and a curvature class. The fixture wires a scratch for two variables into a
 * context, and the whole suite runs once in dense and once in sparse storage. A test seeds x and y
 * as variables over a range, calls a kernel that writes into result, and reads that through r().
 * Small cases with exact bounds come first; the last two tests ask that the enclosures contain
 * reference values and derivatives at points of a box.
 */
#include "kelvomod/derivatives/IntervalGradientKernels.h"

#include "kelvomod/derivatives/CurvatureClass.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

// Both ends count as inside, which matters because many reference points lie on the edge of the
// box. A NaN bound fails the check.
bool encloses(const Interval& x, double v) { return x.lo <= v && v <= x.hi; }

// A context whose interval-gradient scratch holds n variables (dense, or
// sparse) and keeps curvature classes, and values seeded in it.
class IntervalGradientKernelsTest : public ::testing::TestWithParam<bool> {
 protected:
  // Storage and curvature flags are set before resize, which is handed the context. If resize
  // fails, the fatal assertion here keeps the test body from running.
  void SetUp() override {
    context.sparseAnalysis = GetParam();
    context.curvatureClasses = true;
    context.scratchIntervalGradient = &scratch;
    ASSERT_TRUE(scratch.resize(kVariables, &context));
  }

  // Makes v the variable d over the given range, whatever it held before. Tests call it again on x
  // or y to start a new case.
  Value& seeded(Value& v, std::int32_t d, Interval range) {
    EXPECT_TRUE(v.setKindSized(kind::intervalGradient, kVariables));
    intervalGradientOf(v).seedVariable(d, range, d);
    return v;
  }

  // Looks the payload up on each call, so it shows the latest kernel's result. It is meaningful
  // only after a kernel has written to result.
  const IntervalGradientValue& r() const { return intervalGradientOf(result); }

  // Two variables are enough for x and y, and leave a second partial for the kernels of one
  // argument.
  static constexpr std::int32_t kVariables = 2;
  // The order matters: the values take the context's address when built, and they are destroyed
  // before the scratch and the context.
  Context context;
  IntervalGradientValue scratch;
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

TEST_P(IntervalGradientKernelsTest, ProductAndReciprocal) {
  seeded(x, 1, Interval(1, 2));
  seeded(y, 2, Interval(3, 4));
  ASSERT_TRUE(intervalGradientArithmetic(KernelOperation::product, x, y, result));
  EXPECT_EQ(r().value.lo, 3);
  EXPECT_EQ(r().value.hi, 8);
  // The partial with respect to x is the range of y, and the other way round.
  EXPECT_EQ(r().partial(1).lo, 3);
  EXPECT_EQ(r().partial(1).hi, 4);
  EXPECT_EQ(r().partial(2).lo, 1);
  EXPECT_EQ(r().partial(2).hi, 2);
  // x * y is neither convex nor concave, so no sign can be given to its curvature.
  EXPECT_EQ(r().curvature, CurvatureClass::unknown);

  // For 1/x over [2, 4] the value is [1/4, 1/2] and the derivative -1/x^2 runs from -1/4 to -1/16.
  // These are all powers of two, so the bounds can be compared exactly.
  seeded(x, 1, Interval(2, 4));
  ASSERT_TRUE(constantIntervalGradientArithmetic(KernelOperation::quotient, 1, x, result));
  EXPECT_EQ(r().value.lo, 0.25);
  EXPECT_EQ(r().value.hi, 0.5);
  EXPECT_EQ(r().partial(1).lo, -0.25);
  EXPECT_EQ(r().partial(1).hi, -0.0625);
  // The cross term of x with its reciprocal is non-positive, so the class
  // is only non-negative.
  EXPECT_EQ(r().curvature, CurvatureClass::nonNegative);
}

TEST_P(IntervalGradientKernelsTest, DifferenceWithItselfKeepsTheDependencyButZeroPartials) {
  seeded(x, 1, Interval(1, 2));
  ASSERT_TRUE(intervalGradientArithmetic(KernelOperation::difference, x, x, result));
  // The value treats the two operands as independent: 1 - 2 = -1 and 2 - 1 = 1. The partials 1 and
  // 1 are points and cancel exactly.
  EXPECT_EQ(r().value.lo, -1);
  EXPECT_EQ(r().value.hi, 1);
  EXPECT_TRUE(Interval::equalsPoint(r().partial(1), 0));
}

TEST_P(IntervalGradientKernelsTest, DomainFailuresGiveNaNWithZeroPartialsAndTheName) {
  const struct {
    ElementaryFunction f;
    Interval range;
    const wchar_t* name;
  } cases[] = {{ElementaryFunction::ln, Interval(-2, 0), L"ILN"},
               {ElementaryFunction::sqrt, Interval(-4, -1), L"ISQRT"},
               {ElementaryFunction::acos, Interval(2, 3), L"IACOS"},
               {ElementaryFunction::asin, Interval(-3, -2), L"IASIN"}};
  for (const auto& c : cases) {
    // The rows share the fixture's context and expect the same error code, so the previous row's
    // code and name are cleared first. Otherwise a leftover could hide an error that this row did
    // not record.
    context.clearError(-1);
    context.errorDetail->detail.clear();
    seeded(x, 1, c.range);
    ASSERT_TRUE(intervalGradientFunction(c.f, x, result));
    EXPECT_EQ(context.errorCode, kErrorInfeasibleArgument);
    EXPECT_EQ(context.errorDetail->detail, c.name);
    EXPECT_TRUE(std::isnan(r().value.lo) && std::isnan(r().value.hi));
    EXPECT_TRUE(Interval::equalsPoint(r().partial(1), 0));
    // The failed result is classed like a constant, in line with its zero partials.
    EXPECT_EQ(r().curvature, CurvatureClass::zero);
  }
  context.clearError(-1);
  // 0 lies inside the range, so the power -1 is a division by zero and not an infeasible argument.
  seeded(x, 1, Interval(-1, 1));
  ASSERT_TRUE(intervalGradientPowerInteger(x, -1, result));
  EXPECT_EQ(context.errorCode, kErrorDivisionByZero);
}

TEST_P(IntervalGradientKernelsTest, NarrowedArgumentsGiveWideButFiniteFactors) {
  seeded(x, 1, Interval(-1, 4));
  ASSERT_TRUE(intervalGradientFunction(ElementaryFunction::ln, x, result));
  // The kernel narrows the operand itself: x began at -1 and now starts just above 0. Code that
  // needs the original range afterwards must keep its own copy.
  EXPECT_EQ(intervalGradientOf(x).value.lo, 2.2204460492503e-16);
  EXPECT_LE(r().partial(1).lo, 0.25);
  // The derivative 1/x at the narrowed end is 1 / 2.22e-16, about 4.5036e15, and at the other end
  // 1/4.
  EXPECT_GE(r().partial(1).hi, 4.5e15);
  EXPECT_TRUE(std::isfinite(r().partial(1).hi));

  // Seeded again, since the call above changed the range of x.
  seeded(x, 1, Interval(0, 4));
  ASSERT_TRUE(intervalGradientFunction(ElementaryFunction::sqrt, x, result));
  // The value still starts at exactly 0; it is the derivative that must stay finite at that end,
  // although 1 / (2 * SQRT(x)) has no bound there.
  EXPECT_EQ(r().value.lo, 0);
  EXPECT_EQ(r().value.hi, 2);
  EXPECT_LE(r().partial(1).lo, 0.25);
  EXPECT_TRUE(std::isfinite(r().partial(1).hi));
}

TEST_P(IntervalGradientKernelsTest, MaxWeighsOverlappingOperands) {
  seeded(x, 1, Interval(0, 1));
  seeded(y, 2, Interval(2, 3));
  ASSERT_TRUE(intervalGradientExtreme(true, x, y, result));
  // The ranges do not overlap, so y surely gives the maximum: the value starts at y's 2, x gets
  // weight 0 and y weight 1.
  EXPECT_EQ(r().value.lo, 2);
  EXPECT_TRUE(Interval::equalsPoint(r().partial(1), 0));
  EXPECT_TRUE(Interval::equalsPoint(r().partial(2), 1));
  // Now [0, 1] and [0.5, 3] overlap and either operand may win, so the weight of x widens to [0,
  // 1]. x keeps its earlier seed.
  seeded(y, 2, Interval(0.5, 3));
  ASSERT_TRUE(intervalGradientExtreme(true, x, y, result));
  EXPECT_EQ(r().partial(1).lo, 0);
  EXPECT_EQ(r().partial(1).hi, 1);
  EXPECT_EQ(r().partial(2).hi, 1);
}

TEST_P(IntervalGradientKernelsTest, RoundingPassesThePartialsOn) {
  seeded(x, 1, Interval(0.2, 1.7));
  ASSERT_TRUE(intervalGradientRounding(RoundingFunction::ceiling, x, 1, 0, result));
  // The ceiling of 0.2 is 1 and that of 1.7 is 2.
  EXPECT_EQ(r().value.lo, 1);
  EXPECT_EQ(r().value.hi, 2);
  // The ceiling is a step function with slope 0 between its jumps, yet the kernel hands on the
  // argument's partial of 1 unchanged.
  EXPECT_TRUE(Interval::equalsPoint(r().partial(1), 1));
}

// Enclosures over a box contain mpmath's value and derivative (30 digits,
// mp.diff) at points spread over the box.
TEST_P(IntervalGradientKernelsTest, EnclosuresContainMpmathValuesOverTheBox) {
  // One reference point: the argument, the function's value there and its derivative there.
  struct Sample {
    double x;
    double value;
    double derivative;
  };
  // Each box has nine evenly spaced points with both ends included; for ACOS the step is 1.25 / 8
  // = 0.15625. Several boxes hold a turning point, such as pi for COS over [1, 4] or 0 for the
  // square over [-1, 2], where the values at the two ends do not give the range. The box for TAN
  // stays between the poles at -pi/2 and pi/2.
  const struct {
    ElementaryFunction f;
    double lo;
    double hi;
    // Samples must lie within [lo, hi], since the enclosure promises nothing outside the box.
    std::vector<Sample> samples;
  } cases[] = {
      {ElementaryFunction::acos,
       -0.5,
       0.75,
       {{-0.5, 2.0943951023931957, -1.1547005383792515},
        {-0.34375, 1.9217036703859778, -1.0648933210235549},
        {-0.1875, 1.7594127129703008, -1.0180556207612443},
        {-0.03125, 1.6020514152943919, -1.0004886391691559},
        {0.125, 1.4454684956268313, -1.0079052613579393},
        {0.28125, 1.2856998865421505, -1.0420633744413379},
        {0.4375, 1.1179797320499711, -1.1120768749710654},
        {0.59375, 0.9350850413935945, -1.2427770198089878},
        {0.75, 0.72273424781341566, -1.511857892036909}}},
      {ElementaryFunction::asin,
       -0.875,
       0.25,
       {{-0.875, -1.0654358165107394, 2.0655911179772892},
        {-0.734375, -0.82474540318547573, 1.4733096176516187},
        {-0.59375, -0.63571128540130217, 1.2427770198089878},
        {-0.453125, -0.47026776508597007, 1.1217716950391869},
        {-0.3125, -0.31782370392788073, 1.0527227119356304},
        {-0.171875, -0.17273267816447335, 1.0151060297192245},
        {-0.03125, -0.031255088499495154, 1.0004886391691559},
        {0.109375, 0.1095942559105338, 1.006035652511402},
        {0.25, 0.25268025514207865, 1.0327955589886446}}},
      {ElementaryFunction::atan,
       -2,
       3,
       {{-2.0, -1.1071487177940904, 0.20000000000000001},
        {-1.375, -0.94200004037946361, 0.34594594594594597},
        {-0.75, -0.64350110879328437, 0.64000000000000001},
        {-0.125, -0.12435499454676144, 0.98461538461538467},
        {0.5, 0.46364760900080609, 0.80000000000000004},
        {1.125, 0.84415398611317105, 0.44137931034482758},
        {1.75, 1.0516502125483738, 0.24615384615384617},
        {2.375, 1.1722738811284763, 0.15058823529411763},
        {3.0, 1.2490457723982544, 0.10000000000000001}}},
      {ElementaryFunction::cos,
       1,
       4,
       {{1.0, 0.54030230586813977, -0.8414709848078965},
        {1.375, 0.19454770798898718, -0.98089305702315566},
        {1.75, -0.17824605564949209, -0.98398594687393692},
        {2.125, -0.52626633470430506, -0.85031978981845202},
        {2.5, -0.8011436155469337, -0.59847214410395655},
        {2.875, -0.96467414632131632, -0.26344599336342084},
        {3.25, -0.99412967608054625, 0.10819513453010837},
        {3.625, -0.88541633520302043, 0.46479878803160896},
        {4.0, -0.65364362086361194, 0.7568024953079282}}},
      {ElementaryFunction::cosh,
       -1,
       2,
       {{-1.0, 1.5430806348152437, -1.1752011936438014},
        {-0.625, 1.2017536929756063, -0.66649226445661613},
        {-0.25, 1.0314130998795732, -0.25261231680816831},
        {0.125, 1.0078226778257109, 0.12532577524111546},
        {0.5, 1.1276259652063807, 0.52109530549374738},
        {0.875, 1.4078686568228032, 0.99100663714429471},
        {1.25, 1.8884238771610158, 1.6019190803008256},
        {1.625, 2.6376653561921377, 2.4407536809879433},
        {2.0, 3.7621956910836314, 3.6268604078470186}}},
      {ElementaryFunction::exp,
       -1,
       2,
       {{-1.0, 0.36787944117144233, 0.36787944117144233},
        {-0.625, 0.53526142851899028, 0.53526142851899028},
        {-0.25, 0.77880078307140488, 0.77880078307140488},
        {0.125, 1.1331484530668263, 1.1331484530668263},
        {0.5, 1.6487212707001282, 1.6487212707001282},
        {0.875, 2.3988752939670981, 2.3988752939670981},
        {1.25, 3.4903429574618414, 3.4903429574618414},
        {1.625, 5.0784190371800815, 5.0784190371800815},
        {2.0, 7.3890560989306504, 7.3890560989306504}}},
      {ElementaryFunction::ln,
       0.5,
       3,
       {{0.5, -0.69314718055994529, 2},
        {0.8125, -0.20763936477824449, 1.2307692307692308},
        {1.125, 0.11778303565638346, 0.88888888888888884},
        {1.4375, 0.36290549368936847, 0.69565217391304346},
        {1.75, 0.55961578793542266, 0.5714285714285714},
        {2.0625, 0.72391883922669897, 0.48484848484848486},
        {2.375, 0.86499743748660451, 0.42105263157894735},
        {2.6875, 0.98861139345378124, 0.37209302325581395},
        {3.0, 1.0986122886681098, 0.33333333333333331}}},
      {ElementaryFunction::sin,
       -1,
       2.5,
       {{-1.0, -0.8414709848078965, 0.54030230586813977},
        {-0.5625, -0.53330267353602012, 0.84592449923106794},
        {-0.125, -0.12467473338522769, 0.99219766722932901},
        {0.3125, 0.30743851458038085, 0.95156794804817224},
        {0.75, 0.68163876002333412, 0.7316888688738209},
        {1.1875, 0.92743691738486767, 0.37397963082453317},
        {1.625, 0.99853134053983161, -0.054177135026936322},
        {2.0625, 0.8815297857963782, -0.4721284112969602},
        {2.5, 0.59847214410395655, -0.8011436155469337}}},
      {ElementaryFunction::sinh,
       -2,
       1,
       {{-2.0, -3.6268604078470186, 3.7621956910836314},
        {-1.625, -2.4407536809879433, 2.6376653561921377},
        {-1.25, -1.6019190803008256, 1.8884238771610158},
        {-0.875, -0.99100663714429471, 1.4078686568228032},
        {-0.5, -0.52109530549374738, 1.1276259652063807},
        {-0.125, -0.12532577524111546, 1.0078226778257109},
        {0.25, 0.25261231680816831, 1.0314130998795732},
        {0.625, 0.66649226445661613, 1.2017536929756063},
        {1.0, 1.1752011936438014, 1.5430806348152437}}},
      {ElementaryFunction::square,
       -1,
       2,
       {{-1.0, 1, -2},
        {-0.625, 0.390625, -1.25},
        {-0.25, 0.0625, -0.5},
        {0.125, 0.015625, 0.25},
        {0.5, 0.25, 1},
        {0.875, 0.765625, 1.75},
        {1.25, 1.5625, 2.5},
        {1.625, 2.640625, 3.25},
        {2.0, 4, 4}}},
      {ElementaryFunction::sqrt,
       0.25,
       4,
       {{0.25, 0.5, 1},
        {0.71875, 0.84779124789065852, 0.58976782461958854},
        {1.1875, 1.0897247358851685, 0.45883146774112354},
        {1.65625, 1.2869537676233751, 0.38851434494290565},
        {2.125, 1.4577379737113252, 0.34299717028501769},
        {2.59375, 1.6105123408406408, 0.31046021028253312},
        {3.0625, 1.75, 0.2857142857142857},
        {3.53125, 1.8791620472966135, 0.26607604209509572},
        {4.0, 2, 0.25}}},
      {ElementaryFunction::tan,
       -1,
       1.25,
       {{-1.0, -1.5574077246549023, 3.4255188208147596},
        {-0.71875, -0.87485876055448231, 1.7653778509189251},
        {-0.4375, -0.46773002545239178, 1.218771376709695},
        {-0.15625, -0.15753410732527162, 1.0248169949707702},
        {0.125, 0.12565513657513097, 1.0157892133477149},
        {0.40625, 0.43018004746423005, 1.1850548732363273},
        {0.6875, 0.82114180158989414, 1.674273858318297},
        {0.96875, 1.4552966624690729, 3.1178883757936227},
        {1.25, 3.0095696738628313, 10.057509621834829}}},
      {ElementaryFunction::tanh,
       -2,
       0.5,
       {{-2.0, -0.9640275800758169, 0.070650824853164471},
        {-1.6875, -0.93382804322259172, 0.12796518569106533},
        {-1.375, -0.87982669965198479, 0.22590497857949621},
        {-1.0625, -0.78661881210869766, 0.38123084443670147},
        {-0.75, -0.6351489523872873, 0.59658580828133145},
        {-0.4375, -0.41157005567402244, 0.83061008927248203},
        {-0.125, -0.12435300177159621, 0.98453633095039339},
        {0.1875, 0.18533319990813951, 0.96565160501180958},
        {0.5, 0.46211715726000974, 0.7864477329659274}}},
      {ElementaryFunction::abs,
       -2,
       0.5,
       {{-2.0, 2, -1},
        {-1.6875, 1.6875, -1},
        {-1.375, 1.375, -1},
        {-1.0625, 1.0625, -1},
        {-0.75, 0.75, -1},
        {-0.4375, 0.4375, -1},
        {-0.125, 0.125, -1},
        {0.1875, 0.1875, 1},
        {0.5, 0.5, 1}}},
  };
  for (const auto& c : cases) {
    // Seeded as variable 2, so the derivative has to arrive in the second partial and not the
    // first.
    seeded(x, 2, Interval(c.lo, c.hi));
    // One enclosure is computed over the whole box, and all samples of the row are checked against
    // it.
    ASSERT_TRUE(intervalGradientFunction(c.f, x, result)) << int(c.f);
    for (const Sample& s : c.samples) {
      // At an end of the box there is no slack but the outward rounding: EXP over [-1, 2] has its
      // upper bound at 2, so that bound must not fall below 7.3890560989306504.
      EXPECT_TRUE(encloses(r().value, s.value)) << int(c.f) << " at " << s.x;
      // For ABS over [-2, 0.5] the enclosure must hold both slopes, -1 and 1, because the box
      // straddles the kink at 0.
      EXPECT_TRUE(encloses(r().partial(2), s.derivative)) << int(c.f) << " at " << s.x;
    }
  }
  // All the boxes lie inside their function's domain, so not one of the calls may have recorded an
  // error.
  EXPECT_EQ(context.errorCount, 0);
}

// The powers' enclosures contain mpmath's values and partials (mp.diff)
// at points of the box.
TEST_P(IntervalGradientKernelsTest, PowerEnclosuresContainMpmathValuesOverTheBox) {
  seeded(x, 1, Interval(0.5, 2));
  ASSERT_TRUE(intervalGradientPowerConstant(x, 2.5, result));
  // Columns are x, x^2.5 and the derivative 2.5 * x^1.5. At x = 2 the latter is 2.5 * 2.8284 =
  // 7.0711, the largest in the box, so the upper bound has to reach it.
  const double scalarPower[][3] = {{0.5, 0.17677669529663689, 0.88388347648318444},
                                   {0.875, 0.71617660918719972, 2.0462188833919992},
                                   {1.25, 1.7469281074217107, 3.4938562148434213},
                                   {1.625, 3.3661496007702367, 5.1786916934926719},
                                   {2.0, 5.6568542494923806, 7.0710678118654755}};
  for (const auto& p : scalarPower) {
    EXPECT_TRUE(encloses(r().value, p[1])) << p[0];
    EXPECT_TRUE(encloses(r().partial(1), p[2])) << p[0];
  }
  // The base stays at 1 or above, so its logarithm, which the partial for the exponent needs, is
  // defined and not negative.
  seeded(x, 1, Interval(1, 2));
  seeded(y, 2, Interval(0.5, 1.5));
  ASSERT_TRUE(intervalGradientPower(x, y, result));
  // Columns are x, y, x^y, the partial for x, y * x^(y - 1), and the partial for y, x^y * LN(x).
  // For 1.5^1 these are 1.5, 1 and 1.5 * 0.405465 = 0.608198; at x = 1 the last is 0.
  const double power[][5] = {{1, 0.5, 1, 0.5, 0},
                             {1.5, 1, 1.5, 1, 0.60819766216224658},
                             {2, 1.5, 2.8284271247461903, 2.1213203435596424, 1.9605162869370945},
                             {1.25, 0.75, 1.1821770112539698, 0.70930620675238187,
                              0.26379517657322932}};
  for (const auto& p : power) {
    EXPECT_TRUE(encloses(r().value, p[2])) << p[0] << "^" << p[1];
    EXPECT_TRUE(encloses(r().partial(1), p[3])) << p[0] << "^" << p[1];
    EXPECT_TRUE(encloses(r().partial(2), p[4])) << p[0] << "^" << p[1];
  }
  // Covers both powers above, as nothing clears the count between them.
  EXPECT_EQ(context.errorCount, 0);
}

// The parameter is the sparse flag that SetUp copies into the context; the lambda turns it into a
// readable ending of the test's name, Dense for false and Sparse for true.
INSTANTIATE_TEST_SUITE_P(Storage, IntervalGradientKernelsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sparse" : "Dense"; });

}  // namespace
}  // namespace kelvo
