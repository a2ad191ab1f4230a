#include "kelvomod/numeric/copula/NormalBlocks.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace kelvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bit for bit: NaNs compare equal to NaNs and -0 differs from +0.
bool sameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Numbers at and beside every place where the one-at-a-time functions
// change their formula, the ends and beyond, and random numbers in
// between; more than one pass of the block loops and not a multiple of it.
std::vector<double> withEdges(std::vector<double> edges, double low, double high) {
  std::vector<double> numbers;
  for (const double e : edges)
    for (const double x : {e, std::nextafter(e, -kInf), std::nextafter(e, kInf)})
      numbers.push_back(x);
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> between(low, high);
  while (numbers.size() < 1000) numbers.push_back(between(random));
  return numbers;
}

TEST(NormalBlocks, DistributionFunctionGivesTheNumbersOfNormalCdf) {
  const double s = std::sqrt(2.0);
  const std::vector<double> x = withEdges(
      {0, 0.5 * s, -0.5 * s, 4 * s, -4 * s, 8.3, -8.3, 40, -40, 1e300, -1e300, kInf, -kInf, kNaN},
      -9, 9);
  std::vector<double> out(x.size());
  normalCdfBlock(x.data(), out.data(), x.size());
  std::vector<double> inPlace = x;
  normalCdfBlock(inPlace.data(), inPlace.data(), inPlace.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_PRED2(sameBits, out[i], normalCdf(x[i], 0, 1)) << "x = " << x[i];
    EXPECT_PRED2(sameBits, inPlace[i], out[i]) << "x = " << x[i];
  }
}

TEST(NormalBlocks, QuantileGivesTheNumbersOfNormalInvStd) {
  const double nearZeroEnd = std::sqrt(0.5);
  std::vector<double> edges{0,
                            1,
                            0.5,
                            0.075,
                            0.9375,
                            (1 - nearZeroEnd) / 2,
                            (1 + nearZeroEnd) / 2,
                            0.925,
                            2e-11,
                            1 - 2e-11,
                            std::exp(-25.0),
                            1 - std::exp(-25.0),
                            1e-300,
                            1 - 1e-16,
                            0x1p-54,
                            -0.5,
                            1.5,
                            kInf,
                            kNaN};
  // The tails, a few to every factor of 10 down to 1e-20.
  for (int k = 1; k <= 60; ++k) {
    edges.push_back(std::pow(10.0, -k / 3.0));
    edges.push_back(1 - std::pow(10.0, -k / 3.0));
  }
  const std::vector<double> p = withEdges(edges, 0, 1);
  std::vector<double> out(p.size());
  normalInvStdBlock(p.data(), out.data(), p.size());
  std::vector<double> inPlace = p;
  normalInvStdBlock(inPlace.data(), inPlace.data(), inPlace.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_PRED2(sameBits, out[i], normalInvStd(p[i])) << "p = " << p[i];
    EXPECT_PRED2(sameBits, inPlace[i], out[i]) << "p = " << p[i];
  }
}

}  // namespace
}  // namespace kelvo
