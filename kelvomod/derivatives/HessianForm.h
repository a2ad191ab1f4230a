#pragma once
// The Hessian payloads: a formula's value, its first partial derivatives
// and its full matrix of second partial derivatives with respect to the
// model's decision variables 1..n, dense (grad and hess) or sparse
// (sparseGrad and sparseHess; DerivativeStorage.h). Entry is double for
// kind 10 and Interval for kind 14.

#include "kelvomod/derivatives/DerivativeStorage.h"
#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/ValuePayload.h"
#include "platform/os/ParallelFor.h"

#include <cstdint>
#include <memory>

namespace kelvo {

template <class Entry, class GradientMap, class HessianMap, ValueKind Kind>
class HessianForm : public ValuePayload {
 public:
  // Sizes the payload for n variables by the shared rule; false with error
  // 2 recorded when the room cannot be had.
  bool resize(std::int32_t n, Context* c) override {
    context = c;
    return sizeDerivativeArrays<Entry>(c, n, grad, &hess, varCount, capacity);
  }
  // Frees the arrays and empties the maps; value, varCount and capacity
  // stay.
  void release() override {
    grad.reset();
    hess.reset();
    sparseGrad.clear();
    sparseHess.clear();
  }
  // A deep copy: sized like the source, then its value and derivatives.
  // Nothing changes when the sizing fails.
  void assign(const HessianForm& source) {
    if (&source == this || !resize(source.varCount, source.context)) return;
    value = source.value;
    copyGradientEntries(varCount, source.grad.get(), source.sparseGrad, grad.get(), sparseGrad);
    if (hess && source.hess) {
      for (std::int32_t i = 1; i <= varCount; ++i)
        std::copy(source.hess[i] + 1, source.hess[i] + varCount + 1, hess[i] + 1);
    } else if (hess) {
      for (std::int32_t i = 1; i <= varCount; ++i)
        for (std::int32_t j = 1; j <= varCount; ++j) hess[i][j] = source.second(i, j);
    } else if (source.hess) {
      sparseHess.clear();
      for (std::int32_t i = 1; i <= varCount; ++i)
        for (std::int32_t j = 1; j <= varCount; ++j)
          if (!isZeroEntry(source.hess[i][j]))
            sparseHess.emplace(sparseHessianKey(i, j, varCount), source.hess[i][j]);
    } else {
      sparseHess = source.sparseHess;
    }
  }

  // Decision variable k with value x: the partial by k is 1 and every
  // other first and second partial 0 (dense: no entry is 1 when k lies
  // outside 1..varCount; sparse: the single entry k).
  void seedVariable(std::int32_t k, const Entry& x) {
    value = x;
    if (!grad) {
      sparseGrad.clear();
      sparseHess.clear();
      sparseGrad.emplace(k, pointEntry<Entry>(1));
      return;
    }
    for (std::int32_t i = 1; i <= varCount; ++i) {
      grad[i] = zeroEntry<Entry>();
      std::fill(hess[i] + 1, hess[i] + varCount + 1, zeroEntry<Entry>());
    }
    if (k >= 1 && k <= varCount) grad[k] = pointEntry<Entry>(1);
  }
  // The constant c: every derivative 0, dense rows cleared in parallel.
  // The payload keeps the size it has.
  void setConstant(const Entry& c) {
    value = c;
    if (!grad) {
      sparseGrad.clear();
      sparseHess.clear();
      return;
    }
    parallelFor(1, varCount + 1, [this](std::int32_t r) {
      grad[r] = zeroEntry<Entry>();
      std::fill(hess[r] + 1, hess[r] + varCount + 1, zeroEntry<Entry>());
    });
  }

  bool isDense() const { return grad != nullptr; }
  // The first and second partial derivatives in either storage.
  Entry partial(std::int32_t i) const {
    if (grad) return grad[i];
    const auto found = sparseGrad.find(i);
    return found == sparseGrad.end() ? zeroEntry<Entry>() : found->second;
  }
  Entry second(std::int32_t i, std::int32_t j) const {
    if (hess) return hess[i][j];
    const auto found = sparseHess.find(sparseHessianKey(i, j, varCount));
    return found == sparseHess.end() ? zeroEntry<Entry>() : found->second;
  }

  std::int32_t size() const override { return varCount; }
  void copyInto(Value& target) const override { copyPayloadInto(*this, Kind, target); }

  Entry value = zeroEntry<Entry>();
  std::unique_ptr<Entry[]> grad;  // entries 1..varCount; null: sparse
  SquareMatrix<Entry> hess;       // hess[i][j] for 1 <= i, j <= varCount
  std::int32_t varCount = 0;
  std::int32_t capacity = 0;
  GradientMap sparseGrad = newSparseMap<GradientMap>();
  HessianMap sparseHess = newSparseMap<HessianMap>();
  Context* context = nullptr;
};

class HessianValue : public HessianForm<double, SparseGradient, SparseHessian, kind::hessian> {};
class IntervalHessianValue : public HessianForm<Interval, SparseIntervalGradient,
                                                SparseIntervalHessian, kind::intervalHessian> {};

}  // namespace kelvo
