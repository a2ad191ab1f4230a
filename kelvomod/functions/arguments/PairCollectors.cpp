// collectNumberPairs and collectValuePairs: the usable pairs of two
// arguments, walked alike.
#include "kelvomod/functions/arguments/CollectorKinds.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/arguments/ValueCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// Hands every usable pair of x and y to take(a, b), which answers false
// when it cannot take the pair (#VALUE!). The status: TRUE when at least
// one pair was taken, else the error (#N/A for different cell counts,
// #DIV/0! for no usable pair, the first error cell, x before y).
template <class Take>
Value* walkUsablePairs(FunctionCall& call, const Value& x, const Value& y, CollectMode mode,
                       Take take) {
  const std::int64_t count = pairCellCount(x);
  if (count != pairCellCount(y)) return call.error(errorvalue::na);
  std::int64_t taken = 0;
  if (x.kind == kind::array && y.kind == kind::array) {
    const bool emptiesCount = mode == 1 && count > 1;
    for (std::int64_t k = 0; k < count; ++k) {
      const Value& a = pairCell(x, k);
      const Value& b = pairCell(y, k);
      if (a.kind == kind::error) return call.copyOf(a);
      if (b.kind == kind::error) return call.copyOf(b);
      if (isBooleanOrText(a) || isBooleanOrText(b)) {
        if (mode == 0 && count > 1) continue;
        return call.error(forbiddenTextError(mode));
      }
      if (!emptiesCount && (a.kind == kind::empty || b.kind == kind::empty)) continue;
      if (!take(a, b)) return call.error(errorvalue::value);
      ++taken;
    }
  } else {
    const Value& a = pairCell(x, 0);
    const Value& b = pairCell(y, 0);
    if (a.kind == kind::error) return call.copyOf(a);
    if (b.kind == kind::error) return call.copyOf(b);
    const auto unusable = [](const Value& v) {
      return v.kind == kind::empty || v.kind == kind::missing || isBooleanOrText(v);
    };
    if (unusable(a) || unusable(b) || !take(a, b)) return call.error(errorvalue::value);
    ++taken;
  }
  if (taken == 0) return call.error(errorvalue::div0);
  call.scratch.setBoolean(1);
  return call.result();
}

}  // namespace

Value* collectNumberPairs(const Value& x, const Value& y, CollectMode mode, NumberList& xs,
                          NumberList& ys, Context* ctx) {
  FunctionCall call(ctx);
  xs.assign(1, 0.0);
  ys.assign(1, 0.0);
  Value* status = walkUsablePairs(call, x, y, mode, [&](const Value& a, const Value& b) {
    if (a.kind > kind::number || b.kind > kind::number) return false;
    xs.push_back(a.number);
    ys.push_back(b.number);
    return true;
  });
  if (status->kind == kind::error) {
    xs.clear();
    ys.clear();
  }
  return status;
}

Value* collectValuePairs(const Value& x, const Value& y, CollectMode mode, ValueList& xs,
                         ValueList& ys, Context* ctx) {
  FunctionCall call(ctx);
  xs.clear();
  ys.clear();
  xs.emplace_back(ctx);
  ys.emplace_back(ctx);
  Value* status = walkUsablePairs(call, x, y, mode, [&](const Value& a, const Value& b) {
    xs.emplace_back(x.context).assign(a);
    ys.emplace_back(y.context).assign(b);
    return true;
  });
  if (status->kind == kind::error) {
    xs.clear();
    ys.clear();
  }
  return status;
}

}  // namespace kelvo
