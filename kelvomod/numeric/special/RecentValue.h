#pragma once
// The value of a costly function at its most recent arguments, kept per
// thread. Loops over many points of one distribution ask for the same shape
// terms (ln B(a, b), the Stirling error of a) at every point; a repeat of the
// bit-identical arguments returns the kept value.

#include <array>
#include <cstring>

namespace kelvo {

template <std::size_t N>
class RecentValue {
 public:
  template <typename Compute>
  double get(const std::array<double, N>& args, Compute compute) {
    if (!filled_ || std::memcmp(args_.data(), args.data(), sizeof args_) != 0) {
      value_ = compute();
      args_ = args;
      filled_ = true;
    }
    return value_;
  }

 private:
  std::array<double, N> args_{};
  double value_ = 0.0;
  bool filled_ = false;
};

}  // namespace kelvo
