#pragma once
// One uniform random number generator of the simulation: five algorithms
// selected by a GeneratorKind, each with its own state array. Only the array
// of the current kind is present. Every draw lies in the open interval (0, 1).

#include "kelvomod/numeric/random/GeneratorKind.h"
#include "kelvomod/numeric/random/MrgBlock.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelvo {

// MRG32k3a state: component 1 (x0, x1, x2) and component 2 (x3, x4, x5).
using MrgState = std::array<double, 6>;

class CRandomGenerator {
 public:
  // Stream 0, reset with a time-based seed and kind MRG32k3a.
  CRandomGenerator();

  // Discards all state, stores the stream id and the kind, resolves the seed
  // and sets up the kind's state. MRG32k3a starts from `mrgState` when one is
  // given, else from |seed| in all six components.
  void reset(std::int32_t streamId, std::int32_t seed, GeneratorKind kind,
             const MrgState* mrgState = nullptr);

  // One draw by the generator's kind; advances its state. The default kind,
  // once drawn from, hands out its uniforms inline from a block: most draws
  // of a simulation come from it.
  double nextUniform() { return mrg_ ? mrg_->next() : nextOtherKind(); }

  // Frees whichever state arrays are present and marks all four absent.
  void freeState();

  std::int32_t streamId() const { return streamId_; }
  GeneratorKind kind() const { return kind_; }
  std::int32_t currentSeed() const { return currentSeed_; }
  std::int32_t initialSeed() const { return initialSeed_; }
  // The MRG32k3a state after the draws so far; empty unless the kind is
  // MRG32k3a.
  std::optional<MrgState> mrgState() const;

 private:
  void setUpParkMiller();
  void setUpMrg(const MrgState* given);
  void setUpWell();
  void setUpMersenne();
  void keyMersenneTable();
  double nextParkMiller();
  // Every kind but an MRG32k3a block already made.
  double nextOtherKind();
  double nextWell();
  double nextMersenne();
  double nextHdr();
  void seedMersenneWord(std::uint32_t value);
  void seedMersenneKey(const std::uint32_t* key, int length);
  std::uint32_t nextMersenneWord();

  std::int32_t streamId_ = 0;
  GeneratorKind kind_ = generator::mrg32k3a;
  std::int32_t currentSeed_ = 0;  // Park-Miller running state; HDR draw counter
  std::int32_t initialSeed_ = 0;
  std::int32_t mersenneIndex_ = 625;  // 625: not yet keyed
  std::unique_ptr<std::uint32_t[]> mersenne_;  // 624 words; null until the first draw
  std::uint32_t wellIndex_ = 0;
  std::unique_ptr<std::uint32_t[]> well_;  // 32 words
  // The MRG32k3a state until the first draw, then the block: many
  // generators are set up and never drawn from.
  std::optional<MrgWords> mrgStart_;
  std::unique_ptr<MrgBlock> mrg_;
  std::int32_t shuffleOutput_ = 0;  // 0: table not filled
  std::unique_ptr<std::int32_t[]> shuffle_;  // 32 entries
};

// The uniform of a WELL output word: word * 2^-32, with a zero word mapped to
// half a step so that no draw is exactly 0.
double wellWordToUniform(std::uint32_t word);

// x reduced modulo m in double arithmetic: the quotient truncated toward 0.
inline double reduceModulo(double x, double m) { return x - std::trunc(x / m) * m; }

}  // namespace kelvo
