#include "kelvomod/numeric/random/MrgBlock.h"

#include "kelvomod/numeric/random/MrgConstants.h"

namespace kelvo {

namespace {

// v mod m in [0, m). A constant modulus compiles to a multiplication.
template <std::int64_t m>
std::int64_t mrgResidue(std::int64_t v) {
  const std::int64_t r = v % m;
  return r < 0 ? r + m : r;
}

// --- Lane starts ---------------------------------------------------------------

// A 3 x 3 matrix over the residues modulo one component's modulus.
using LaneJump = std::array<std::array<std::uint64_t, 3>, 3>;

template <std::uint64_t m>
constexpr LaneJump jumpProduct(const LaneJump& a, const LaneJump& b) {
  LaneJump c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] = (c[i][j] + a[i][k] * b[k][j] % m) % m;
  return c;
}

template <std::uint64_t m>
constexpr LaneJump jumpPower(LaneJump a, std::uint64_t e) {
  LaneJump r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (; e > 0; e >>= 1) {
    if (e & 1) r = jumpProduct<m>(r, a);
    a = jumpProduct<m>(a, a);
  }
  return r;
}

// Lane j starts j * kLaneSteps steps after the block's origin: the step
// matrix, (x[n-3], x[n-2], x[n-1]) to (x[n-2], x[n-1], x[n]), to that power.
template <std::uint64_t m>
constexpr std::array<LaneJump, MrgBlock::kLanes> laneJumps(const LaneJump& step) {
  std::array<LaneJump, MrgBlock::kLanes> jumps{};
  for (int j = 0; j < MrgBlock::kLanes; ++j)
    jumps[j] = jumpPower<m>(step, static_cast<std::uint64_t>(j) * MrgBlock::kLaneSteps);
  return jumps;
}
constexpr auto kLaneJumps1 =
    laneJumps<kMrgModulus1>({{{0, 1, 0}, {0, 0, 1}, {kMrgModulus1 - kMrgA13, kMrgA12, 0}}});
constexpr auto kLaneJumps2 =
    laneJumps<kMrgModulus2>({{{0, 1, 0}, {0, 0, 1}, {kMrgModulus2 - kMrgA23, 0, kMrgA21}}});

// --- Lanes side by side ----------------------------------------------------------

// Two lanes in one register. More lanes would not stay in the registers.
using LanePair = double __attribute__((vector_size(2 * sizeof(double))));
using QuotientPair = std::int32_t __attribute__((vector_size(2 * sizeof(std::int32_t))));
using PairMask = std::int64_t __attribute__((vector_size(2 * sizeof(std::int64_t))));
constexpr int kPairs = MrgBlock::kLanes / 2;

// The three latest values of one component in every lane, oldest first.
struct LaneWords {
  LanePair v[3][kPairs];
  double lane(int i, int j) const { return v[i][j / 2][j % 2]; }
};

// Every lane of a component at its start: the jump applied to the origin's
// words, each product (below 2^64) reduced on its own.
template <std::int64_t m>
LaneWords startLanes(const std::array<LaneJump, MrgBlock::kLanes>& jumps,
                     const std::int64_t* origin) {
  constexpr std::uint64_t um = static_cast<std::uint64_t>(m);
  std::uint64_t x[3];
  for (int i = 0; i < 3; ++i) x[i] = static_cast<std::uint64_t>(mrgResidue<m>(origin[i]));
  LaneWords lanes;
  for (int j = 0; j < MrgBlock::kLanes; ++j)
    for (int i = 0; i < 3; ++i) {
      const LaneJump& a = jumps[j];
      const std::uint64_t w =
          j == 0 ? x[i] : (a[i][0] * x[0] % um + a[i][1] * x[1] % um + a[i][2] * x[2] % um) % um;
      lanes.v[i][j / 2][j % 2] = static_cast<double>(static_cast<std::int64_t>(w));
    }
  return lanes;
}

// m in the lanes where the mask is set, else 0.
inline LanePair maskedConstant(PairMask mask, double m) {
  const LanePair both = {m, m};
  return reinterpret_cast<LanePair>(mask & reinterpret_cast<PairMask>(both));
}

// One step of a component in two lanes: a x[n-lag] - b x[n-3] mod m. The
// values are whole numbers below 2^53 throughout, so double arithmetic is
// exact; the quotient, below 2^21 in magnitude, may be one off from the
// rounded inverse, which the two corrections absorb.
template <int lag>
LanePair stepPair(LanePair& x0, LanePair& x1, LanePair& x2, double a, double b, double m) {
  const LanePair p = a * (lag == 1 ? x2 : x1) - b * x0;
  const LanePair quotient =
      __builtin_convertvector(__builtin_convertvector(p * (1.0 / m), QuotientPair), LanePair);
  LanePair r = p - quotient * m;
  r += maskedConstant(r < 0.0, m);
  r -= maskedConstant(r >= m, m);
  x0 = x1;
  x1 = x2;
  x2 = r;
  return r;
}

}  // namespace

double stepMrg(MrgWords& x) {
  const std::int64_t p1 = mrgResidue<kMrgModulus1>(kMrgA12 * x[1] - kMrgA13 * x[0]);
  x[0] = x[1];
  x[1] = x[2];
  x[2] = p1;
  const std::int64_t p2 = mrgResidue<kMrgModulus2>(kMrgA21 * x[5] - kMrgA23 * x[3]);
  x[3] = x[4];
  x[4] = x[5];
  x[5] = p2;
  return static_cast<double>(p1 - p2 + (p1 > p2 ? 0 : kMrgModulus1)) * kMrgScale;
}

MrgWords MrgBlock::state() const {
  MrgWords x = origin_;
  for (int i = 0; i < used_; ++i) stepMrg(x);
  return x;
}

void MrgBlock::refill() {
  origin_ = end_;
  LaneWords c1 = startLanes<kMrgModulus1>(kLaneJumps1, origin_.data());
  LaneWords c2 = startLanes<kMrgModulus2>(kLaneJumps2, origin_.data() + 3);
  constexpr double m1 = static_cast<double>(kMrgModulus1);
  constexpr double m2 = static_cast<double>(kMrgModulus2);
  constexpr double a12 = static_cast<double>(kMrgA12), a13 = static_cast<double>(kMrgA13);
  constexpr double a21 = static_cast<double>(kMrgA21), a23 = static_cast<double>(kMrgA23);
  for (int t = 0; t < kLaneSteps; ++t)
    for (int k = 0; k < kPairs; ++k) {
      const LanePair p1 = stepPair<2>(c1.v[0][k], c1.v[1][k], c1.v[2][k], a12, a13, m1);
      const LanePair p2 = stepPair<1>(c2.v[0][k], c2.v[1][k], c2.v[2][k], a21, a23, m2);
      // p1 - p2, plus m1 unless positive: a whole number, scaled exactly as
      // one step at a time scales it.
      const LanePair d = p1 - p2;
      const LanePair u = (d + maskedConstant(d <= 0.0, m1)) * kMrgScale;
      uniforms_[2 * k * kLaneSteps + t] = u[0];
      uniforms_[(2 * k + 1) * kLaneSteps + t] = u[1];
    }
  for (int i = 0; i < 3; ++i) {
    end_[i] = static_cast<std::int64_t>(c1.lane(i, kLanes - 1));
    end_[3 + i] = static_cast<std::int64_t>(c2.lane(i, kLanes - 1));
  }
  used_ = 0;
  filled_ = kSize;
}

}  // namespace kelvo
