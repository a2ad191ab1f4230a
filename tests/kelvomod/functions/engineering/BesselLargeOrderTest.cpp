// The large-order path of BESSELJ and BESSELY: against mpmath's besselj and
// bessely (30 digits) at orders 1000 to 5000, against the C library's
// recurrence at orders it still walks quickly, and by the recurrence and the
// Wronskian at the highest orders, where no independent value is at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "kelvomod/functions/engineering/BesselLargeOrder.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;

namespace {

// Values are compared relative to themselves where they fall or grow
// monotonically (x < n) and relative to their envelope sqrt(J^2 + Y^2)
// where they oscillate; the tolerance widens to the spread that one rounding
// of x causes (sqrt(|x^2 - n^2|) ulps) where that is larger.
double largeOrderTolerance(double n, double x, double expected, double j, double y) {
  const double scale = x < n ? std::fabs(expected) : std::hypot(j, y);
  const double condition = std::sqrt(std::fabs((x - n) * (x + n)));
  return std::max(1e-12, 4.0 * condition * std::numeric_limits<double>::epsilon()) * scale;
}

}  // namespace

TEST(BesselLargeOrderTest, AgreesWithMpmathBelowAroundAndAboveTheOrder) {
  const struct {
    int n;
    double x, j, y;
  } cases[] = {
      {1000, 500, 1.9704922060099745e-198, -1.8652837678769254e+194},
      {1000, 800, 5.7306149153241741e-43, -9.2576574493443147e+38},
      {1000, 950, 4.639221366465356e-7, -2198.6977838949888},
      {1000, 990, 0.012361942456230179, -0.18968943991145865},
      {1000, 995, 0.025637734421863966, -0.11724782771805824},
      {1000, 999, 0.040643307875358622, -0.084638242283019541},
      {1000, 1000, 0.04473067294796404, -0.077476001520720747},
      {1000, 1001, 0.048812603750263181, -0.070323324699265138},
      {1000, 1005, 0.062916645435363974, -0.039454501958557466},
      {1000, 1010, 0.065281818002215053, 0.0062320639325003646},
      {1000, 1050, -0.04437817732673744, -0.0042147091853561988},
      {1000, 1200, 0.0035826674378828883, 0.030771640879157486},
      {1000, 2000, 0.013364551284220439, -0.013745592437841708},
      {1000, 5000, -0.008363382016095558, -0.007746180173041968},
      {2000, 1600, 1.4273899263336176e-83, -1.8583483126988575e+79},
      {2000, 1900, 6.8030992025913944e-12, -74933501.621804222},
      {2000, 1980, 0.0034674372637677545, -0.33296483227155532},
      {2000, 1990, 0.013518834726519359, -0.12100399887105046},
      {2000, 1998, 0.0303748583701825, -0.070563341566200061},
      {2000, 2000, 0.035502786862234278, -0.061492694696871186},
      {2000, 2002, 0.040618773587333484, -0.052443204385526243},
      {2000, 2010, 0.053501068119841504, -0.010477890025719324},
      {2000, 2020, 0.023062664293299544, 0.040980735926339371},
      {2000, 2100, 0.017435769058434709, 0.026269094126084153},
      {2000, 2400, -0.018618534775680023, -0.011542053228780953},
      {2000, 4000, 0.0093142924324984937, -0.0098498856921950192},
      {5000, 4000, 3.9423140420711159e-205, -2.6913971852394838e+200},
      {5000, 4750, 3.8101913693199914e-26, -5.3510794308056861e+21},
      {5000, 4950, 0.00013011978139779723, -3.480036660005994},
      {5000, 4975, 0.0032489539378311905, -0.20167364522001785},
      {5000, 4995, 0.019324211183772155, -0.057921209119086881},
      {5000, 5000, 0.026158686649287034, -0.045308188242602361},
      {5000, 5005, 0.032928802492055903, -0.032810838061725071},
      {5000, 5025, 0.023574287388099063, 0.026317073986720334},
      {5000, 5050, -0.021864187678750743, -0.020429674911342094},
      {5000, 5250, 0.017446611960217219, 0.0096591184332722128},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(besselJLargeOrder(c.n, c.x), c.j, largeOrderTolerance(c.n, c.x, c.j, c.j, c.y))
        << c.n << ", " << c.x;
    EXPECT_NEAR(besselYLargeOrder(c.n, c.x), c.y, largeOrderTolerance(c.n, c.x, c.y, c.j, c.y))
        << c.n << ", " << c.x;
  }
}

