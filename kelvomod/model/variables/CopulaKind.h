#pragma once
// The kind of a copula, from its type name (compared without regard to
// case): clayton 1, frank 2, gumbel 3, gauss/gaussian/normal 4, student/t 5,
// empirical 6, anything else 0.

#include <cstdint>
#include <string_view>

namespace kelvo {

std::int32_t copulaKindFromName(std::wstring_view name);

}  // namespace kelvo
