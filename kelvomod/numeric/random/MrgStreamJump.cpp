#include "kelvomod/numeric/random/MrgStreamJump.h"

#include "kelvomod/numeric/random/MrgConstants.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double kM1 = static_cast<double>(kMrgModulus1);
constexpr double kM2 = static_cast<double>(kMrgModulus2);
constexpr double kTwo17 = 131072.0;
constexpr double kTwo53 = 9007199254740992.0;

using JumpMatrix = double[3][3];

// The transition matrices of the two components raised to the power 2^127,
// modulo m1 and m2 (the published stream-jump matrices of MRG32k3a).
constexpr JumpMatrix kJump1 = {{2427906178.0, 3580155704.0, 949770784.0},
                               {226153695.0, 1230515664.0, 3580155704.0},
                               {1988835001.0, 986791581.0, 1230515664.0}};
constexpr JumpMatrix kJump2 = {{1464411153.0, 277697599.0, 1610723613.0},
                               {32183930.0, 1464411153.0, 1022607788.0},
                               {2824425944.0, 32183930.0, 2093834863.0}};

// a * s + c modulo m, exact in doubles: a product beyond 2^53 is split at 2^17.
double mulMod(double a, double s, double c, double m) {
  double v = a * s + c;
  if (v >= kTwo53 || v <= -kTwo53) {
    const double a1 = std::trunc(a / kTwo17);
    const double a0 = a - kTwo17 * a1;
    const double w = reduceModulo(a1 * s, m);
    v = kTwo17 * w + a0 * s + c;
  }
  v = reduceModulo(v, m);
  if (v < 0.0) v += m;
  return v;
}

void jumpComponent(const JumpMatrix& a, double* x, double m) {
  double out[3];
  for (int i = 0; i < 3; ++i) {
    double r = mulMod(a[i][0], x[0], 0.0, m);
    r = mulMod(a[i][1], x[1], r, m);
    out[i] = mulMod(a[i][2], x[2], r, m);
  }
  for (int i = 0; i < 3; ++i) x[i] = out[i];
}

}  // namespace

void jumpMrgStreamState(MrgState& state) {
  jumpComponent(kJump1, state.data(), kM1);
  jumpComponent(kJump2, state.data() + 3, kM2);
}

}  // namespace kelvo
