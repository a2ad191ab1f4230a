#pragma once
// One uniform random number generator of the simulation: five algorithms
// selected by a GeneratorKind, each with its own state array. Only the array
// of the current kind is present. Every draw lies in the open interval (0, 1).

#include "kelvomod/numeric/random/GeneratorKind.h"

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

  // One draw by the generator's kind; advances its state. The default kind
  // steps inline: most draws of a simulation come from it.
  double nextUniform() { return kind_ == generator::mrg32k3a ? nextMrg() : nextOtherKind(); }

  // Frees whichever state arrays are present and marks all four absent.
  void freeState();

  std::int32_t streamId() const { return streamId_; }
  GeneratorKind kind() const { return kind_; }
  std::int32_t currentSeed() const { return currentSeed_; }
  std::int32_t initialSeed() const { return initialSeed_; }
  // The MRG32k3a state; empty unless the kind is MRG32k3a.
  std::optional<MrgState> mrgState() const;

 private:
  void setUpParkMiller();
  void setUpMrg(const MrgState* given);
  void setUpWell();
  void setUpMersenne();
  void keyMersenneTable();
  double nextParkMiller();
  double nextMrg();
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
  // The MRG32k3a state in whole numbers, which its steps reduce with
  // integer arithmetic: the same residues as in double, in fewer cycles.
  std::unique_ptr<std::array<std::int64_t, 6>> mrg_;
  std::int32_t shuffleOutput_ = 0;  // 0: table not filled
  std::unique_ptr<std::int32_t[]> shuffle_;  // 32 entries
};

namespace mrg32k3a {
inline constexpr std::int64_t kModulus1 = 4294967087;
inline constexpr std::int64_t kModulus2 = 4294944443;
inline constexpr double kScale = 2.328306549295728e-10;  // 1 / (m1 + 1)

// v mod m in [0, m). A constant modulus compiles to a multiplication.
template <std::int64_t m>
std::int64_t residue(std::int64_t v) {
  const std::int64_t r = v % m;
  return r < 0 ? r + m : r;
}
}  // namespace mrg32k3a

inline double CRandomGenerator::nextMrg() {
  std::array<std::int64_t, 6>& x = *mrg_;
  // Components below 2^32 keep every product and difference exact: the
  // residues are those of the generator's double arithmetic.
  const std::int64_t p1 = mrg32k3a::residue<mrg32k3a::kModulus1>(1403580 * x[1] - 810728 * x[0]);
  x[0] = x[1];
  x[1] = x[2];
  x[2] = p1;
  const std::int64_t p2 = mrg32k3a::residue<mrg32k3a::kModulus2>(527612 * x[5] - 1370589 * x[3]);
  x[3] = x[4];
  x[4] = x[5];
  x[5] = p2;
  return static_cast<double>(p1 - p2 + (p1 > p2 ? 0 : mrg32k3a::kModulus1)) * mrg32k3a::kScale;
}

// The uniform of a WELL output word: word * 2^-32, with a zero word mapped to
// half a step so that no draw is exactly 0.
double wellWordToUniform(std::uint32_t word);

// x reduced modulo m in double arithmetic: the quotient truncated toward 0.
inline double reduceModulo(double x, double m) { return x - std::trunc(x / m) * m; }

}  // namespace kelvo
