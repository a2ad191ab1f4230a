#pragma once
// The seed that a uniform generator actually uses.

#include <cstdint>

namespace kelvo {

// |seed| for a non-zero seed (the most negative value stays as it is); for 0
// a time-based seed from the high-resolution counter and the calendar time,
// never built twice from the same counter reading and never 0. A
// time-based seed may be negative.
std::int32_t resolveSeed(std::int32_t seed);

}  // namespace kelvo
