#pragma once
// The uniform streams of the trials of a simulation: trial t (1-based)
// draws the uniform numbers that nothing prepared for it from a stream of
// its own, so that what a trial draws depends on the seed and the trial's
// number only, not on how many trials are evaluated at once. The streams
// follow the run's reserved ones: under MRG32k3a stream k is the seed's
// start state jumped k - 1 times (the disjoint streams of the generator),
// the run's stream is stream reserved + 1 and trial t's stream
// reserved + 1 + t; under the other kinds each stream's seed is mixed from
// the seed and the stream's number.

#include "kelvomod/numeric/random/CRandomGenerator.h"
#include "kelvomod/numeric/random/GeneratorKind.h"
#include "kelvomod/numeric/random/MrgBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class TrialStreams {
 public:
  // Streams of the seed (0: a time-based seed, resolved once here) and the
  // kind after the first `reserved` streams.
  TrialStreams(std::int32_t seed, GeneratorKind kind, std::int32_t reserved);

  // Resets the generator to the run's stream, which serves the draws of no
  // trial.
  void seedRunStream(CRandomGenerator& generator);

  // Opens the streams of trials offset + 1 .. offset + count, the block
  // evaluated next, and selects none of them. A stream is made on the first
  // draw of the block that reaches it: a block without fresh draws makes none.
  void openBlock(std::int32_t offset, std::int32_t count);
  // Selects trial j of the block (1-based); any other j selects none.
  void select(std::int32_t j) { selected_ = j >= 1 && j <= blockCount_ ? j : 0; }
  std::int32_t selected() const { return selected_; }
  bool hasSelection() const { return selected_ != 0; }
  // The next uniform number of the selected trial's stream.
  double next();

 private:
  // The start of stream k (1-based) under MRG32k3a; streams are asked for
  // in rising order, except that any may follow the run's stream.
  MrgState mrgStart(std::int64_t k);
  std::int32_t otherKindSeed(std::int64_t k) const;

  GeneratorKind kind_;
  std::int32_t seed_;
  std::int32_t reserved_;
  MrgState start_{};  // the start of stream startStream_
  std::int64_t startStream_ = 1;
  std::int32_t blockCount_ = 0;
  std::int32_t firstTrial_ = 0;  // the block's first trial
  std::int32_t selected_ = 0;
  // MRG32k3a: the states of the block's first trials, up to the last one
  // that drew.
  std::vector<MrgWords> mrg_;
  // The other kinds: the block's trial generators, made on their first draw.
  std::vector<std::unique_ptr<CRandomGenerator>> others_;
};

}  // namespace kelvo
