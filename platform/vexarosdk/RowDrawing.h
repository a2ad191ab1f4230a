#pragma once
// Random choices of rows for the samplers and partitioners, from a seeded
// std::mt19937.

#include <cstddef>
#include <random>
#include <vector>

namespace Vexaro {

// count rows of pool: without replacement a uniform subset in the pool's
// order (count above the pool's size throws), with replacement uniform
// draws in draw order.
std::vector<std::size_t> drawnRows(std::vector<std::size_t> pool, std::size_t count,
                                   bool withReplacement, std::mt19937& random);
// The pool in a uniformly random order.
std::vector<std::size_t> shuffledRows(std::vector<std::size_t> pool, std::mt19937& random);
// 0, 1, ..., count - 1.
std::vector<std::size_t> allRows(std::size_t count);

}  // namespace Vexaro
