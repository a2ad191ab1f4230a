#pragma once
// Modified Bessel functions of integer order, by the polynomial
// approximations of Abramowitz and Stegun 9.8.1 to 9.8.8 and, above order 1,
// Miller's downward recurrence (I) and the upward recurrence (K).

namespace kelvo {

double besselI0(double x);
double besselI1(double x);         // odd in x
double besselIn(int n, double x);  // n >= 2; 0 at x = 0
double besselK0(double x);         // x > 0
double besselK1(double x);         // x > 0
double besselKn(int n, double x);  // x > 0; K1 for n <= 1

// I_n(|x|), and so |J_n(x)|, lies below the smallest positive double, by
// the bound I_n(x) <= (x/2)^n / n! * e^(x^2 / (4(n + 1))): the orders up to
// 2^31 - 1 then need no recurrence.
bool besselOrderUnderflows(int n, double x);

}  // namespace kelvo
