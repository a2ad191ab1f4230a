// BESSELI and BESSELK against SciPy's iv and kv to 1e-6 (the accuracy of
// the polynomial approximations); BESSELJ, BESSELY and the error functions
// against Gnumeric and mpmath.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;
using test::holdsError;
using test::holdsNumber;

namespace {

using Bessel = Value* (*)(Value*, Value*, Value*, Context*);

// The helpers used below, such as num, text, call, args, out and values, come from
// EngineeringCalls. Protected inheritance keeps them reachable in the tests, which derive from
// this fixture.
class BesselErrorStepTest : public ::testing::Test, protected test::EngineeringCalls {
 protected:
  // x comes first and the order n second, as in the tables. The result is written to the shared
  // out, so check it before calling again.
  Value* bessel(Bessel f, double x, double n) { return f(&out, &num(x), &num(n), &values.context); }
};

}  // namespace

TEST_F(BesselErrorStepTest, BesselFunctionsAgreeWithIndependentValues) {
  const struct {
    Bessel f;
    double x, n, expected, tolerance;
  } cases[] = {
      {fnBESSELI, 1.5, 0, 1.6467231897728911, 1e-6},
      {fnBESSELI, 1.5, 1, 0.9816664285779078, 1e-6},
      {fnBESSELI, 1.5, 2, 0.33783461833568074, 1e-6},
      {fnBESSELI, 1.5, 2.9, 0.33783461833568074, 1e-6},
      {fnBESSELI, 2.5, 3, 0.4743704087780359, 1e-6},
      {fnBESSELI, 5, 0, 27.239871823604453, 1e-6},
      {fnBESSELI, 5, 1, 24.335642142450524, 1e-6},
      {fnBESSELI, 10, 5, 777.1882864032599, 1e-6},
      {fnBESSELI, 0.1, 3, 2.0846357422327158e-05, 1e-6},
      {fnBESSELI, -1, 1, -0.565159103992485, 1e-6},
      {fnBESSELI, -2, 3, -0.21273995923985264, 1e-6},
      {fnBESSELI, 20, 2, 39312785.221040756, 1e-6},
      {fnBESSELK, 0.5, 0, 0.9244190712276656, 1e-6},
      {fnBESSELK, 0.5, 1, 1.6564411200033007, 1e-6},
      {fnBESSELK, 1.5, 2, 0.5836559632566507, 1e-6},
      {fnBESSELK, 2.5, 3, 0.26822714639344925, 1e-6},
      {fnBESSELK, 5, 0, 0.0036910983340425942, 1e-6},
      {fnBESSELK, 5, 1, 0.004044613445452164, 1e-6},
      {fnBESSELK, 10, 5, 5.754184998531228e-05, 1e-6},
      {fnBESSELK, 3, 10, 2459.620422056946, 1e-6},
      {fnBESSELJ, 2.5, 0, -0.048383776468197996333, 1e-14},
      {fnBESSELJ, 2.5, 1, 0.49709410246427403798, 1e-14},
      {fnBESSELJ, 2.5, 3, 0.21660039103911352473, 1e-14},
      {fnBESSELJ, -2, 0, 0.22389077914123566806, 1e-14},
      {fnBESSELY, 2.5, 0, 0.49807035961523188778, 1e-14},
      {fnBESSELY, 2.5, 1, 0.14591813796678579887, 1e-14},
      {fnBESSELY, 2.5, 4, -1.4331973429670071436, 1e-14},
  };
  // A fractional order is cut to a whole one: 2.9 expects the same value as 2. A negative x flips
  // the sign of an odd order, as in BESSELI(-1, 1), and leaves an even one alone, as in
  // BESSELJ(-2, 0).
  for (const auto& c : cases)
    EXPECT_TRUE(holdsNumber(bessel(c.f, c.x, c.n), c.expected, c.tolerance)) << c.x << ", " << c.n;
  // At x = 0 only order 0 is 1 and the higher orders are 0. These are checked apart from the table
  // because a method that divides by x would break here.
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 0, 0), 1));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 0, 1), 0));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 0, 2), 0));
}

TEST_F(BesselErrorStepTest, BesselRefusalsAndEdges) {
  // BESSELK and BESSELY grow without bound as x nears 0, so there is no number to return.
  EXPECT_TRUE(holdsError(bessel(fnBESSELK, 0, 1), errorvalue::num));
  EXPECT_TRUE(holdsError(bessel(fnBESSELY, 0, 1), errorvalue::num));
  EXPECT_TRUE(holdsError(bessel(fnBESSELK, 1, -1), errorvalue::num));
  // BESSELI grows about as fast as e to the x, and e to the 1000 exceeds the largest double, which
  // is about 1.8e308.
  EXPECT_TRUE(holdsError(bessel(fnBESSELI, 1000, 0), errorvalue::num));
  // BESSELK shrinks about as fast as e to the -x. At 800 that is below the smallest double, so the
  // answer is 0 and not an error.
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELK, 800, 0), 0));
  // The order is one past the largest signed 32-bit integer, yet it gives 0 instead of a refusal.
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELJ, 1, 2147483648.0), 0));
  EXPECT_TRUE(holdsError(fnBESSELI(&out, &values.boolean(true), &num(1), &values.context),
                         errorvalue::value));
  // A text is refused even when it spells a number, and so is a boolean above; neither is
  // converted.
  EXPECT_TRUE(
      holdsError(fnBESSELJ(&out, &text(L"1"), &num(1), &values.context), errorvalue::value));
  // An empty argument counts as 0, and BESSELJ(0, 0) is 1.
  EXPECT_TRUE(
      holdsNumber(fnBESSELJ(&out, &values.ofKind(kind::empty), &num(0), &values.context), 1));
  // With errors in both arguments the first one is returned.
  EXPECT_TRUE(holdsError(fnBESSELJ(&out, &values.error(errorvalue::na),
                                   &values.error(errorvalue::ref), &values.context),
                         errorvalue::na));
}

