#pragma once
// The values of a costly function at its most recent arguments, kept per
// thread. Loops over many points of one distribution ask for the same shape
// terms (ln B(a, b), the Stirling errors and logarithms of a, b and a + b)
// at every point;
// a repeat of bit-identical arguments returns the kept value.

#include <array>
#include <cstddef>
#include <cstring>

namespace kelvo {

template <std::size_t N, typename Value = double>
class RecentValue {
 public:
  template <typename Compute>
  Value get(const std::array<double, N>& args, Compute compute) {
    for (std::size_t k = 0; k < filled_; ++k)
      if (std::memcmp(args_[k].data(), args.data(), sizeof args) == 0) return values_[k];
    const Value value = compute();
    args_[next_] = args;
    values_[next_] = value;
    next_ = (next_ + 1) % kKept;
    if (filled_ < kKept) ++filled_;
    return value;
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::array<std::array<double, N>, kKept> args_{};
  std::array<Value, kKept> values_{};
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
};

}  // namespace kelvo
