#pragma once
// The rounding direction of the calling thread's floating-point unit. Each
// thread has its own; the interval arithmetic switches it around the
// computation of a bound and always ends in round-to-nearest.

namespace platform::os {

enum class RoundingDirection { toNearest, downward, upward };

// Sets the calling thread's direction. The call is also a compiler barrier:
// no memory access moves across it.
void setRoundingDirection(RoundingDirection direction);

// The calling thread's direction in force.
RoundingDirection roundingDirection();

// A double the compiler must treat as unknown: arithmetic on it is neither
// folded at compile time nor moved across a switch of the direction.
inline double opaqueDouble(double x) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("" : "+x"(x));
#elif defined(__GNUC__)
  asm volatile("" : "+r"(x));
#else
  volatile double held = x;
  x = held;
#endif
  return x;
}

}  // namespace platform::os
