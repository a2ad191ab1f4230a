#pragma once
// A family's solver called over the slots of the entry table: its
// arguments are always p1, x1, ..., pn, xn, the G given-only quantities by
// value and the n natural parameters by reference.

#include "kelvomod/uncertainty/alt/AltEntryTable.h"

#include <cstddef>
#include <utility>

namespace kelvo::alt_hooks {

template <auto Solver, std::size_t N, std::size_t G>
AltSolverStatus solveWith(const AltPoints& pairs, AltValues& q) {
  const auto pairElement = [&](std::size_t i) {
    return i % 2 == 0 ? pairs[i / 2].p : pairs[i / 2].x;
  };
  return [&]<std::size_t... I, std::size_t... K, std::size_t... M>(
      std::index_sequence<I...>, std::index_sequence<K...>, std::index_sequence<M...>) {
    return Solver(pairElement(I)..., q[K]..., q[G + M]...);
  }
  (std::make_index_sequence<2 * N>{}, std::make_index_sequence<G>{}, std::make_index_sequence<N>{});
}

}  // namespace kelvo::alt_hooks