TEST_F(BesselErrorStepTest, TheHighestOrdersAnswerAtOnce) {
  // A steady clock is not moved by changes to the system time, which could otherwise upset the
  // limit checked at the end.
  const auto start = std::chrono::steady_clock::now();
  // With x fixed and the order this high, BESSELI and BESSELJ fall below the smallest double and
  // give 0, while BESSELK and BESSELY at x = 1 pass the largest and give #NUM!.
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 1, 2147483647), 0));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 700, 2147483647), 0));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELJ, 1, 2147483647), 0));
  EXPECT_TRUE(holdsError(bessel(fnBESSELK, 1, 2147483647), errorvalue::num));
  EXPECT_TRUE(holdsError(bessel(fnBESSELK, 700, 2147483647), errorvalue::num));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELK, 800, 2147483647), 0));
  EXPECT_TRUE(holdsError(bessel(fnBESSELY, 1, 2147483647), errorvalue::num));
  // Orders whose values are small but representable are still computed
  // (SciPy's iv and jv).
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 1, 140), 5.3390088311400676e-284, 1e-6));
  // Here the order is three times x. The value is tiny but well inside the range of a double, so a
  // shortcut to 0 for high orders must not catch it.
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELI, 100, 300), 5.813251033420061e-102, 1e-6));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELJ, 1, 140), 5.320109704601753e-284, 1e-12));
  EXPECT_TRUE(holdsNumber(bessel(fnBESSELJ, 2, 100), 1.0609531124391941e-158, 1e-12));
  // A loop over the orders would take seconds; this is a hang guard, not a
  // timing goal.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(BesselErrorStepTest, ErrorFunctionsAndTheirRefusals) {
  const struct {
    std::vector<double> args;
    test::Outcome expected;
  } erf[] = {
      {{1}, test::num(0.8427007929497148693)},
      {{0.5, 1}, test::num(0.3222009151366683317)},
      {{1, 0.5}, test::num(-0.3222009151366683317)},
      {{0.001, 40}, test::num(0.9988716212090307636)},
      {{-1}, test::err(errorvalue::num)},
      {{1, -1}, test::err(errorvalue::num)},
      {{30}, test::err(errorvalue::num)},
      {{0, 30}, test::err(errorvalue::num)},
  };
  // One argument integrates from 0 up to it; two integrate from the first to the second, so
  // swapping 0.5 and 1 only flips the sign. A negative limit is refused in either place. An upper
  // limit of 30 is refused from 0, while 40 is accepted from 0.001.
  for (const auto& c : erf) {
    args = test::numberArguments(values.context, c.args);
    EXPECT_TRUE(test::matches(
        fnERF(&out, static_cast<std::int32_t>(args.size()), args.data(), &values.context),
        c.expected, 1e-15))
        << c.args[0];
  }
  // The refused boolean is the second argument, so optional arguments are checked as strictly as
  // the first.
  EXPECT_TRUE(holdsError(call(fnERF, {&num(1), &values.boolean(true)}), errorvalue::value));

  const struct {
    double x;
    test::Outcome expected;
  } erfc[] = {
      {0, test::num(1)},
      {0.5, test::num(0.47950012218695346232)},
      {3, test::num(2.209049699858544e-05)},
      {6, test::num(2.1519736712498913e-17)},
      {10, test::num(2.088487583762545e-45)},
      {25, test::num(8.300172571196523e-274)},
      {-1, test::err(errorvalue::num)},
      {30, test::err(errorvalue::num)},
  };
  // Far out, erfc cannot be had as 1 - erf: at 10 erf rounds to 1 in a double and the difference
  // would be 0, while the table expects about 2.1e-45. At 30 the true value is smaller than a
  // double can hold, and the function answers #NUM!.
  for (const auto& c : erfc)
    EXPECT_TRUE(test::matches(fnERFC(&out, &num(c.x), &values.context), c.expected, 1e-14)) << c.x;
}

TEST_F(BesselErrorStepTest, StepFunctionsGiveIntegers) {
  const struct {
    test::ListFunction f;
    std::vector<double> args;
    double expected;
  } cases[] = {
      {fnDELTA, {5}, 0},     {fnDELTA, {0}, 1},     {fnDELTA, {2, 2}, 1}, {fnDELTA, {2, 2.5}, 0},
      {fnGESTEP, {5, 4}, 1}, {fnGESTEP, {4, 5}, 0}, {fnGESTEP, {-1}, 0},  {fnGESTEP, {0}, 1},
  };
  // A left-out second argument counts as 0, so DELTA(5) is 0 and DELTA(0) is 1. GESTEP gives 1
  // when the number equals the step, as GESTEP(0) shows.
  for (const auto& c : cases) {
    args = test::numberArguments(values.context, c.args);
    EXPECT_TRUE(
        test::holds(c.f(&out, static_cast<std::int32_t>(args.size()), args.data(), &values.context),
                    kind::integer, c.expected));
  }
  // Arguments are judged from the left: the text in first place yields #VALUE! before the #N/A
  // behind it is seen.
  EXPECT_TRUE(
      holdsError(call(fnDELTA, {&text(L"a"), &values.error(errorvalue::na)}), errorvalue::value));
  // With a valid first argument the error in the second comes through unchanged.
  EXPECT_TRUE(holdsError(call(fnGESTEP, {&num(1), &values.error(errorvalue::na)}), errorvalue::na));
  EXPECT_TRUE(holdsError(call(fnGESTEP, {&values.boolean(true)}), errorvalue::value));
}
