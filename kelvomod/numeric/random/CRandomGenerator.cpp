#include "kelvomod/numeric/random/CRandomGenerator.h"

#include "kelvomod/numeric/random/SeedResolution.h"

#include <cmath>

namespace kelvo {

namespace {

// Park-Miller minimal standard with the Bays-Durham shuffle.
constexpr std::int64_t kPmModulus = 2147483647;  // 2^31 - 1
constexpr std::int64_t kPmQuotient = 127773;     // modulus / 16807
constexpr std::int64_t kPmRemainder = 2836;      // modulus % 16807
constexpr int kShuffleSize = 32;
constexpr std::int32_t kShuffleDivisor = 67108864;  // 1 + (modulus - 1) / 32
constexpr double kPmScale = 4.656612875245797e-10;  // 1 / modulus
constexpr double kPmLargest = 0.99999988;

// WELL1024a.
constexpr int kWellWords = 32;
constexpr double kTwoPowMinus32 = 2.3283064365386963e-10;

// MT19937.
constexpr int kMtWords = 624;
constexpr int kMtMiddle = 397;
constexpr std::uint32_t kMtTwist[2] = {0u, 0x9908b0dfu};
constexpr std::uint32_t kMtUpperMask = 0x80000000u;
constexpr std::uint32_t kMtLowerMask = 0x7fffffffu;

// HDR: 2^32.
constexpr double kHdrModulus = 4294967296.0;

// fmod(x, y) of whole numbers below 2^63 in magnitude (y not 0) by integer
// division: the same remainder, where fmod's reduction of a large quotient
// is slow. Only the sign of a zero remainder may differ, which no use below
// can tell.
inline double wholeRemainder(double x, double y) {
  return static_cast<double>(static_cast<std::int64_t>(x) % static_cast<std::int64_t>(y));
}

// |s| as an unsigned word; the most negative value gives 2^31.
std::uint32_t magnitude(std::int32_t s) {
  return s < 0 ? 0u - static_cast<std::uint32_t>(s) : static_cast<std::uint32_t>(s);
}

// One step of the minimal standard by Schrage's method, without overflow.
std::int64_t schrageStep(std::int64_t s) {
  const std::int64_t k = s / kPmQuotient;
  s = 16807 * (s - kPmQuotient * k) - kPmRemainder * k;
  if (s < 0) s += kPmModulus;
  return s;
}

}  // namespace

double wellWordToUniform(std::uint32_t word) {
  // A zero word would give exactly 0, which the inverse transforms of the
  // variate generators turn into an infinite variate.
  if (word == 0) return 0.5 * kTwoPowMinus32;
  return static_cast<double>(word) * kTwoPowMinus32;
}

CRandomGenerator::CRandomGenerator() { reset(0, 0, generator::mrg32k3a); }

void CRandomGenerator::freeState() {
  shuffle_.reset();
  mrgStart_.reset();
  mrg_.reset();
  mersenne_.reset();
  well_.reset();
}

void CRandomGenerator::reset(std::int32_t streamId, std::int32_t seed, GeneratorKind kind,
                             const MrgState* mrgState) {
  freeState();
  streamId_ = streamId;
  kind_ = kind;
  currentSeed_ = initialSeed_ = resolveSeed(seed);
  switch (kind) {
    case generator::mrg32k3a:
      setUpMrg(mrgState);
      break;
    case generator::well1024a:
      setUpWell();
      break;
    case generator::mersenneTwister:
      setUpMersenne();
      break;
    case generator::hdr:
      break;
    default:
      setUpParkMiller();
      break;
  }
}

double CRandomGenerator::nextOtherKind() {
  switch (kind_) {
    case generator::mrg32k3a:
      mrg_ = std::make_unique<MrgBlock>(*mrgStart_);
      mrgStart_.reset();
      return mrg_->next();
    case generator::well1024a:
      return nextWell();
    case generator::mersenneTwister:
      return nextMersenne();
    case generator::hdr:
      return nextHdr();
    default:
      return nextParkMiller();
  }
}

// --- Park-Miller with shuffle ----------------------------------------------

void CRandomGenerator::setUpParkMiller() {
  shuffleOutput_ = 0;
  shuffle_ = std::make_unique<std::int32_t[]>(kShuffleSize);
  // A positive state is negated so that the first draw fills the table.
  if (currentSeed_ > 0) currentSeed_ = -currentSeed_;
}

double CRandomGenerator::nextParkMiller() {
  std::int64_t s = currentSeed_;
  if (s <= 0 || shuffleOutput_ == 0) {
    s = -s < 1 ? 1 : -s;
    // A state equal to the modulus would stay 0 for ever (every draw 0).
    if (s == kPmModulus) s = 1;
    for (int j = kShuffleSize + 7; j >= 0; --j) {
      s = schrageStep(s);
      if (j < kShuffleSize) shuffle_[j] = static_cast<std::int32_t>(s);
    }
    shuffleOutput_ = shuffle_[0];
  }
  s = schrageStep(s);
  const std::int32_t j = shuffleOutput_ / kShuffleDivisor;
  shuffleOutput_ = shuffle_[j];
  shuffle_[j] = static_cast<std::int32_t>(s);
  currentSeed_ = static_cast<std::int32_t>(s);
  const double u = shuffleOutput_ * kPmScale;
  return u > kPmLargest ? kPmLargest : u;
}

// --- MRG32k3a ----------------------------------------------------------------

void CRandomGenerator::setUpMrg(const MrgState* given) {
  MrgWords words;
  for (int i = 0; i < 6; ++i)
    words[i] = given ? static_cast<std::int64_t>((*given)[i]) : magnitude(currentSeed_);
  mrgStart_ = words;
}

std::optional<MrgState> CRandomGenerator::mrgState() const {
  if (!mrg_ && !mrgStart_) return std::nullopt;
  const MrgWords words = mrg_ ? mrg_->state() : *mrgStart_;
  MrgState state;
  for (int i = 0; i < 6; ++i) state[i] = static_cast<double>(words[i]);
  return state;
}

// --- WELL1024a -----------------------------------------------------------------

void CRandomGenerator::setUpWell() {
  wellIndex_ = 0;
  well_ = std::make_unique<std::uint32_t[]>(kWellWords);
  const std::uint32_t word = magnitude(currentSeed_);
  for (int i = 0; i < kWellWords; ++i) well_[i] = word;
}

double CRandomGenerator::nextWell() {
  std::uint32_t* w = well_.get();
  const std::uint32_t i = wellIndex_;
  auto at = [i](std::uint32_t offset) { return (i + offset) & 31u; };
  const std::uint32_t z0 = w[at(31)];
  const std::uint32_t m1 = w[at(3)];
  const std::uint32_t m2 = w[at(24)];
  const std::uint32_t m3 = w[at(10)];
  const std::uint32_t z1 = w[i] ^ m1 ^ (m1 >> 8);
  const std::uint32_t z2 = m2 ^ (m2 << 19) ^ m3 ^ (m3 << 14);
  w[i] = z1 ^ z2;
  w[at(31)] = z0 ^ (z0 << 11) ^ z1 ^ (z1 << 7) ^ z2 ^ (z2 << 13);
  wellIndex_ = at(31);
  return wellWordToUniform(w[wellIndex_]);
}

// --- MT19937 -------------------------------------------------------------------

void CRandomGenerator::setUpMersenne() {
  // The table is keyed by the seed on the first draw: many generators are
  // set up and never drawn from.
  mersenne_.reset();
  mersenneIndex_ = kMtWords + 1;
}

void CRandomGenerator::keyMersenneTable() {
  mersenne_ = std::make_unique<std::uint32_t[]>(kMtWords);
  const std::uint32_t key[5] = {magnitude(currentSeed_), 291u, 564u, 837u, 1110u};
  seedMersenneKey(key, 5);
}

void CRandomGenerator::seedMersenneWord(std::uint32_t value) {
  std::uint32_t* mt = mersenne_.get();
  mt[0] = value;
  for (int i = 1; i < kMtWords; ++i)
    mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  mersenneIndex_ = kMtWords;
}

void CRandomGenerator::seedMersenneKey(const std::uint32_t* key, int length) {
  seedMersenneWord(19650218u);
  std::uint32_t* mt = mersenne_.get();
  int i = 1;
  int j = 0;
  for (int k = kMtWords > length ? kMtWords : length; k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] +
            static_cast<std::uint32_t>(j);
    ++i;
    ++j;
    if (i >= kMtWords) {
      mt[0] = mt[kMtWords - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = kMtWords - 1; k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) -
            static_cast<std::uint32_t>(i);
    ++i;
    if (i >= kMtWords) {
      mt[0] = mt[kMtWords - 1];
      i = 1;
    }
  }
  mt[0] = 0x80000000u;
}

std::uint32_t CRandomGenerator::nextMersenneWord() {
  if (!mersenne_) keyMersenneTable();
  std::uint32_t* mt = mersenne_.get();
  if (mersenneIndex_ >= kMtWords) {
    auto twist = [mt](int target, int next, int far) {
      const std::uint32_t y = (mt[target] & kMtUpperMask) | (mt[next] & kMtLowerMask);
      mt[target] = mt[far] ^ (y >> 1) ^ kMtTwist[y & 1u];
    };
    int k = 0;
    for (; k < kMtWords - kMtMiddle; ++k) twist(k, k + 1, k + kMtMiddle);
    for (; k < kMtWords - 1; ++k) twist(k, k + 1, k + kMtMiddle - kMtWords);
    twist(kMtWords - 1, 0, kMtMiddle - 1);
    mersenneIndex_ = 0;
  }
  std::uint32_t y = mt[mersenneIndex_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

double CRandomGenerator::nextMersenne() {
  return (static_cast<double>(nextMersenneWord()) + 0.5) * kTwoPowMinus32;
}

// --- HDR -------------------------------------------------------------------------

double CRandomGenerator::nextHdr() {
  // The draw counter wraps like a 32-bit integer.
  currentSeed_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(currentSeed_) + 1u);
  const double c = currentSeed_;
  const double v = streamId_;
  // Every operand is a whole number below 2^54 in magnitude; the divisors
  // 4658 a + 7450581 and 7580 d + 7560584 are never 0 for whole a and d.
  const double a = wholeRemainder(2499997.0 * c + 1800451.0 * v, 7450589.0);
  const double b = wholeRemainder(999999999999989.0, 4658.0 * a + 7450581.0);
  const double cc = wholeRemainder(383.0 * b, 99991.0) * 7440893.0;
  const double d = wholeRemainder(2246527.0 * c + 2399993.0 * v, 7450987.0);
  const double e = wholeRemainder(999999999999989.0, 7580.0 * d + 7560584.0);
  const double f = wholeRemainder(17669.0 * e, 7440893.0);
  const double g = wholeRemainder(1343.0 * (cc + f), kHdrModulus);
  return (g + 0.5) / kHdrModulus;
}

}  // namespace kelvo
