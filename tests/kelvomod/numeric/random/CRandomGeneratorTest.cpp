#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "kelvomod/numeric/random/CRandomGenerator.h"
#include "kelvomod/numeric/random/MrgBlock.h"
#include "kelvomod/numeric/random/MrgStreamJump.h"
#include "kelvomod/numeric/random/SeedResolution.h"
#include "platform/os/Clock.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// Reference draws, computed once:
// - MRG32k3a: R 4.2 (RNGkind "L'Ecuyer-CMRG", .Random.seed set to the state
//   of six equal components), the published generator;
// - MT19937: Python's random module and numpy's RandomState, both seeded by
//   the published key initialisation with the key {seed, 291, 564, 837, 1110};
// - WELL1024a, HDR and Park-Miller with the Bays-Durham shuffle: a separate
//   Python implementation of the published algorithms in exact integer
//   arithmetic.
struct ReferenceStream {
  GeneratorKind kind;
  std::int32_t seed;
  std::int32_t streamId;
  std::vector<double> first;  // the first draws after a reset
  int laterIndex;             // 1-based draw number of a later check, 0 for none
  double later;
};

const ReferenceStream kStreams[] = {
    {generator::mrg32k3a, 12345, 0,
     {0.12701112204657714, 0.3185275653967945, 0.30918601558327008, 0.82584686292711362,
      0.2216299157820229},
     0, 0.0},
    {generator::mersenneTwister, 1, 0,
     {0.4703033665427938, 0.2553828725358471, 0.701810053200461, 0.7656097545986995,
      0.36880847706925124},
     0, 0.0},
    {generator::mersenneTwister, 123456789, 0,
     {0.26780790311750025, 0.0348792098229751, 0.4107879876391962}, 0, 0.0},
    {generator::well1024a, 12345, 0,
     {0.26671791286207736, 0.1397729052696377, 0.513728620717302, 0.1818958967924118,
      0.3121773696038872},
     1000, 0.4215558869764209},
    {generator::hdr, 7, 3,
     {0.8954946679295972, 0.08048600319307297, 0.7699704956030473, 0.5071744140004739}, 0, 0.0},
    {generator::parkMiller, 12345, 0,
     {0.9231205717302489, 0.3331466123150413, 0.19788841865858456, 0.9494217210213755,
      0.7838003895170057},
     1000, 0.9055323232456727},
};

TEST(CRandomGenerator, ReproducesReferenceStreams) {
  for (const ReferenceStream& ref : kStreams) {
    SCOPED_TRACE(testing::Message() << "kind " << ref.kind << " seed " << ref.seed);
    CRandomGenerator g;
    g.reset(ref.streamId, ref.seed, ref.kind);
    int drawn = 0;
    for (double expected : ref.first) {
      EXPECT_DOUBLE_EQ(g.nextUniform(), expected);
      ++drawn;
    }
    if (ref.laterIndex == 0) continue;
    double u = 0.0;
    while (drawn < ref.laterIndex) {
      u = g.nextUniform();
      ++drawn;
    }
    EXPECT_DOUBLE_EQ(u, ref.later);
  }
}

TEST(CRandomGenerator, StreamJumpMatchesPublishedStreamStarts) {
  // R's parallel::nextRNGStream from the state of six components 12345, and
  // from its result: the starts of the second and third streams.
  MrgState state;
  state.fill(12345.0);
  jumpMrgStreamState(state);
  const MrgState second = {3692455944.0, 1366884236.0, 2968912127.0,
                           335948734.0,  4161675175.0, 475798818.0};
  EXPECT_EQ(state, second);

  CRandomGenerator g;
  g.reset(2, 999, generator::mrg32k3a, &state);  // the given state wins over the seed
  EXPECT_EQ(*g.mrgState(), second);
  EXPECT_DOUBLE_EQ(g.nextUniform(), 0.7595818622487196);
  EXPECT_DOUBLE_EQ(g.nextUniform(), 0.97831057326137083);
  EXPECT_DOUBLE_EQ(g.nextUniform(), 0.68513580819318265);

  jumpMrgStreamState(state);
  const MrgState third = {1015873554.0, 1310354410.0, 2249465273.0,
                          994084013.0,  2912484720.0, 3876682925.0};
  EXPECT_EQ(state, third);
}

