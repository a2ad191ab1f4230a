#pragma once
// The mixed Hessian over the two variable groups of a thread's derivative
// block: value, the first derivatives g[1..count] with respect to the
// first group, h[1..count] with respect to the second, and the mixed
// second derivatives M[i][j]. Entry is double for kind 9 and Interval for
// kind 13. Here it is storage, the seed and the constant; the kernels are
// MixedHessianKernels.h and IntervalMixedHessianKernels.h.

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/SizedEntries.h"
#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/ValuePayload.h"
#include "platform/os/ParallelFor.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace kelvo {

template <class Entry, ValueKind Kind>
class MixedHessianForm : public ValuePayload {
 public:
  // Room for n variables per group (arrays only grow); error 2 and count 0
  // when it cannot be had.
  bool resize(std::int32_t n, Context* c) override {
    context = c;
    const std::size_t side = n > 0 ? static_cast<std::size_t>(n) : 0;
    // The block first: a size beyond memory fails before g and h grow.
    if (!growEntryArrays(c, side * side, mixed) || !growEntryArrays(c, side + 1, g, h)) {
      count = 0;
      return false;
    }
    count = n > 0 ? n : 0;
    return true;
  }
  void release() override {
    g = {};
    h = {};
    mixed = {};
    count = 0;
  }
  void assign(const MixedHessianForm& source) {
    if (&source == this || !resize(source.count, source.context)) return;
    value = source.value;
    // Row by row in parallel, as the kernels write them.
    parallelFor(1, count + 1, [this, &source](std::int32_t r) {
      g[static_cast<std::size_t>(r)] = source.g[static_cast<std::size_t>(r)];
      h[static_cast<std::size_t>(r)] = source.h[static_cast<std::size_t>(r)];
      std::copy_n(source.row(r), count, row(r));
    });
  }
  // The independent variable at position v of its group: g[v] = 1 when the
  // group is -1 (first) or 0 (both groups), h[v] = 1 when it is 1 (second)
  // or 0; every other entry 0.
  void seedVariable(std::int32_t v, std::int8_t group, const Entry& x) {
    value = x;
    for (std::int32_t i = 1; i <= count; ++i) {
      g[static_cast<std::size_t>(i)] = unit(i == v && (group == -1 || group == 0));
      h[static_cast<std::size_t>(i)] = unit(i == v && (group == 1 || group == 0));
    }
    const std::size_t side = static_cast<std::size_t>(count);
    std::fill_n(mixed.begin(), side * side, unit(false));
  }
  // The constant c: value c, every derivative 0 over rows and columns
  // 1..count (rows cleared in parallel); the size stays.
  void setConstant(const Entry& c) {
    value = c;
    parallelFor(1, count + 1, [this](std::int32_t r) {
      g[static_cast<std::size_t>(r)] = unit(false);
      h[static_cast<std::size_t>(r)] = unit(false);
      std::fill_n(row(r), count, unit(false));
    });
  }
  // M[i][j] for 1 <= i, j <= count.
  const Entry& mixedAt(std::int32_t i, std::int32_t j) const { return row(i)[j - 1]; }
  // Row r of M (1 <= r <= count): element j - 1 is M[r][j].
  Entry* row(std::int32_t r) {
    return mixed.data() + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(count);
  }
  const Entry* row(std::int32_t r) const {
    return mixed.data() + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(count);
  }

  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override { copyPayloadInto(*this, Kind, target); }

  std::int32_t count = 0;
  Entry value{};
  std::vector<Entry> g;      // 1-based
  std::vector<Entry> h;      // 1-based
  std::vector<Entry> mixed;  // row-major, count x count
  Context* context = nullptr;

 private:
  static Entry unit(bool one) {
    if constexpr (std::is_same_v<Entry, double>)
      return one ? 1.0 : 0.0;
    else
      return Entry::fromScalar(one ? 1.0 : 0.0);
  }
};

class MixedHessianValue : public MixedHessianForm<double, kind::mixedHessian> {};
class IntervalMixedHessianValue : public MixedHessianForm<Interval, kind::intervalMixedHessian> {};

}  // namespace kelvo
