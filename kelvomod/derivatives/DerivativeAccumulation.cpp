/*
 * Adds derivative terms into a running gradient or Hessian payload instead of building a new
 * payload for each partial sum. The two adding functions test kinds, payloads and the context's
 * mode, then the storage form and variable count, and write only after the last test has passed. A
 * false therefore leaves the total as it was, and the caller can still add the term another way.
 * Reserving room beforehand is optional and changes no value.
 */
#include "kelvomod/derivatives/DerivativeAccumulation.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cstddef>

namespace kelvo {
namespace {

// An absent key stands for 0, so a new key takes the scaled entry itself and a present one is
// added to: with scale 2, an entry 3 meeting a stored 5 leaves 11. An entry that sums to 0 stays
// in the map.
template <class Map>
void addEntries(Map& into, const Map& from, double scale = 1) {
  for (const auto& [k, e] : from) {
    const double w = scale * e;
    const auto [at, inserted] = into.try_emplace(k, w);
    if (!inserted) at->second += w;
  }
}

bool addGradient(GradientValue& t, const GradientValue& v) {
  if (t.isDense() != v.isDense() || t.varCount != v.varCount) return false;
  t.value += v.value;
  if (t.isDense())
    for (std::int32_t i = 1; i <= t.varCount; ++i) t.grad[i] += v.grad[i];
  else
    addEntries(t.sparseGrad, v.sparseGrad);
  return true;
}

// t + scale v, each entry of v scaled as the product kernels scale it (by
// 1 exactly for a plain sum).
bool addHessian(HessianValue& t, const HessianValue& v, double scale = 1) {
  // The variable count has to agree for sparse storage too, because it is part of the Hessian key:
  // key 3 is entry (2, 1) of three variables but entry (2, 2) of two.
  if (t.isDense() != v.isDense() || t.varCount != v.varCount) return false;
  t.value += scale * v.value;
  if (t.isDense()) {
    for (std::int32_t i = 1; i <= t.varCount; ++i) {
      t.grad[i] += scale * v.grad[i];
      for (std::int32_t j = 1; j <= t.varCount; ++j) t.hess[i][j] += scale * v.hess[i][j];
    }
  } else {
    addEntries(t.sparseGrad, v.sparseGrad, scale);
    addEntries(t.sparseHess, v.sparseHess, scale);
  }
  return true;
}

// Whether total takes terms in place in the context's mode.
bool addsInPlace(const Value& total) {
  const Context* c = total.context;
  return total.payload && c && !c->symbolicText && !threadRecordsOperations(*c);
}

template <class Payload>
void reserveSparseGradient(Payload& t, std::size_t terms) {
  if (t.isDense()) return;
  // A gradient has at most one entry per variable, so 1000 terms over 5 variables ask for 5 more
  // places, not 1000.
  const auto most = static_cast<std::size_t>(t.varCount < 0 ? 0 : t.varCount);
  t.sparseGrad.reserve(t.sparseGrad.size() + std::min(terms, most));
}

}  // namespace

void reserveDerivativeEntries(Value& total, std::size_t terms) {
  if (!addsInPlace(total)) return;
  if (total.kind == kind::hessian)
    reserveSparseGradient(static_cast<HessianValue&>(*total.payload), terms);
  else if (total.kind == kind::gradient)
    reserveSparseGradient(static_cast<GradientValue&>(*total.payload), terms);
}

bool addScaledDerivativesInPlace(Value& total, double scale, const Value& v) {
  if (total.kind != kind::hessian || v.kind != kind::hessian || !v.payload || !addsInPlace(total))
    return false;
  return addHessian(static_cast<HessianValue&>(*total.payload),
                    static_cast<const HessianValue&>(*v.payload), scale);
}

bool addDerivativesInPlace(Value& total, const Value& v) {
  if ((total.kind != kind::gradient && total.kind != kind::hessian) || !addsInPlace(total))
    return false;
  // A constant has zero derivatives, so only the value changes and the storage form does not
  // matter.
  if (v.kind == kind::number || v.kind == kind::integer) {
    if (total.kind == kind::gradient)
      static_cast<GradientValue&>(*total.payload).value += v.number;
    else
      static_cast<HessianValue&>(*total.payload).value += v.number;
    return true;
  }
  if (v.kind != total.kind || !v.payload) return false;
  if (total.kind == kind::gradient)
    return addGradient(static_cast<GradientValue&>(*total.payload),
                       static_cast<const GradientValue&>(*v.payload));
  return addHessian(static_cast<HessianValue&>(*total.payload),
                    static_cast<const HessianValue&>(*v.payload));
}

}  // namespace kelvo
