#pragma once
// Details of the errors that decision tables, boxed functions and box
// iterators record: a name, or a formatted text, cut to 256 characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kDecisionDetailLimit = 256;

inline std::wstring decisionDetail(std::wstring_view text) {
  return std::wstring(text.substr(0, kDecisionDetailLimit));
}

}  // namespace kelvo
