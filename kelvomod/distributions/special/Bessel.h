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

}  // namespace kelvo
