#pragma once
// The frame shared by the kernels of the mixed-Hessian payloads (kinds 9
// and 13, MixedHessianForm.h): the calling thread's scratch as the result
// area, grown to the operand's count when it is shorter, the hand-off of
// the result into a Value, and the loops over the rows of the mixed block.
// Every row r writes only g[r], h[r] and row r of M, so rows run in
// parallel without locks; what a row reads besides its own row is complete
// before the loop starts.

#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "platform/os/ParallelFor.h"

#include <cstdint>

namespace kelvo {

// The mixed-Hessian payload of a Value of kind 9 or 13 (bound to the
// Value's context when it was never sized).
template <class Payload>
Payload& mixedHessianPayloadOf(const Value& v) {
  auto& m = static_cast<Payload&>(*v.payload);
  if (!m.context) m.context = v.context;
  return m;
}

// The calling thread's scratch of kind k sized for x's count; null when
// there is none (error 2 recorded) or it cannot grow (error 2 recorded by
// the resize).
template <class Payload>
Payload* mixedHessianScratchFor(const Payload& x, ValueKind k) {
  Context* c = x.context;
  if (!c) return nullptr;
  auto* s = static_cast<Payload*>(c->derivativeScratch(k));
  if (!s) {
    c->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  return s->resize(x.count, c) ? s : nullptr;
}

// The scratch copied into the result Value; false when there was none.
template <class Payload>
bool handOffMixedHessian(const Payload* s, ValueKind k, Value& result) {
  if (!s) return false;
  s->copyInto(result);
  return result.kind == k && result.payload;
}

// Rows r = 1..count of s in one parallel loop.
template <class Payload, class Row>
void forEachMixedRow(const Payload& s, const Row& row) {
  parallelFor(1, s.count + 1, row);
}

// Every derivative of s is f of x's.
template <class Payload, class Rule>
void mixedLinearInto(Payload& s, const Payload& x, const Rule& f) {
  const std::int32_t n = x.count;
  forEachMixedRow(s, [&](std::int32_t r) {
    s.g[r] = f(x.g[r]);
    s.h[r] = f(x.h[r]);
    const auto* mx = x.row(r);
    auto* m = s.row(r);
    for (std::int32_t i = 0; i < n; ++i) m[i] = f(mx[i]);
  });
}

// Every derivative of s is both(x's, y's).
template <class Payload, class Both>
void mixedPairInto(Payload& s, const Payload& x, const Payload& y, const Both& both) {
  const std::int32_t n = x.count;
  forEachMixedRow(s, [&](std::int32_t r) {
    s.g[r] = both(x.g[r], y.g[r]);
    s.h[r] = both(x.h[r], y.h[r]);
    const auto* mx = x.row(r);
    const auto* my = y.row(r);
    auto* m = s.row(r);
    for (std::int32_t i = 0; i < n; ++i) m[i] = both(mx[i], my[i]);
  });
}

// f(x) by the chain rule: g[r] = first(gx[r]), h[r] = first(hx[r]) and
// M[r][i] = second(g[r], gx[r], hx[i], Mx[r][i]).
template <class Payload, class First, class Second>
void mixedChainInto(Payload& s, const Payload& x, const First& first, const Second& second) {
  const std::int32_t n = x.count;
  forEachMixedRow(s, [&](std::int32_t r) {
    const auto gxr = x.g[r];
    const auto gr = first(gxr);
    s.g[r] = gr;
    s.h[r] = first(x.h[r]);
    const auto* mx = x.row(r);
    auto* m = s.row(r);
    for (std::int32_t i = 1; i <= n; ++i) m[i - 1] = second(gr, gxr, x.h[i], mx[i - 1]);
  });
}

// The rules whose rows read the whole new h: first(false, i) = g[i] and
// first(true, i) = h[i] for every i on the calling thread, then
// M[r][i] = second(r, i) row by row in parallel.
template <class Payload, class First, class Second>
void mixedAfterSerialFirst(Payload& s, const First& first, const Second& second) {
  const std::int32_t n = s.count;
  for (std::int32_t i = 1; i <= n; ++i) {
    s.g[i] = first(false, i);
    s.h[i] = first(true, i);
  }
  forEachMixedRow(s, [&](std::int32_t r) {
    auto* m = s.row(r);
    for (std::int32_t i = 1; i <= n; ++i) m[i - 1] = second(r, i);
  });
}

}  // namespace kelvo
