#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/NormalMath.h"

namespace kelvo {
namespace {

// Uniforms that reach every branch of the quantiles: both ends, the break
// points of the normal's central form and their neighbours, the median,
// the points where its step changes form (|x| = 1/sqrt 2), deep tails,
// and many random numbers; more than one chunk of the block functions.
std::vector<double> probeUniforms() {
  std::vector<double> u = {0.0,       1.0,       0.5,  0.02425, 0.97575, 1e-300, 1e-310, 1 - 1e-16,
                           0.2397500, 0.7602500, 1e-9, 0.3,     0.7,     0.1,    0.9};
  for (const double p : {0.02425, 0.97575, 0.5, 0.23975, 0.76025}) {
    u.push_back(std::nextafter(p, 0.0));
    u.push_back(std::nextafter(p, 1.0));
  }
  std::mt19937_64 random(113);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int k = 0; k < 3000; ++k) u.push_back(uniform(random));
  return u;
}

using BlockDraw = std::function<bool(std::span<const double>, double*)>;
using OneDraw = std::function<double(CVariateGenerator&, double)>;

// The block draw gives each uniform's single draw bit for bit.
void expectSameAsOneAtATime(const BlockDraw& block, const OneDraw& one) {
  const std::vector<double> u = probeUniforms();
  std::vector<double> out(u.size());
  ASSERT_TRUE(block(u, out.data()));
  CVariateGenerator generator;
  for (std::size_t i = 0; i < u.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(out[i]),
              std::bit_cast<std::uint64_t>(one(generator, u[i])))
        << "u = " << u[i] << ": " << out[i] << " against " << one(generator, u[i]);
}

TEST(BlockDraws, NormalStepsOverABlockAreThoseOfEachNumber) {
  std::vector<double> p = probeUniforms();
  p.push_back(kNaN);
  p.push_back(-0.5);
  p.push_back(1.5);
  std::vector<double> x(p.size());
  std::vector<double> c(p.size());
  normalInvAcklamSteps(p, x.data(), c.data());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const NormalQuantileSteps z = normalInvAcklamSteps(p[i]);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x[i]), std::bit_cast<std::uint64_t>(z.approximation))
        << p[i];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c[i]), std::bit_cast<std::uint64_t>(z.correction))
        << p[i];
  }
}

TEST(BlockDraws, EachFamilyDrawsAsOneTrialAtATime) {
  struct Pair {
    double mean;
    double stdev;
  };
  for (const Pair p : {Pair{1000.0, 150.0}, Pair{0.0, 1.0}, Pair{-3.0, 1e-3}}) {
    SCOPED_TRACE(p.mean);
    expectSameAsOneAtATime(
        [p](std::span<const double> u, double* out) {
          return drawNormalBlock(p.mean, p.stdev, u, out);
        },
        [p](CVariateGenerator& g, double u) {
          return g.drawNormal(p.mean, p.stdev, -kInf, kInf, 0.0, u, false);
        });
  }
  for (const Pair p : {Pair{6.0, 1.5}, Pair{1.0, 20.0}, Pair{1e-3, 1e-6}}) {
    SCOPED_TRACE(p.mean);
    expectSameAsOneAtATime(
        [p](std::span<const double> u, double* out) {
          return drawLogNormalBlock(p.mean, p.stdev, u, out);
        },
        [p](CVariateGenerator& g, double u) {
          return g.drawLogNormal(p.mean, p.stdev, -kInf, kInf, 0.0, u, false);
        });
  }
  // Skewed both ways, a mode on either end, and a single point.
  struct Triangle {
    double min;
    double likely;
    double max;
  };
  for (const Triangle t : {Triangle{8.0, 10.0, 14.0}, Triangle{0.0, 9.0, 10.0},
                           Triangle{2.0, 2.0, 5.0}, Triangle{2.0, 5.0, 5.0},
                           Triangle{3.0, 3.0, 3.0}}) {
    SCOPED_TRACE(t.likely);
    expectSameAsOneAtATime(
        [t](std::span<const double> u, double* out) {
          return drawTriangularBlock(t.min, t.likely, t.max, u, out);
        },
        [t](CVariateGenerator& g, double u) {
          return g.drawTriangular(t.min, t.likely, t.max, -kInf, kInf, 0.0, u, false);
        });
  }
}

// Parameters that give no draw leave the block to the draws of each trial.
TEST(BlockDraws, ParametersWithoutADrawRefuseTheBlock) {
  const std::vector<double> u = {0.25, 0.5};
  std::vector<double> out = {7.0, 7.0};
  EXPECT_FALSE(drawNormalBlock(0.0, 0.0, u, out.data()));
  EXPECT_FALSE(drawNormalBlock(2e300, 1.0, u, out.data()));
  EXPECT_FALSE(drawLogNormalBlock(-1.0, 1.0, u, out.data()));
  EXPECT_FALSE(drawLogNormalBlock(1.0, 0.0, u, out.data()));
  EXPECT_FALSE(drawTriangularBlock(3.0, 1.0, 2.0, u, out.data()));
  EXPECT_FALSE(drawTriangularBlock(kNaN, 1.0, 2.0, u, out.data()));
  EXPECT_EQ(out, (std::vector<double>{7.0, 7.0}));
}

}  // namespace
}  // namespace kelvo
