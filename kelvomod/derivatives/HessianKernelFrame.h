#pragma once
// The frame shared by the kernels of the Hessian payloads (kinds 10 and 14,
// HessianForm.h): the calling thread's scratch as the result area, the
// hand-off of the result into a Value, the parallel loop over dense rows
// and the building blocks of the sparse rules. Entries are added with + for
// kind 10 and with the outward-rounded interval sum for kind 14.

#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "platform/os/ParallelFor.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kelvo {

// The Hessian payload of a Value of kind 10 or 14 (bound to the Value's
// context when it was never sized).
template <class Payload>
Payload& hessianPayloadOf(const Value& v) {
  auto& h = static_cast<Payload&>(*v.payload);
  if (!h.context) h.context = v.context;
  return h;
}

// The calling thread's scratch of kind k, ready for x's variables in x's
// storage; null with error 2 when there is none that can hold them.
template <class Payload>
Payload* hessianScratchFor(const Payload& x, ValueKind k) {
  Context* c = x.context;
  if (!c) return nullptr;
  auto* s = static_cast<Payload*>(c->derivativeScratch(k));
  if (!s || s->isDense() != x.isDense() || (x.isDense() && s->capacity < x.varCount)) {
    c->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  s->varCount = x.varCount;
  s->context = c;
  return s;
}

// The scratch handed to the result Value; false when there was none.
template <class Payload>
bool handOffHessianScratch(const Payload* s, ValueKind k, Value& result) {
  if (!s) return false;
  s->copyInto(result);
  return result.kind == k && result.payload;
}

// The dense row loop: body(r) writes row r of the scratch (its gradient
// entry, unless computed before, and its Hessian row).
template <class Payload, class Body>
void forEachHessianRow(const Payload& s, const Body& body) {
  parallelFor(1, s.varCount + 1, body);
}

// The dense rows of the operations whose Hessian rows read the whole new
// gradient: grad(i) for every i first, on the calling thread, then
// entry(r, j) row by row in parallel.
template <class Payload, class Grad, class Entry>
void denseAfterSerialGradient(Payload& s, const Grad& grad, const Entry& entry) {
  const std::int32_t n = s.varCount;
  for (std::int32_t i = 1; i <= n; ++i) s.grad[i] = grad(i);
  forEachHessianRow(s, [&](std::int32_t r) {
    auto* h = s.hess[r];
    for (std::int32_t j = 1; j <= n; ++j) h[j] = entry(r, j);
  });
}

// Adds t to entry k of a sparse map, or inserts it when absent.
template <class Map, class Entry>
void accumulateEntry(Map& map, typename Map::key_type k, const Entry& t) {
  const auto [at, inserted] = map.try_emplace(k, t);
  if (inserted) return;
  if constexpr (std::is_same_v<Entry, double>)
    at->second += t;
  else
    Entry::addAssign(at->second, t);
}

// The map with f applied to every entry of from.
template <class Map, class Rule>
Map mappedEntries(const Map& from, const Rule& f) {
  Map to = newSparseMap<Map>();
  for (const auto& [k, e] : from) to.emplace(k, f(e));
  return to;
}

// Accumulates term(gi, gj) at (i, j) of n variables for every entry i of
// rows and j of columns.
template <class HessianMap, class GradientMap, class Term>
void accumulatePairs(HessianMap& h, const GradientMap& rows, const GradientMap& columns,
                     std::int32_t n, const Term& term) {
  for (const auto& [i, gi] : rows)
    for (const auto& [j, gj] : columns) accumulateEntry(h, sparseHessianKey(i, j, n), term(gi, gj));
}

// The sparse result maps moved into the scratch (built apart first, so an
// operand may be the scratch itself).
template <class Payload, class GradientMap, class HessianMap>
void storeSparseHessian(Payload& s, GradientMap g, HessianMap h) {
  s.sparseGrad = std::move(g);
  s.sparseHess = std::move(h);
}

// Where the pairs of the second-order term of a sparse rule come from:
// none, i and j both from the argument's gradient, or i from the result's
// and j from the argument's.
enum class HessianPairs { none, argument, result };

// f(X) by the chain rule with value v, in the scratch s. Dense row r:
// g[r] = grad(gX[r]), then H[r][j] = entry(g[r], gX[r], gX[j], HX[r][j]).
// Sparse: grad of each gradient entry, scale of each Hessian entry, then
// pair(gi, gj) accumulated over the pairs.
template <class Payload, class Grad, class Entry, class Scale, class Pair>
void chainRuleInto(Payload& s, const Payload& x, const Grad& grad, const Entry& entry,
                   const Scale& scale, HessianPairs pairs, const Pair& pair) {
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    forEachHessianRow(s, [&](std::int32_t r) {
      const auto gxr = x.grad[r];
      const auto gr = grad(gxr);
      s.grad[r] = gr;
      const auto* hx = x.hess[r];
      auto* h = s.hess[r];
      for (std::int32_t j = 1; j <= n; ++j) h[j] = entry(gr, gxr, x.grad[j], hx[j]);
    });
    return;
  }
  auto g = mappedEntries(x.sparseGrad, grad);
  auto h = mappedEntries(x.sparseHess, scale);
  if (pairs != HessianPairs::none)
    accumulatePairs(h, pairs == HessianPairs::result ? g : x.sparseGrad, x.sparseGrad, n, pair);
  storeSparseHessian(s, std::move(g), std::move(h));
}

// A result whose every derivative is f of x's (sign changes, scalings,
// additions of a constant), in the scratch s.
template <class Payload, class Rule>
void linearHessianInto(Payload& s, const Payload& x, const Rule& f) {
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    forEachHessianRow(s, [&](std::int32_t r) {
      s.grad[r] = f(x.grad[r]);
      for (std::int32_t j = 1; j <= n; ++j) s.hess[r][j] = f(x.hess[r][j]);
    });
  } else {
    storeSparseHessian(s, mappedEntries(x.sparseGrad, f), mappedEntries(x.sparseHess, f));
  }
}

// X + Y and X - Y in the scratch s: both(x', y') entry by entry; sparse,
// X's entries, then each entry w of Y combined with both where X has it,
// aloneY(w) where not.
template <class Payload, class Both, class AloneY>
void sumOfHessiansInto(Payload& s, const Payload& x, const Payload& y, const Both& both,
                       const AloneY& aloneY) {
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    forEachHessianRow(s, [&](std::int32_t r) {
      s.grad[r] = both(x.grad[r], y.grad[r]);
      for (std::int32_t j = 1; j <= n; ++j) s.hess[r][j] = both(x.hess[r][j], y.hess[r][j]);
    });
    return;
  }
  const auto combine = [&](auto map, const auto& from) {
    for (const auto& [k, w] : from) {
      const auto [at, inserted] = map.try_emplace(k, aloneY(w));
      if (!inserted) at->second = both(at->second, w);
    }
    return map;
  };
  storeSparseHessian(s, combine(x.sparseGrad, y.sparseGrad), combine(x.sparseHess, y.sparseHess));
}

}  // namespace kelvo
