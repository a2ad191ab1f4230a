#pragma once
// J_n(x) and Y_n(x) of large integer order without walking every order:
// Debye's expansions where they hold (x clearly below or above n, or x far
// beyond n), and near the turning point x = n a short recurrence started
// from Debye's values just outside it (downward for J, upward for Y, the
// stable directions).

namespace kelvo {

// The smallest order BESSELJ and BESSELY take this path for; below it the C
// library's recurrence is quick enough. The routines themselves hold from
// order 1000 up (to about 1e-12 relative, the oscillating values relative to
// their envelope).
constexpr int kBesselLargeOrder = 10000;

double besselJLargeOrder(int n, double x);  // n >= 1000
double besselYLargeOrder(int n, double x);  // n >= 1000, x > 0

}  // namespace kelvo
