#pragma once
// The walks over the partial derivatives that a gradient record stores,
// dense (grad[1..varCount]) or sparse (the sparseGrad map), shared by the
// gradient (kind 7) and interval-gradient (kind 11) kernels. A record has
// isDense(), varCount, grad and sparseGrad; its partials are numbers or
// intervals.

#include <algorithm>
#include <cstdint>

namespace kelvo {

// Calls visit(i, partial) for every partial that x stores.
template <class Record, class Visit>
void forEachStoredPartial(const Record& x, Visit visit) {
  if (x.isDense()) {
    for (std::int32_t i = 1; i <= x.varCount; ++i) visit(i, x.grad[i]);
  } else {
    for (const auto& [i, g] : x.sparseGrad) visit(i, g);
  }
}

// r' = f(x') entry by entry, in r's storage.
template <class Record, class Rule>
void mapStoredPartials(const Record& x, Record& r, Rule f) {
  if (r.isDense()) {
    for (std::int32_t i = 1; i <= x.varCount; ++i) r.grad[i] = f(x.grad[i]);
    return;
  }
  r.sparseGrad.clear();
  forEachStoredPartial(x, [&](std::int32_t i, const auto& g) { r.sparseGrad.emplace(i, f(g)); });
}

// Every partial of r is zero (the sparse map empty).
template <class Record, class Partial>
void zeroStoredPartials(Record& r, const Partial& zero) {
  if (r.isDense())
    std::fill(r.grad.get() + 1, r.grad.get() + r.varCount + 1, zero);
  else
    r.sparseGrad.clear();
}

// Two-operand partials: dense r' = both(x', y'); sparse, the entries of x
// become fromX(x') and then each entry w of y becomes withY(entry, w) where
// r has the entry, aloneY(w) where it has not.
template <class Record, class Both, class FromX, class WithY, class AloneY>
void combineStoredPartials(const Record& x, const Record& y, Record& r, Both both, FromX fromX,
                           WithY withY, AloneY aloneY) {
  if (r.isDense()) {
    for (std::int32_t i = 1; i <= x.varCount; ++i) r.grad[i] = both(x.grad[i], y.grad[i]);
    return;
  }
  r.sparseGrad.clear();
  forEachStoredPartial(x,
                       [&](std::int32_t i, const auto& g) { r.sparseGrad.emplace(i, fromX(g)); });
  forEachStoredPartial(y, [&](std::int32_t i, const auto& w) {
    const auto found = r.sparseGrad.find(i);
    if (found != r.sparseGrad.end())
      found->second = withY(found->second, w);
    else
      r.sparseGrad.emplace(i, aloneY(w));
  });
}

}  // namespace kelvo
