#pragma once
// The storage shared by the derivative payloads (kinds 7, 10, 11 and 14).
// Variables are numbered 1..n and entry 0 is never used. A payload is dense
// when its gradient array exists and sparse when it does not; then maps
// hold the non-zero partial derivatives and an absent key stands for 0
// ([0, 0] for the interval kinds). Dense arrays only grow. Whether a sized
// payload is dense or sparse follows the calling thread's sparse flag.

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/SparseEntryMap.h"
#include "kelvomod/derivatives/interval/IntervalMatrix.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kelvo {

// Sparse first derivatives: variable index to partial derivative.
using SparseGradient = SparseEntryMap<std::int32_t, double>;
using SparseIntervalGradient = SparseEntryMap<std::int32_t, Interval>;
// Sparse second derivatives, keyed by sparseHessianKey; both (i, j) and
// (j, i) are present.
using SparseHessian = SparseEntryMap<std::int64_t, double>;
using SparseIntervalHessian = SparseEntryMap<std::int64_t, Interval>;

// A new map: it allocates nothing until its second entry (a dense payload
// never has one).
template <class Map>
Map newSparseMap() {
  return Map();
}

// The key of Hessian entry (i, j) of n variables: (i - 1) n + (j - 1),
// computed in 64 bits so that no n overflows it.
inline std::int64_t sparseHessianKey(std::int32_t i, std::int32_t j, std::int32_t n) {
  return (static_cast<std::int64_t>(i) - 1) * n + (static_cast<std::int64_t>(j) - 1);
}

// The entry that stands for an absent key.
template <class Entry>
Entry zeroEntry() {
  if constexpr (std::is_same_v<Entry, double>)
    return 0.0;
  else
    return Entry::fromScalar(0);
}

// The entry of the number c ([c, c] for the interval kinds).
template <class Entry>
Entry pointEntry(double c) {
  if constexpr (std::is_same_v<Entry, double>)
    return c;
  else
    return Entry::fromScalar(c);
}

template <class Entry>
bool isZeroEntry(const Entry& e) {
  if constexpr (std::is_same_v<Entry, double>)
    return e == 0;
  else
    return Interval::equalsPoint(e, 0);
}

// The square matrix of a Hessian: one block of (n + 1)^2 entries, all zero,
// with row pointers (row 0 and column 0 unused); empty when not allocated.
template <class Entry>
class SquareMatrix {
 public:
  SquareMatrix() = default;
  ~SquareMatrix() { reset(); }
  SquareMatrix(SquareMatrix&& other) noexcept : rows_(std::exchange(other.rows_, nullptr)) {}
  SquareMatrix& operator=(SquareMatrix&& other) noexcept {
    if (this != &other) {
      reset();
      rows_ = std::exchange(other.rows_, nullptr);
    }
    return *this;
  }

  // False, and nothing allocated, when the matrix cannot be had.
  bool allocate(std::int32_t n) {
    reset();
    if constexpr (std::is_same_v<Entry, double>)
      return allocDoubleMatrix(n, n, rows_);
    else
      return allocIntervalMatrix(n, n, rows_);
  }
  void reset() {
    if constexpr (std::is_same_v<Entry, double>)
      freeDoubleMatrix(rows_);
    else
      freeIntervalMatrix(rows_);
  }
  explicit operator bool() const { return rows_ != nullptr; }
  Entry* operator[](std::int32_t i) const { return rows_[i]; }

 private:
  Entry** rows_ = nullptr;
};

// Whether the calling thread sizes derivative payloads sparse.
inline bool threadSizesSparse(const Context* context) {
  if (!context) return false;
  const ThreadSlotState* s = context->slotState(context->threadIndex());
  return s ? s->sparseAnalysis : context->sparseAnalysis;
}

// Whether the dense arrays of n variables (with the Hessian, n + 1 squared
// entries) can be asked for: n at least 0 and no size beyond what an
// allocation can name.
template <class Entry>
bool denseSizeFits(std::int32_t n, bool withHessian) {
  if (n < 0) return false;
  const auto side = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(Entry);
  return withHessian ? side <= limit / side : side <= limit;
}

// The sizing rule of the derivative payloads for n variables: the thread's
// sparse flag on gives sparse storage (the dense arrays freed, capacity
// kept); off, the arrays are kept when they hold n, else made anew (the
// gradient of kinds 7 and 10 uninitialised, interval entries and the
// Hessian zero). Without memory (or for an n no allocation can hold):
// error 2, varCount and capacity 0, false.
template <class Entry>
bool sizeDerivativeArrays(Context* context, std::int32_t n, std::unique_ptr<Entry[]>& grad,
                          SquareMatrix<Entry>* hess, std::int32_t& varCount,
                          std::int32_t& capacity) {
  const bool sparse = threadSizesSparse(context);
  const bool fits = denseSizeFits<Entry>(n, hess != nullptr);
  if (grad && (sparse || capacity < n || !fits)) {
    grad.reset();
    if (hess) hess->reset();
  }
  if (fits && sparse) {
    varCount = n;
    return true;
  }
  if (fits && !grad) {
    const auto entries = static_cast<std::size_t>(n) + 1;
    if constexpr (std::is_same_v<Entry, double>)
      grad.reset(new (std::nothrow) double[entries]);
    else
      grad.reset(new (std::nothrow) Entry[entries]);
    if (grad && hess && !hess->allocate(n)) grad.reset();
    if (grad) capacity = n;
  }
  if (!grad) {
    if (context) context->setError(kErrorNotEnoughMemory);
    varCount = 0;
    capacity = 0;
    return false;
  }
  varCount = n;
  return true;
}

// Copies the first derivatives of n variables, each side dense (an array)
// or sparse (a map), into the other's storage: a dense target takes the
// map's entries and zeros elsewhere, a sparse one the array's non-zero
// entries.
template <class Entry, class Map>
void copyGradientEntries(std::int32_t n, const Entry* fromGrad, const Map& fromMap, Entry* toGrad,
                         Map& toMap) {
  if (toGrad && fromGrad) {
    std::copy(fromGrad + 1, fromGrad + n + 1, toGrad + 1);
  } else if (toGrad) {
    std::fill(toGrad + 1, toGrad + n + 1, zeroEntry<Entry>());
    for (const auto& [i, g] : fromMap)
      if (i >= 1 && i <= n) toGrad[i] = g;
  } else if (fromGrad) {
    toMap.clear();
    for (std::int32_t i = 1; i <= n; ++i)
      if (!isZeroEntry(fromGrad[i])) toMap.emplace(i, fromGrad[i]);
  } else {
    toMap = fromMap;
  }
}

}  // namespace kelvo
