/*
 * Seeds the random sources behind the draws and holds steps that the sum functions share. The
 * constructor runs reset, so a main generator exists before the first uniform is taken; a later
 * reset replaces it along with the numbered streams. approximatesSum decides whether one draw from
 * normalApproximation may stand for a whole loop.
 */
#include "kelvomod/distributions/base/CVariateGenerator.h"

#include "kelvomod/numeric/random/MrgStreamJump.h"
#include "kelvomod/numeric/random/SeedResolution.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr std::int64_t kSeedRange = 2147483647;  // 2^31 - 1

}  // namespace

CVariateGenerator::CVariateGenerator() { reset(0, generator::mrg32k3a, 0, 100); }

CVariateGenerator::~CVariateGenerator() {
  quasiGenerator.reset();
  mainGenerator.reset();
  auxGenerator.reset();
  streams.clear();
  ownerRecord.reset();
}

void CVariateGenerator::reset(std::int32_t seed, GeneratorKind kind, std::int32_t count,
                              std::int32_t threshold) {
  auxGenerator = std::make_unique<CRandomGenerator>();
  auxGenerator->reset(0, 0, generator::mersenneTwister);
  mainGenerator = std::make_unique<CRandomGenerator>();
  mainGenerator->reset(0, seed, kind);

  streams.clear();
  streamCount = 0;
  if (count > 0) {
    streamCount = count;
    streams.resize(static_cast<std::size_t>(count) + 1);
    // Seeds spaced evenly over the seed range; MRG32k3a streams start one
    // stream jump apart from a state of six equal components.
    const std::int64_t step = kSeedRange / count;
    std::int64_t s = resolveSeed(seed);
    MrgState state;
    state.fill(static_cast<double>(s));
    for (std::int32_t i = 1; i <= count; ++i) {
      // With count = 2 the step is 1073741823, and s = 2000000000 wraps to 926258176. The 64-bit s
      // holds the sum before the wrap without overflow.
      s = s + step < kSeedRange ? s + step : s + step - kSeedRange;
      streams[static_cast<std::size_t>(i)].reset(i, static_cast<std::int32_t>(s), kind, &state);
      // Jumping after the reset gives stream 1 the unjumped state and stream 2 the state one jump
      // on.
      jumpMrgStreamState(state);
    }
  }

  // A zero seed keeps the existing quasi-random sequence.
  if (quasiGenerator && seed != 0) quasiGenerator.reset();
  if (!quasiGenerator) quasiGenerator = std::make_unique<SobolSequenceState>(0, seed);
  sumThreshold = threshold;
  if (!ownerRecord) ownerRecord = std::make_unique<SamplingWorkspace>(this);
}

// A NaN u fails the range test and so takes a fresh uniform.
double CVariateGenerator::streamUniformOrGiven(double u, std::int32_t stream) {
  if (u >= 0.0 && u <= 1.0) return u;
  if (stream > 0 && stream <= streamCount && !streams.empty())
    return streams[static_cast<std::size_t>(stream)].nextUniform();
  return freshUniform();
}

bool CVariateGenerator::approximatesSum(std::int32_t count, double lower, double upper,
                                        double limit, double s) const {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // A sum without spread is left to the loop, which gives it exactly.
  return count > sumThreshold && lower == -inf && upper == inf && limit == inf && s > 0.0;
}

// Variances add, hence the root of count: 400 draws with m = 5 and s = 2 give mean 2000 and spread
// 40. Shift and deductible are constant per draw, so they are added count times outside, and
// drawNormal gets a shift of 0.
double CVariateGenerator::normalApproximation(std::int32_t count, double m, double s, double shift,
                                              double deductible, double u) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return drawNormal(count * m, std::sqrt(static_cast<double>(count)) * s, -inf, inf, 0.0, u,
                    false) +
         count * (shift - deductible);
}

}  // namespace kelvo