TEST(CRandomGenerator, MrgStateWithoutAGivenOneRepeatsTheSeed) {
  CRandomGenerator g;
  g.reset(0, -77, generator::mrg32k3a);
  MrgState expected;
  expected.fill(77.0);
  ASSERT_TRUE(g.mrgState().has_value());
  EXPECT_EQ(*g.mrgState(), expected);
  g.reset(0, 77, generator::mersenneTwister);
  EXPECT_FALSE(g.mrgState().has_value());  // only the current kind keeps a state
}

TEST(CRandomGenerator, MrgStateAfterDrawsContinuesTheSameSequence) {
  // The uniforms are made a block at a time; the state handed out is the one
  // after the draws taken, wherever they stop inside or at the end of a block.
  for (int taken : {1, 2, 3, MrgBlock::kLaneSteps, MrgBlock::kSize - 1, MrgBlock::kSize,
                    MrgBlock::kSize + 1, 3 * MrgBlock::kSize + 17}) {
    SCOPED_TRACE(testing::Message() << taken << " draws taken");
    CRandomGenerator g;
    g.reset(0, 12345, generator::mrg32k3a);
    MrgWords stepped;
    stepped.fill(12345);
    for (int i = 0; i < taken; ++i) ASSERT_EQ(g.nextUniform(), stepMrg(stepped));
    const MrgState state = *g.mrgState();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state[i], static_cast<double>(stepped[i]));

    CRandomGenerator restored;
    restored.reset(0, 1, generator::mrg32k3a, &state);
    for (int i = 0; i < 2 * MrgBlock::kSize; ++i)
      ASSERT_EQ(restored.nextUniform(), g.nextUniform());
  }
}

TEST(CRandomGenerator, OppositeSeedsGiveTheSameSequenceForEveryKind) {
  for (GeneratorKind kind = 0; kind <= 4; ++kind) {
    CRandomGenerator plus;
    CRandomGenerator minus;
    plus.reset(1, 5, kind);
    minus.reset(1, -5, kind);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(plus.nextUniform(), minus.nextUniform()) << kind;
  }
}

TEST(CRandomGenerator, UnknownKindDrawsAsParkMiller) {
  CRandomGenerator unknown;
  CRandomGenerator parkMiller;
  unknown.reset(0, 4242, 9);
  parkMiller.reset(0, 4242, generator::parkMiller);
  EXPECT_EQ(unknown.kind(), 9);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(unknown.nextUniform(), parkMiller.nextUniform());
}

TEST(CRandomGenerator, ZeroSeedGivesANewTimeSeedOnEveryReset) {
  std::set<std::int32_t> seeds;
  std::set<double> firstDraws;
  CRandomGenerator g;
  for (int i = 0; i < 20; ++i) {
    g.reset(0, 0, generator::mrg32k3a);
    seeds.insert(g.initialSeed());
    firstDraws.insert(g.nextUniform());
  }
  EXPECT_EQ(seeds.size(), 20u);
  EXPECT_EQ(firstDraws.size(), 20u);
  EXPECT_NE(resolveSeed(0), resolveSeed(0));
  EXPECT_EQ(resolveSeed(-9), 9);
  EXPECT_EQ(resolveSeed(INT32_MIN), INT32_MIN);
}

TEST(CRandomGenerator, EveryDrawLiesInTheOpenUnitInterval) {
  // Extreme seeds included: the largest seed is the Park-Miller modulus
  // itself, and the HDR draw counter wraps past it.
  for (GeneratorKind kind = 0; kind <= 4; ++kind) {
    for (std::int32_t seed : {1, 12345, INT32_MAX, INT32_MIN}) {
      CRandomGenerator g;
      g.reset(3, seed, kind);
      double least = 1.0;
      double greatest = 0.0;
      for (int i = 0; i < 100000; ++i) {
        const double u = g.nextUniform();
        least = u < least ? u : least;
        greatest = u > greatest ? u : greatest;
      }
      EXPECT_GT(least, 0.0) << "kind " << kind << " seed " << seed;
      EXPECT_LT(greatest, 1.0) << "kind " << kind << " seed " << seed;
      if (kind == generator::parkMiller) {
        EXPECT_LE(greatest, 0.99999988);
      }
    }
  }
}

