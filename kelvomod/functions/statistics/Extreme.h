#pragma once
// Which extreme a function of the maximum and minimum family takes, with
// the names its analysis operations and diagnostics use.

namespace kelvo {

struct Extreme {
  bool maximum;
  const wchar_t* name;  // "MAX" or "MIN"
  // Whether a is beyond b (larger for the maximum, smaller for the minimum).
  bool beyond(double a, double b) const { return maximum ? a > b : a < b; }
  // The start of a running extreme: beyond it every finite number lies.
  double start() const;
};

inline constexpr Extreme kMaximum{true, L"MAX"};
inline constexpr Extreme kMinimum{false, L"MIN"};

}  // namespace kelvo
