/*
 * Checks random draws by making the randomness predictable. Most draw methods take a uniform u: a
 * value in [0, 1] is used as it stands, which gives a result that can be calculated, while -1 asks
 * for a fresh number. For fresh numbers, a second generator with the same seed replays the stream
 * and counts how many were consumed, which reveals whether a sum used a closed form, an
 * approximation or a loop. Other tests cover seeding and streams, truncation and shifts,
 * correlated vectors and custom tables. Invalid parameters are expected to give NaN or false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/random/MrgStreamJump.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/runtime/Context.h"
#include "tests/kelvomod/distributions/base/DrawGolden.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// A generator with a fixed main seed, and a replay of its main stream.
struct Seeded {
  explicit Seeded(std::int32_t seed = 4711) {
    // The arguments are seed, generator kind, number of streams and the count above which sums may
    // be approximated.
    generator.reset(seed, generator::mrg32k3a, 0, 100);
    replay.reset(0, seed, generator::mrg32k3a);
  }
  // The number of uniforms taken from the main stream since the replay last
  // drew.
  int taken() {
    // This takes one number from the generator under test and advances the replay until it meets
    // the same number; the draws passed over on the way are the ones already used. Both then stand
    // at the same position, so a later call counts from here. The result is -1 if 100000 draws
    // bring no match.
    const double next = generator.mainGenerator->nextUniform();
    for (int n = 0; n < 100000; ++n)
      if (replay.nextUniform() == next) return n;
    return -1;
  }
  CVariateGenerator generator;
  CRandomGenerator replay;
};

TEST(CVariateGenerator, DefaultSetUp) {
  const CVariateGenerator g;
  EXPECT_EQ(g.mainGenerator->kind(), generator::mrg32k3a);
  EXPECT_EQ(g.auxGenerator->kind(), generator::mersenneTwister);
  EXPECT_EQ(g.streamCount, 0);
  EXPECT_TRUE(g.streams.empty());
  EXPECT_EQ(g.sumThreshold, 100);
  ASSERT_NE(g.quasiGenerator, nullptr);
  ASSERT_NE(g.ownerRecord, nullptr);
  EXPECT_EQ(g.ownerRecord->owner, &g);

  // The interpreter context owns one, set up the same way when first used.
  Context context;
  // The context creates its generator on first access and drops it on release, so made() goes from
  // false to true and back.
  EXPECT_FALSE(context.variateGenerator.made());
  EXPECT_EQ(context.variateGenerator->mainGenerator->kind(), generator::mrg32k3a);
  EXPECT_EQ(context.variateGenerator->sumThreshold, 100);
  EXPECT_TRUE(context.variateGenerator.made());
  context.releaseOwnedObjects();
  EXPECT_FALSE(context.variateGenerator.made());
}

TEST(CVariateGenerator, StreamsStartOneStreamJumpApart) {
  CVariateGenerator g;
  g.reset(12345, generator::mrg32k3a, 3, 100);
  // Streams are numbered from 1, so three streams need four elements.
  ASSERT_EQ(g.streams.size(), 4u);
  MrgState state;
  // The seed fills the whole state of the first stream; each further stream must equal that state
  // moved on by one more jump.
  state.fill(12345.0);
  for (std::int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(g.streams[static_cast<std::size_t>(i)].streamId(), i);
    EXPECT_EQ(*g.streams[static_cast<std::size_t>(i)].mrgState(), state);
    jumpMrgStreamState(state);
  }
  // R's L'Ecuyer-CMRG streams: the first draw of the first and second stream.
  EXPECT_DOUBLE_EQ(g.streamUniformOrGiven(-1.0, 1), 0.12701112204657714);
  EXPECT_DOUBLE_EQ(g.streamUniformOrGiven(-1.0, 2), 0.7595818622487196);

  // Other kinds take seeds spaced by (2^31 - 1)/count, wrapping below 2^31 - 1.
  g.reset(2000000000, generator::mersenneTwister, 2, 100);
  // With two streams the spacing is 1073741823. The first seed, 3073741823, passes the limit and
  // wraps to 926258176; the second wraps to 1999999999.
  EXPECT_EQ(g.streams[1].initialSeed(), 2000000000LL + 1073741823 - 2147483647);
  EXPECT_EQ(g.streams[2].initialSeed(), 2000000000LL + 2 * 1073741823 - 2147483647);
}

TEST(CVariateGenerator, ZeroSeedKeepsTheQuasiRandomState) {
  CVariateGenerator g;
  // Comparing addresses shows that seed 0 leaves the same object in place, not merely an equal
  // one.
  const SobolSequenceState* before = g.quasiGenerator.get();
  g.reset(0, generator::mrg32k3a, 0, 100);
  EXPECT_EQ(g.quasiGenerator.get(), before);
  g.reset(17, generator::mrg32k3a, 0, 100);
  EXPECT_EQ(g.quasiGenerator->ownGenerator.initialSeed(), 17);
  const SamplingWorkspace* workspace = g.ownerRecord.get();
  g.reset(18, generator::well1024a, 0, 50);
  EXPECT_EQ(g.ownerRecord.get(), workspace);  // made once
  EXPECT_EQ(g.sumThreshold, 50);
  EXPECT_EQ(g.mainGenerator->kind(), generator::well1024a);
}

TEST(CVariateGenerator, UniformSource) {
  Seeded s;
  EXPECT_EQ(s.generator.uniformOrGiven(0.0), 0.0);
  // Both ends of [0, 1] count as given values; only numbers outside, such as -1 or 1.5, are
  // replaced by a fresh draw.
  EXPECT_EQ(s.generator.uniformOrGiven(1.0), 1.0);
  EXPECT_EQ(s.generator.uniformOrGiven(0.25), 0.25);
  const double fresh = s.generator.uniformOrGiven(-1.0);
  EXPECT_EQ(fresh, s.replay.nextUniform());
  EXPECT_EQ(s.generator.uniformOrGiven(1.5), s.replay.nextUniform());
  // Without streams, every stream number falls back to the main generator.
  EXPECT_EQ(s.generator.streamUniformOrGiven(-1.0, 1), s.replay.nextUniform());
}

TEST(CVariateGenerator, NormalQuantileAgreesWithReference) {
  for (const auto& q : golden::kNormalQuantiles)
    EXPECT_REL_NEAR(normalInvAcklam(q[0]), q[1], 1e-12) << q[0];
  EXPECT_EQ(normalInvAcklam(0.5), 0.0);
  EXPECT_EQ(normalInvAcklam(0.0), -kInf);
  EXPECT_EQ(normalInvAcklam(1.0), kInf);
  EXPECT_TRUE(std::isnan(normalInvAcklam(1.2)));
  EXPECT_TRUE(std::isnan(normalInvAcklam(-0.1)));
  EXPECT_TRUE(std::isnan(normalInvAcklam(kNaN)));
  // Below the smallest normal double the refinement would overflow: the
  // approximation stands alone.
  EXPECT_TRUE(std::isfinite(normalInvAcklam(1e-310)));
  EXPECT_LT(normalInvAcklam(1e-310), -37.0);
}

TEST(CVariateGenerator, NormalDraws) {
  CVariateGenerator g;
  EXPECT_EQ(g.drawNormal(0, 1, -1e30, 1e30, 0, 0.5, false), 0.0);  // bounds at 1e30 are open
  EXPECT_EQ(g.drawNormal(0, 1, 0, kInf, 0, 0.0, false), 0.0);       // u maps to F(0) = 0.5
  // Crossed bounds, a zero standard deviation and an excessive mean each give NaN instead of a
  // draw.
  EXPECT_TRUE(std::isnan(g.drawNormal(0, 1, 1, 0, 0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawNormal(0, 0, -kInf, kInf, 0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawNormal(2e300, 1, -kInf, kInf, 0, 0.5, false)));
  EXPECT_EQ(g.drawNormal(0, 1, -kInf, kInf, 0, 0.0, false), -kInf);
  EXPECT_EQ(g.drawNormal(0, 1, -kInf, kInf, 0, 1.0, false), kInf);
  // The median 3 plus the shift 1.5 gives 4.5.
  EXPECT_EQ(g.drawNormal(3, 2, -kInf, kInf, 1.5, 0.5, false), 4.5);
  for (const auto& t : golden::kTruncatedNormalDraws)
    EXPECT_REL_NEAR(g.drawNormal(t[0], t[1], t[2], t[3], 0, t[4], false), t[5], 1e-12)
        << t[0] << " " << t[1] << " [" << t[2] << ", " << t[3] << "] u " << t[4];
  // A window far in the upper tail, where the cumulative probability is 1 at
  // both bounds, still gives a value inside it.
  const double tail = g.drawNormal(0, 1, 40, 41, 0, 0.5, false);
  EXPECT_GE(tail, 40.0);
  EXPECT_LE(tail, 41.0);
}

TEST(CVariateGenerator, BoundShiftLimitsTheShiftedValue) {
  Seeded s;
  for (int i = 0; i < 2000; ++i) {
    // With the last flag set, the bounds apply after the shift: the normal is cut to [0, 2] and
    // then moved by 10 into [10, 12]. Without it, the normal is cut to [10, 12] first and the
    // shift moves it to [20, 22].
    const double shifted = s.generator.drawNormal(0, 1, 10, 12, 10, -1.0, true);
    EXPECT_GE(shifted, 10.0);
    EXPECT_LE(shifted, 12.0);
    const double plain = s.generator.drawNormal(0, 5, 10, 12, 10, -1.0, false);
    EXPECT_GE(plain, 20.0);
    EXPECT_LE(plain, 22.0);
  }
  // The extreme uniforms land exactly on the bounds, with no rounding error from the quantile or
  // the shift.
  EXPECT_EQ(s.generator.drawNormal(0, 1, 10, 12, 10, 0.0, true), 10.0);
  EXPECT_EQ(s.generator.drawNormal(0, 1, 10, 12, 10, 1.0, true), 12.0);
}

TEST(CVariateGenerator, NormalSums) {
  Seeded s;
  // After u come the closed-form flag, the number of terms, the deductible and the limit. A sum of
  // no terms is 0 and must not consume a random number.
  EXPECT_EQ(s.generator.sumNormal(1, 2, -kInf, kInf, 0, -1.0, true, 0, 0, kInf, false), 0.0);
  EXPECT_EQ(s.taken(), 0);

  Seeded closed;
  EXPECT_REL_NEAR(
      closed.generator.sumNormal(1, 2, -kInf, kInf, 0.5, 0.3, true, 10, 0.2, kInf, false),
      golden::kClosedFormNormalSum, 1e-12);
  EXPECT_EQ(closed.taken(), 0);  // the given u
  Seeded fresh;
  fresh.generator.sumNormal(1, 2, -kInf, kInf, 0, -1.0, true, 10, 0, kInf, false);
  EXPECT_EQ(fresh.taken(), 1);
  // A negative number of terms gives NaN, even with a usable u.
  EXPECT_TRUE(
      std::isnan(fresh.generator.sumNormal(1, 2, -kInf, kInf, 0, 0.5, true, -3, 0, kInf, false)));

  // Without the closed form: a loop of fresh draws up to the threshold, one
  // normal draw above it.
  Seeded loop;
  loop.generator.sumNormal(1, 2, -kInf, kInf, 0, 0.5, false, 100, 0, kInf, false);
  // The given 0.5 cannot serve a hundred terms, so the loop ignores it and draws one number for
  // each. A count equal to the threshold of 100 still loops.
  EXPECT_EQ(loop.taken(), 100);
  Seeded approximated;
  approximated.generator.sumNormal(1, 2, -kInf, kInf, 0, -1.0, false, 101, 0, kInf, false);
  EXPECT_EQ(approximated.taken(), 1);
  Seeded bounded;
  // The finite lower bound -5 rules out both shortcuts, so all 150 terms are drawn although the
  // closed form is allowed and the count is above the threshold.
  bounded.generator.sumNormal(1, 2, -5, kInf, 0, -1.0, true, 150, 0, kInf, false);
  EXPECT_EQ(bounded.taken(), 150);

  // Each term is min(limit, x - deductible), not floored at 0.
  Seeded capped;
  const double total =
      capped.generator.sumNormal(0, 1, -kInf, kInf, 0, -1.0, false, 20, 1.0, 0.5, false);
  double expected = 0.0;
  // The replay goes through the same uniforms in the same order, which lets each term be rebuilt:
  // the quantile less the deductible 1, capped at 0.5.
  for (int i = 0; i < 20; ++i)
    expected += std::min(0.5, normalInvAcklam(capped.replay.nextUniform()) - 1.0);
  EXPECT_DOUBLE_EQ(total, expected);
}

TEST(CVariateGenerator, UniformDrawsAndSums) {
  const struct {
    // Both ends are rounded up to whole numbers: 2.5 to 5 draws from 3 to 5, and 2.5 to 2.7 leaves
    // only 3. At u = 1 the result must stay on the upper end and not step past it, and the last
    // row checks this where the range is very wide.
    double a, b, u, expected;
  } integers[] = {{2.5, 5, 0, 3},      {2.5, 2.7, 0.4, 3},
                  {2.5, 2.7, 1, 3},    {1, 3, 1, 3},
                  {1, 6, 0.999999, 6}, {-2.5, 2, 0, -2},
                  {-2.5, 2, 0.99, 2},  {0, 1e15, 0.9999999999999999, 1e15}};
  for (const auto& c : integers)
    EXPECT_EQ(intUniformFromU(c.a, c.b, c.u), c.expected) << c.a << " " << c.b << " " << c.u;

  Seeded s;
  EXPECT_TRUE(std::isnan(s.generator.drawUniform(3, 2, false, 0.5, 0)));
  EXPECT_EQ(s.generator.drawUniform(2, 4, false, 0.25, 0), 2.5);
  // Whole numbers from 1 to 6 split u into six equal parts: 1 + floor(0.5 * 6) = 4.
  EXPECT_EQ(s.generator.drawUniform(1, 6, true, 0.5, 0), 4.0);
  EXPECT_EQ(s.taken(), 0);

  Seeded approximation;
  EXPECT_REL_NEAR(approximation.generator.sumUniform(0, 1, false, 0.8, 1000, 0, kInf, 0),
                  golden::kUniformSumApproximation, 1e-12);
  Seeded limited;
  // A finite limit forces the loop in spite of the given u and the 1000 terms. Each term is at
  // most 0.5, hence the ceiling of 500.
  const double sum = limited.generator.sumUniform(0, 1, false, 0.8, 1000, 0, 0.5, 0);
  EXPECT_EQ(limited.taken(), 1000);
  EXPECT_LE(sum, 500.0);
  Seeded crossed;
  EXPECT_TRUE(std::isnan(crossed.generator.sumUniform(3, 2, true, -1, 5, 0, kInf, 0)));
}

TEST(CVariateGenerator, StreamDrawsAndPermutations) {
  CVariateGenerator g;
  g.reset(12345, generator::mrg32k3a, 2, 100);
  // This is the first draw of stream 2, the same number as in the stream test above.
  EXPECT_DOUBLE_EQ(g.drawUniform(0, 1, false, -1.0, 2), 0.7595818622487196);

  // The permutation is written from index 1 up, so ten numbers need eleven elements and the check
  // below skips the first.
  std::vector<std::int32_t> out(11, 0);
  ASSERT_TRUE(g.randomPermutation(10, out.data(), 1));
  std::vector<std::int32_t> sorted(out.begin() + 1, out.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::int32_t> expected(10);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(sorted, expected);
  // An empty permutation succeeds even without an output array, while a non-empty one needs it.
  EXPECT_TRUE(g.randomPermutation(0, nullptr, 0));
  EXPECT_FALSE(g.randomPermutation(3, nullptr, 0));
}

TEST(CVariateGenerator, NormalVectors) {
  CVariateGenerator g;
  double values[] = {-99, 0.5, 0.975, 0.0};
  // The uniforms are read from the array and overwritten by the draws. The last flag chooses the
  // first index: false starts at 1 and leaves values[0] alone, true starts at 0.
  g.drawNormalVector(3, values, 10, 2, true, false);
  EXPECT_EQ(values[0], -99.0);
  EXPECT_EQ(values[1], 10.0);
  EXPECT_REL_NEAR(values[2], 10 + 2 * 1.959963984540054, 1e-14);
  EXPECT_EQ(values[3], -kInf);
  double zeroBased[] = {0.5, 0.5};
  g.drawNormalVector(2, zeroBased, 1, 0, true, true);
  // A zero standard deviation marks every element as NaN, so no uniform is left behind that could
  // pass for a draw.
  EXPECT_TRUE(std::isnan(zeroBased[0]));
  EXPECT_TRUE(std::isnan(zeroBased[1]));
}

TEST(CVariateGenerator, CorrelatedNormalAndLognormalVectors) {
  // [[4, 2], [2, 3]] = L L^T with L = [[2, 0], [1, sqrt 2]].
  double row0[] = {4, 2};
  double row1[] = {2, 3};
  double* matrix[] = {row0, row1};
  const double means[] = {1, 2};
  CVariateGenerator g;
  double out[] = {0.5, 0.975};
  // The uniforms become independent normals 0 and z, and the result is the mean plus L times that
  // vector. The first element is 1 + 2 * 0 = 1, the second 2 + 1 * 0 + sqrt 2 * z.
  ASSERT_TRUE(g.drawMultiNormal(2, out, means, matrix, true, true));
  const double z = 1.959963984540054;
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_REL_NEAR(out[1], 2.0 + std::sqrt(2.0) * z, 1e-14);
  double logs[] = {0.5, 0.975};
  // The lognormal draw is the exponential of the same correlated normal.
  ASSERT_TRUE(g.drawMultiLogNormal(2, logs, means, matrix, true, true));
  EXPECT_DOUBLE_EQ(logs[0], std::exp(1.0));
  EXPECT_REL_NEAR(logs[1], std::exp(2.0 + std::sqrt(2.0) * z), 1e-13);

  // Fresh draws reproduce the covariance.
  g.reset(99, generator::mrg32k3a, 0, 100);
  double sxx = 0, sxy = 0, syy = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    double v[2];
    // Null means stand for zeros, so the averaged products below are the covariances without
    // subtracting a mean. With 200000 draws their standard error is below 0.013, which leaves the
    // tolerance of 0.1 plenty of room.
    ASSERT_TRUE(g.drawMultiNormal(2, v, nullptr, matrix, false, true));
    sxx += v[0] * v[0];
    sxy += v[0] * v[1];
    syy += v[1] * v[1];
  }
  EXPECT_NEAR(sxx / n, 4.0, 0.1);
  EXPECT_NEAR(sxy / n, 2.0, 0.1);
  EXPECT_NEAR(syy / n, 3.0, 0.1);

  // The determinant is 1 * 1 - 2 * 2 = -3, so the matrix is not positive definite and has no such
  // factor L.
  double bad0[] = {1, 2};
  double bad1[] = {2, 1};
  double* notPositive[] = {bad0, bad1};
  EXPECT_FALSE(g.drawMultiNormal(2, out, nullptr, notPositive, false, true));
  EXPECT_FALSE(g.drawMultiNormal(2, out, nullptr, nullptr, false, true));
}

TEST(CVariateGenerator, CustomTables) {
  CVariateGenerator g;
  const double points[] = {0, 2, 4, 6};  // rows 1..3
  CustomTableColumns one;
  one.x = points;
  // Without weights each row counts 1: u = 0.5 aims at 1.5 of 3, which falls in the second row.
  // The table starts at row 1, so the leading 0 is never drawn; the later tables pass true for the
  // second flag and start at row 0.
  EXPECT_EQ(g.drawCustomTable(3, one, -kInf, kInf, 0, 0.5, false, false, false), 4.0);
  EXPECT_EQ(g.drawCustomTable(3, one, -kInf, kInf, 10, 0.0, false, false, false), 12.0);
  EXPECT_EQ(g.drawCustomTable(3, one, -kInf, kInf, 0, 1.0, false, false, false), 6.0);

  // Weighted points: 1 with weight 1, 5 with weight 3.
  const double x[] = {1, 5};
  const double w[] = {1, 3};
  CustomTableColumns weighted;
  weighted.x = x;
  weighted.w1 = w;
  // The total weight is 4. The target 0.2 * 4 = 0.8 falls within the first point's weight of 1,
  // while 0.3 * 4 = 1.2 goes past it to the second.
  EXPECT_EQ(g.drawCustomTable(2, weighted, -kInf, kInf, 0, 0.2, false, true, false), 1.0);
  EXPECT_EQ(g.drawCustomTable(2, weighted, -kInf, kInf, 0, 0.3, false, true, false), 5.0);
  // Truncated to [2, inf): only the 5 remains.
  EXPECT_EQ(g.drawCustomTable(2, weighted, 2, kInf, 0, 0.0, false, true, false), 5.0);
  // A point on a lower bound stays in.
  EXPECT_EQ(g.drawCustomTable(2, weighted, 1, 4, 0, 0.5, false, true, false), 1.0);

  // A range row 0..2 with density 1 up to 3: weight 4; half of it lies below
  // x with x + x^2/2 = 2, x = sqrt 5 - 1.
  const double lo[] = {0};
  const double hi[] = {2};
  const double d1[] = {1};
  const double d2[] = {3};
  CustomTableColumns range;
  range.x = lo;
  range.x2 = hi;
  range.w1 = d1;
  range.w2 = d2;
  double value = 0.0;
  // customTableRow returns the weight of one row and stores the value at which the weight gathered
  // within that row reaches the target, here 2.
  EXPECT_DOUBLE_EQ(g.customTableRow(1, range, true, 2.0, &value), 4.0);
  EXPECT_DOUBLE_EQ(value, std::sqrt(5.0) - 1.0);
  EXPECT_DOUBLE_EQ(g.drawCustomTable(1, range, -kInf, kInf, 0, 0.5, false, true, false),
                   std::sqrt(5.0) - 1.0);

  // A stepped range 0..1 by 0.4: points 0, 0.4, 0.8 and the end 1, weight 1 each.
  const double step[] = {0.4};
  const double unit[] = {1};
  CustomTableColumns stepped;
  stepped.x = lo;
  stepped.x2 = unit;
  stepped.step = step;
  // The gathered weight passes 2.5 at the third point, which is 0.8. The end 1 counts as a point
  // although it is not a multiple of the step.
  EXPECT_DOUBLE_EQ(g.customTableRow(1, stepped, true, 2.5, &value), 4.0);
  EXPECT_DOUBLE_EQ(value, 0.8);

  // A row whose x is missing continues the previous range.
  const double nan = kNaN;
  const double cx[] = {0, nan};
  const double cx2[] = {1, 3};
  CustomTableColumns continued;
  continued.x = cx;
  continued.x2 = cx2;
  // Row 2 starts at 1, where row 1 ended, and so covers 1 to 3 with weight 2; target 0 gives its
  // start.
  EXPECT_DOUBLE_EQ(g.customTableRow(2, continued, true, 0.0, &value), 2.0);
  EXPECT_EQ(value, 1.0);
  // The rows weigh 1 and 2, so u = 0.5 aims at 1.5 of 3. Row 1 uses up 1, and the remaining 0.5
  // lies half a unit into row 2, at 1.5.
  EXPECT_DOUBLE_EQ(g.drawCustomTable(2, continued, -kInf, kInf, 0, 0.5, false, true, false), 1.5);

  // Failures give NaN rather than a value.
  const double zeroWeight[] = {0, 1};
  CustomTableColumns bad = weighted;
  bad.w1 = zeroWeight;
  // A single row with weight 0 fails the whole table, even though the other row could still be
  // drawn.
  EXPECT_TRUE(std::isnan(g.drawCustomTable(2, bad, -kInf, kInf, 0, 0.5, false, true, false)));
  EXPECT_TRUE(std::isnan(g.drawCustomTable(2, weighted, -kInf, kInf, 0, 0.5, true, true, false)));
  EXPECT_TRUE(std::isnan(g.drawCustomTable(0, weighted, -kInf, kInf, 0, 0.5, false, true, false)));
  const double zeroStep[] = {0.0};
  stepped.step = zeroStep;  // no points to space: a straight density
  // Spread evenly over 0 to 1, the row weighs 1 in place of the 4 it had as separate points.
  EXPECT_DOUBLE_EQ(g.customTableRow(1, stepped, true, 0.25, &value), 1.0);
  EXPECT_DOUBLE_EQ(value, 0.25);
}

TEST(CVariateGenerator, ClampToBounds) {
  double x = 7;
  clampToBounds(1, 5, x);
  EXPECT_EQ(x, 5.0);
  x = -3;
  clampToBounds(1, 5, x);
  EXPECT_EQ(x, 1.0);
  x = 7;
  clampToBounds(5, 1, x);  // crossed bounds leave it
  EXPECT_EQ(x, 7.0);
  x = kNaN;
  // NaN compares false with both bounds and so comes through unchanged.
  clampToBounds(1, 5, x);
  EXPECT_TRUE(std::isnan(x));
}

}  // namespace
}  // namespace kelvo
