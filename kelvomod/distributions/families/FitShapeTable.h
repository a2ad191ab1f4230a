#pragma once
// The shape table that the gamma, Erlang and Pearson V fits share: for a
// grid of values G from 0.01 to 50, the gamma shape a with
// ln a - psi(a) = 1/G (the likelihood equation with t = 1/G).

namespace kelvo {

struct FitShapeRow {
  double g;      // grid value
  double shape;  // its shape, three decimals
};

inline constexpr int kFitShapeRows = 123;
extern const FitShapeRow kFitShapeTable[kFitShapeRows];

// The shape at f, interpolated linearly between grid values: 0.01 for
// f <= 0.01, 25.166 for f >= 50. A NaN f matches no row: false, shape
// unchanged.
bool lookupFitShape(double f, double& shape);

}  // namespace kelvo
