#pragma once
// MRG32k3a uniforms made a block at a time. One step waits for the step two
// before it, so a lone sequence runs at the latency of its modular
// arithmetic; here the block is cut into lanes of consecutive steps whose
// starts are reached at once by powers of the transition matrices, and the
// lanes step side by side. The uniforms and the state seen from outside are
// exactly those of stepping one at a time.

#include <array>
#include <cstdint>

namespace kelvo {

// The MRG32k3a state in whole numbers: component 1 (x0, x1, x2) and
// component 2 (x3, x4, x5), oldest first.
using MrgWords = std::array<std::int64_t, 6>;

// One step of MRG32k3a: advances x and gives the uniform of the new values.
double stepMrg(MrgWords& x);

class MrgBlock {
 public:
  static constexpr int kLanes = 8;
  static constexpr int kLaneSteps = 32;
  static constexpr int kSize = kLanes * kLaneSteps;

  // Nothing is drawn until the first uniform is asked for.
  explicit MrgBlock(const MrgWords& state) : origin_(state), end_(state) {}

  double next() {
    if (used_ == filled_) refill();
    return uniforms_[used_++];
  }
  // The state after the uniforms handed out so far.
  MrgWords state() const;

 private:
  // Moves on to the state after the block and fills the next one.
  void refill();

  MrgWords origin_;  // the state before uniforms_[0]
  MrgWords end_;     // the state after the last uniform of the block
  int used_ = 0;
  int filled_ = 0;
  std::array<double, kSize> uniforms_;
};

}  // namespace kelvo