TEST(BesselLargeOrderTest, AgreesWithTheLibraryRecurrenceAtModerateOrders) {
  for (const int n : {10000, 30000, 100000}) {
    for (const double ratio : {0.97, 0.999, 1.0, 1.0005, 1.003, 1.1, 3.0, 100.0}) {
      const double x = std::round(n * ratio) + 0.25;
      const double j = jn(n, x), y = yn(n, x);
      EXPECT_NEAR(besselJLargeOrder(n, x), j, largeOrderTolerance(n, x, j, j, y)) << n << ", " << x;
      EXPECT_NEAR(besselYLargeOrder(n, x), y, largeOrderTolerance(n, x, y, j, y)) << n << ", " << x;
    }
  }
}

// Across the edges of the band around x = n, where the values switch from
// Debye's expansions to the recurrence, consecutive orders still satisfy
// C(n-1) + C(n+1) = 2n/x C(n); and J and Y satisfy the Wronskian
// J(n+1) Y(n) - J(n) Y(n+1) = 2 / (pi x) everywhere.
TEST(BesselLargeOrderTest, HighestOrdersKeepTheRecurrenceAndTheWronskian) {
  for (const double x : {1.0e6 + 0.5, 2147000000.0, 2147483648.0}) {
    const double halfBand = 31.5 * std::cbrt(x);
    for (const double edge : {x - halfBand, x, x + halfBand}) {
      const auto middle = static_cast<std::int64_t>(edge);
      for (std::int64_t order = middle - 40; order <= middle + 40; order += 4) {
        if (order + 1 > std::numeric_limits<int>::max()) continue;
        const int n = static_cast<int>(order);
        const double jBelow = besselJLargeOrder(n - 1, x), j = besselJLargeOrder(n, x),
                     jAbove = besselJLargeOrder(n + 1, x);
        const double yBelow = besselYLargeOrder(n - 1, x), y = besselYLargeOrder(n, x),
                     yAbove = besselYLargeOrder(n + 1, x);
        const double twoNOverX = 2.0 * n / x;
        EXPECT_NEAR(jBelow + jAbove, twoNOverX * j,
                    1e-11 * std::fabs(twoNOverX * j) + 1e-13 * std::fabs(jBelow))
            << n << ", " << x;
        EXPECT_NEAR(yBelow + yAbove, twoNOverX * y,
                    1e-11 * std::fabs(twoNOverX * y) + 1e-13 * std::fabs(yBelow))
            << n << ", " << x;
        const double wronskian = 2.0 / (std::numbers::pi * x);
        EXPECT_NEAR(jAbove * y - j * yAbove, wronskian, 1e-9 * wronskian) << n << ", " << x;
      }
    }
  }
}

TEST(BesselLargeOrderTest, SmallOrdersStayOnTheLibraryPathAndTheHighestAnswerAtOnce) {
  test::EngineeringCalls calls;
  const auto besselAt = [&](Value* (*f)(Value*, Value*, Value*, Context*), double x, double n) {
    return f(&calls.out, &calls.num(x), &calls.num(n), &calls.values.context)->number;
  };
  for (const double x : {9000.5, 9999.0, 12000.0}) {
    EXPECT_EQ(besselAt(fnBESSELJ, x, kBesselLargeOrder - 1), jn(kBesselLargeOrder - 1, x));
    EXPECT_EQ(besselAt(fnBESSELY, x, kBesselLargeOrder - 1), yn(kBesselLargeOrder - 1, x));
  }
  const auto start = std::chrono::steady_clock::now();
  const double j = besselAt(fnBESSELJ, 3e9, 2147483647);
  EXPECT_EQ(j, besselJLargeOrder(2147483647, 3e9));
  EXPECT_EQ(besselAt(fnBESSELJ, -3e9, 2147483647), -j);
  EXPECT_EQ(besselAt(fnBESSELY, 3e9, 2147483647), besselYLargeOrder(2147483647, 3e9));
  EXPECT_EQ(besselAt(fnBESSELJ, 2147483647, 2147483647), besselJLargeOrder(2147483647, 2147483647));
  EXPECT_NE(j, 0.0);
  EXPECT_TRUE(std::isnan(besselJLargeOrder(20000, std::nan(""))));
  EXPECT_TRUE(std::isnan(besselYLargeOrder(20000, std::nan(""))));
  EXPECT_EQ(besselJLargeOrder(20000, INFINITY), 0.0);
  EXPECT_EQ(besselYLargeOrder(20000, INFINITY), 0.0);
  // A walk over every order takes seconds; this is a hang guard, not a
  // timing goal.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
