#pragma once
// Whether a parity-order quantile Q(y) = P(u) + G(u) L(y) keeps a positive
// slope on (0, 1) and in both tails: the stationary points of Q' (roots of
// Q'') are found by a cascade of root searches from the highest derivative
// down, and the slope is tested there and in the tail limits.
//
// P, G, nPoly, nLogit and the layout table are those of ParityDerivatives.h.

#include <cstdint>
#include <vector>

namespace kelvo {

// The sign (+1 or -1) of the d-th derivative of Q as y tends to 0 from above
// (resp. 1 from below), read from the first derivative of G there whose
// magnitude exceeds tol (the d-th one in any case; 0 there counts as
// negative). 0 for d < 0.
int derivativeSignAtZero(std::int32_t d, std::int32_t nPoly, const double *P, std::int32_t nLogit,
                         const double *G, double tol);
int derivativeSignAtOne(std::int32_t d, std::int32_t nPoly, const double *P, std::int32_t nLogit,
                        const double *G, double tol);

// A root of the d-th derivative of Q in (left, right), by five halvings and
// then Newton's method; NaN when the ends show no sign change or Newton
// leaves the bracket, does not settle or ends outside (0, 1).
double findDerivativeRoot(double left, double right, double ***table, std::int32_t d,
                          std::int32_t nPoly, const double *P, std::int32_t nLogit,
                          const double *G);
// Up to five halvings of [left, right]; true (both ends on the midpoint)
// when a midpoint's value is below 1e-6 in magnitude.
bool bisectDerivative(double &left, double &right, double &valueLeft, double &valueRight,
                      double ***table, std::int32_t d, std::int32_t nPoly, const double *P,
                      std::int32_t nLogit, const double *G);

using QuantileDerivativeFunction = double (*)(std::int32_t d, std::int32_t nPoly, const double *P,
                                              std::int32_t nLogit, const double *G, double ***table,
                                              double y);
// Newton's method on the d-th derivative from the middle of [left, right].
double newtonDerivativeRoot(double left, double right, QuantileDerivativeFunction evaluator,
                            std::int32_t d, std::int32_t nPoly, const double *P,
                            std::int32_t nLogit, const double *G, double ***table);

// Cuts a[0..k-1] to six decimals in place, then judges it. On true writes
// feasible = interiorOk && lowerOk && upperOk and each output that is
// given: the stationary points of Q' inside (1e-6, 0.999999), ascending,
// and Q' at each. False, writing nothing, for a missing a or a failed
// polynomial root search (a zero leading coefficient).
bool analyseFeasibility(std::int32_t k, double *a, bool &feasible, bool *interiorOk, bool *lowerOk,
                        bool *upperOk, std::vector<double> *stationary,
                        std::vector<double> *slopes);

}  // namespace kelvo
