#pragma once
// The four numeric constants the whole model-language library shares.

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

inline constexpr double NEG_INFINITY = -kInf;
inline constexpr double POS_INFINITY = kInf;
inline constexpr double QUIET_NAN = kNaN;
// The sine, cosine and their relatives refuse arguments at or beyond 2^27
// in magnitude, where a double has too few fraction bits left for a
// meaningful angle: they give QUIET_NAN (an error value in a formula).
inline constexpr double TRIG_ARG_LIMIT = 134217728.0;

}  // namespace kelvo
