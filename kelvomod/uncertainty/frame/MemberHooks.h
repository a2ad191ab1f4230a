#pragma once
// The hooks of a distribution member row in their common shapes: the class
// built from the first K parameters, and the draw and sum operations of the
// generator called with the first K parameters in argument order followed
// by the request's bounds, shift and uniform number. Rows whose operations
// take their parameters otherwise write their own hooks.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace kelvo::member_hooks {

using Parameters = DistributionMember::Parameters;

template <class Dist, std::size_t K>
std::unique_ptr<CDist> make(const Parameters& p) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> std::unique_ptr<CDist> {
    return std::make_unique<Dist>(p[I]...);
  }(std::make_index_sequence<K>{});
}

template <auto Draw, std::size_t K>
double draw(CVariateGenerator& g, const Parameters& p, const DrawRequest& d) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (g.*Draw)(p[I]..., d.lower, d.upper, d.shift, d.u, d.shiftedBounds);
  }(std::make_index_sequence<K>{});
}

// The sum of a family without an exact form.
template <auto Sum, std::size_t K>
double sum(CVariateGenerator& g, const Parameters& p, const DrawRequest& d,
           const CompoundRequest& c) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (g.*Sum)(p[I]..., d.lower, d.upper, d.shift, d.u, c.count, c.deductible, c.limit,
                    d.shiftedBounds);
  }(std::make_index_sequence<K>{});
}

// The sum of a family with an exact form: the plain-count byte stands
// between u and the count.
template <auto Sum, std::size_t K>
double plainSum(CVariateGenerator& g, const Parameters& p, const DrawRequest& d,
                const CompoundRequest& c) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (g.*Sum)(p[I]..., d.lower, d.upper, d.shift, d.u, c.countIsPlain, c.count,
                    c.deductible, c.limit, d.shiftedBounds);
  }(std::make_index_sequence<K>{});
}

// The row of a member whose class takes its K parameters in argument order,
// with the draw and sum hooks given.
template <class Dist, std::size_t K>
constexpr DistributionMember rowWithHooks(std::int32_t code, const wchar_t* name,
                                          DistKind distKind, DistributionMember::DrawFn drawFn,
                                          DistributionMember::SumFn sumFn) {
  DistributionMember m;
  m.code = code;
  m.name = name;
  m.distKind = distKind;
  m.parameterCount = static_cast<std::int32_t>(K);
  m.minimumArguments = static_cast<std::int32_t>(K);
  m.make = make<Dist, K>;
  m.draw = drawFn;
  m.sum = sumFn;
  return m;
}

// The same when the generator operations take the K parameters first;
// PlainCount: the sum has an exact form (plainSum), else sum.
template <class Dist, std::size_t K, auto Draw, auto Sum, bool PlainCount = false>
constexpr DistributionMember row(std::int32_t code, const wchar_t* name, DistKind distKind) {
  if constexpr (PlainCount)
    return rowWithHooks<Dist, K>(code, name, distKind, draw<Draw, K>, plainSum<Sum, K>);
  else
    return rowWithHooks<Dist, K>(code, name, distKind, draw<Draw, K>, sum<Sum, K>);
}

// The uniform families draw on the overlap of [p[0], p[1]] and the draw
// bounds, moved by the shift, from the variable's generator stream; bounds
// stated for the shifted value are not moved back (they act as plain
// bounds).
struct UniformInterval {
  UniformInterval(const Parameters& p, const DrawRequest& d)
      : start(std::max(p[0], d.lower) + d.shift), end(std::min(p[1], d.upper) + d.shift) {}
  double start;
  double end;
};

template <bool Integer>
double uniformDraw(CVariateGenerator& g, const Parameters& p, const DrawRequest& d) {
  const UniformInterval i(p, d);
  return g.drawUniform(i.start, i.end, Integer, d.u, d.variableIndex);
}

template <bool Integer>
double uniformSum(CVariateGenerator& g, const Parameters& p, const DrawRequest& d,
                  const CompoundRequest& c) {
  const UniformInterval i(p, d);
  return g.sumUniform(i.start, i.end, Integer, d.u, c.count, c.deductible, c.limit,
                      d.variableIndex);
}

// A count parameter truncated toward zero to 32 bits; NaN and values beyond
// the 32-bit range become -2147483648, which no count check accepts.
inline std::int32_t truncatedCount(double x) {
  constexpr double kLimit = 2147483648.0;
  if (!(std::fabs(x) < kLimit)) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

}  // namespace kelvo::member_hooks
