#pragma once
// The error codes that the FEEL runtime records beyond the general ones.

#include "kelvomod/runtime/ErrorCode.h"

namespace kelvo {

inline constexpr ErrorCode kErrorFeelPathMisused = 243;
inline constexpr ErrorCode kErrorContextComponentArray = 257;
inline constexpr ErrorCode kErrorFeelFor = 263;
inline constexpr ErrorCode kErrorFeelSomeEvery = 264;
inline constexpr ErrorCode kErrorRangeBounds = 265;
inline constexpr ErrorCode kErrorBoxLanguage = 288;
inline constexpr ErrorCode kErrorFilterMisused = 318;

}  // namespace kelvo