TEST(CRandomGenerator, FirstDrawsKeepTheirFingerprints) {
  // Fingerprints of the first 10^5 draws as the generators gave them before
  // their draw paths were tuned for speed: any change to a single bit of a
  // single draw shows here.
  struct Case {
    GeneratorKind kind;
    std::int32_t seed;
    std::int32_t streamId;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {generator::parkMiller, 12345, 0, 0x6ad05f3e6383a5c3u},
      {generator::parkMiller, -987654321, 0, 0xcf56405d138685b8u},
      {generator::mrg32k3a, 12345, 0, 0x475d09803cfca000u},
      {generator::mrg32k3a, 2147483647, 0, 0x7f1a1de896feaac7u},
      {generator::well1024a, 12345, 0, 0xd608113af59b7a81u},
      {generator::well1024a, -5, 0, 0x1faa54441b41b543u},
      {generator::mersenneTwister, 1, 0, 0x624075602ceb5759u},
      {generator::mersenneTwister, 123456789, 0, 0xa43eb65a240cd254u},
      {generator::hdr, 7, 3, 0x8db52c5626e58255u},
      {generator::hdr, 99, 1, 0x8e8161b5fe83352fu},
      // The draw counter wraps past 2^31 - 1; the extreme stream ids take
      // the formula's sums beyond 2^53.
      {generator::hdr, 2147478000, 2147483647, 0x7b1bcb46a7fca764u},
      {generator::hdr, 2147478000, -2147483647, 0x3ed39ffbae077edau},
  };
  for (const Case& c : cases) {
    CRandomGenerator g;
    g.reset(c.streamId, c.seed, c.kind);
    EXPECT_EQ(test::valuesFingerprint(100000, [&g] { return g.nextUniform(); }), c.fingerprint)
        << "kind " << c.kind << " seed " << c.seed;
  }
  // The third stream of a simulation: two stream jumps from 12345.
  MrgState state;
  state.fill(12345.0);
  jumpMrgStreamState(state);
  jumpMrgStreamState(state);
  CRandomGenerator g;
  g.reset(2, 0, generator::mrg32k3a, &state);
  EXPECT_EQ(test::valuesFingerprint(100000, [&g] { return g.nextUniform(); }),
            0x59612ad41bf41896u);
}

TEST(CRandomGenerator, ZeroWellWordIsNotAZeroDraw) {
  EXPECT_GT(wellWordToUniform(0), 0.0);
  EXPECT_LT(wellWordToUniform(0), wellWordToUniform(1));
  EXPECT_EQ(wellWordToUniform(1), 2.3283064365386963e-10);
  EXPECT_LT(wellWordToUniform(0xffffffffu), 1.0);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// A clock whose counter starts at the reading that, with the fixed
// calendar seconds, would make the time-based seed 0.
constexpr std::int64_t kSeedClockSeconds = 1700000000;
std::uint64_t seedClockCounter = 0;

std::int64_t seedClockSeconds() { return kSeedClockSeconds; }
bool seedClockLocalTime(std::int64_t, platform::os::LocalTime&) { return false; }
std::uint64_t seedClockTick() { return seedClockCounter++; }

TEST(CRandomGenerator, TimeSeedThatWouldBeZeroTakesTheNextReading) {
  seedClockCounter =
      static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(kSeedClockSeconds) * 1000u);
  platform::os::setClockSource({seedClockSeconds, seedClockLocalTime, seedClockTick});
  const std::int32_t seed = resolveSeed(0);
  platform::os::setClockSource(platform::os::systemClockSource());
  EXPECT_EQ(seed, 1);
}

}  // namespace
}  // namespace kelvo
