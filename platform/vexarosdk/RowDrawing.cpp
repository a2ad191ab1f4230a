/*
 * Draws, shuffles and lists row numbers. The caller's generator is advanced by the draws, so for a
 * given seed the order of calls decides the rows. The draw without replacement picks positions in
 * the pool, not its values.
 */
#include "platform/vexarosdk/RowDrawing.h"

#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <numeric>

namespace Vexaro {

std::vector<std::size_t> drawnRows(std::vector<std::size_t> pool, std::size_t count,
                                   bool withReplacement, std::mt19937& random) {
  if (withReplacement) {
    if (pool.empty() && count > 0) throwBadModelInput("There are no rows to draw from.");
    // An empty pool gets here when count is 0, and its size minus one would wrap.
    std::uniform_int_distribution<std::size_t> pick(0, pool.empty() ? 0 : pool.size() - 1);
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < count; ++i) drawn.push_back(pool[pick(random)]);
    return drawn;
  }
  if (count > pool.size())
    throwBadModelInput("The sample is larger than the rows it is drawn from.");
  // The first count positions of a partial Fisher-Yates shuffle, in the
  // pool's order.
  std::vector<std::size_t> positions = allRows(pool.size());
  // Positions before i stay fixed. With pool 4, 7, 9 and count 2, drawn positions 2, 0 are sorted
  // to 0, 2 and give 4, 9.
  for (std::size_t i = 0; i < count; ++i) {
    std::uniform_int_distribution<std::size_t> pick(i, positions.size() - 1);
    std::swap(positions[i], positions[pick(random)]);
  }
  positions.resize(count);
  std::sort(positions.begin(), positions.end());
  std::vector<std::size_t> drawn;
  for (std::size_t position : positions) drawn.push_back(pool[position]);
  return drawn;
}

std::vector<std::size_t> shuffledRows(std::vector<std::size_t> pool, std::mt19937& random) {
  std::shuffle(pool.begin(), pool.end(), random);
  return pool;
}

std::vector<std::size_t> allRows(std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return rows;
}

}  // namespace Vexaro
