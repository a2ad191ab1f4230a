#pragma once
// The number of draws a statistical sampling test takes. AddressSanitizer
// makes every draw many times dearer, so its builds take a fiftieth of the
// full count. The tests' bounds are a number of standard errors of the
// sample itself, which widen as the sample shrinks: they stay valid.

#include "support/AddressSanitizer.h"

#include <cstdint>

namespace kelvo::test {

#ifdef KELVO_TEST_ADDRESS_SANITIZER
inline constexpr std::int32_t kSamplingDrawsDivisor = 50;
#else
inline constexpr std::int32_t kSamplingDrawsDivisor = 1;
#endif

// The draws of a test whose full sample is `full` values.
constexpr std::int32_t samplingDraws(std::int32_t full) { return full / kSamplingDrawsDivisor; }

}  // namespace kelvo::test
