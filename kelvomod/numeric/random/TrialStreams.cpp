/*
 * Gives each trial its own uniform stream, started only when a draw needs it. The caller opens a
 * block, selects a trial and then calls next(), which derives the stream from the seed and the
 * trial's number. Under MRG32k3a one cached start state is jumped forward from stream to stream;
 * under the other kinds each drawing trial gets a generator with a mixed seed.
 */
#include "kelvomod/numeric/random/TrialStreams.h"

#include "kelvomod/numeric/random/MrgStreamJump.h"
#include "kelvomod/numeric/random/SeedResolution.h"

#include <cstdlib>

namespace kelvo {
namespace {

constexpr std::uint64_t kSeedRange = 2147483646;  // seeds 1 .. 2^31 - 2

// SplitMix64's finaliser: every bit of x reaches every bit of the result.
std::uint64_t mixBits(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The start of the first stream: |seed| in all six components.
MrgState seedState(std::int32_t seed) {
  MrgState state;
  // Widened to 64 bits first, because the most negative seed has no 32-bit absolute value; it
  // gives 2147483648.
  state.fill(static_cast<double>(std::abs(static_cast<std::int64_t>(seed))));
  return state;
}

}  // namespace

TrialStreams::TrialStreams(std::int32_t seed, GeneratorKind kind, std::int32_t reserved)
    : kind_(kind), seed_(resolveSeed(seed)), reserved_(reserved), start_(seedState(seed_)) {}

void TrialStreams::seedRunStream(CRandomGenerator& generator) {
  const std::int64_t k = static_cast<std::int64_t>(reserved_) + 1;
  if (kind_ == generator::mrg32k3a) {
    const MrgState state = mrgStart(k);
    generator.reset(0, seed_, kind_, &state);
  } else {
    generator.reset(0, otherKindSeed(k), kind_);
  }
}

void TrialStreams::openBlock(std::int32_t offset, std::int32_t count) {
  blockCount_ = count;
  firstTrial_ = offset + 1;
  selected_ = 0;
  mrg_.clear();
  others_.clear();
  if (kind_ != generator::mrg32k3a) others_.resize(static_cast<std::size_t>(count));
}

double TrialStreams::next() {
  // A trial must be selected: with none, selected_ - 1 is -1 and j wraps to a huge index.
  const auto j = static_cast<std::size_t>(selected_ - 1);
  if (kind_ == generator::mrg32k3a) {
    // The block's trial states up to the drawing trial's, in rising order.
    while (mrg_.size() <= j) {
      // With 2 reserved streams and offset 100, the block's third trial is trial 103 and takes
      // stream 2 + 1 + 101 + 2 = 106.
      const MrgState state = mrgStart(static_cast<std::int64_t>(reserved_) + 1 + firstTrial_ +
                                      static_cast<std::int64_t>(mrg_.size()));
      MrgWords& words = mrg_.emplace_back();
      for (int i = 0; i < 6; ++i) words[i] = static_cast<std::int64_t>(state[i]);
    }
    return stepMrg(mrg_[j]);
  }
  std::unique_ptr<CRandomGenerator>& stream = others_[j];
  if (!stream) {
    const std::int64_t k = static_cast<std::int64_t>(reserved_) + 1 + firstTrial_ + selected_ - 1;
    stream = std::make_unique<CRandomGenerator>();
    stream->reset(static_cast<std::int32_t>(firstTrial_ + selected_ - 1), otherKindSeed(k), kind_);
  }
  return stream->nextUniform();
}

MrgState TrialStreams::mrgStart(std::int64_t k) {
  // Jumps only go forward, so a request for an earlier stream starts again from the seed at stream
  // 1.
  if (k < startStream_) {
    start_ = seedState(seed_);
    startStream_ = 1;
  }
  for (; startStream_ < k; ++startStream_) jumpMrgStreamState(start_);
  return start_;
}

std::int32_t TrialStreams::otherKindSeed(std::int64_t k) const {
  // The seed fills the upper half of the key and k is mixed into the rest; the result lies in 1 to
  // 2147483646, never the 0 that resolveSeed would replace.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed_)) << 32) ^
                            static_cast<std::uint64_t>(k);
  return static_cast<std::int32_t>(1 + mixBits(key) % kSeedRange);
}

}  // namespace kelvo
