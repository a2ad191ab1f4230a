/*
 * Draws random numbers, matrices, samples and shuffles. Single numbers come from a generator kept
 * per thread, so each draw depends on those made before it on that thread. The matrix and sample
 * functions instead build a new generator from their seed, so their results depend only on their
 * arguments and do not disturb the per-thread sequence.
 */
#include "platform/pellum/UtilRandom.h"

#include "platform/pellum/Exception.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

constexpr unsigned int kDefaultSeed = 12345;

// The generator is built on a thread's first call, so threads need no lock, and each of them
// starts the same sequence from the same seed.
std::mt19937& threadGenerator() {
  thread_local std::mt19937 generator(kDefaultSeed);
  return generator;
}

// Always throws; the callers count on it not returning and go on without an else.
void refuse(const std::string& message) { throw Exception(message, InvalidData); }

// The numbers are drawn as one flat list and handed over together with order, so the sequence
// drawn for a seed does not depend on the order.
template <typename Distribution>
Matrix randomMatrix(int rows, int cols, MatrixOrderType order, Distribution distribution,
                    int seed) {
  Matrix m(rows, cols, 0.0, order);  // checks the sizes before drawing
  std::mt19937 generator(static_cast<unsigned int>(seed));
  Vector values(static_cast<std::size_t>(m.getNumElements()));
  for (double& v : values.items()) v = distribution(generator);
  return Matrix(rows, cols, values, order);
}

}  // namespace

double doubleRand() { return std::uniform_real_distribution<double>(0.0, 1.0)(threadGenerator()); }

double gaussian(double mean, double standardDeviation) {
  // Written as a negated >= so that NaN, which fails every comparison, is refused as well.
  if (!(standardDeviation >= 0.0)) refuse("A standard deviation must not be negative.");
  return std::normal_distribution<double>(mean, standardDeviation)(threadGenerator());
}

Matrix gaussianMatrix(int rows, int cols, MatrixOrderType order, double mean,
                      double standardDeviation, int seed) {
  if (!(standardDeviation >= 0.0)) refuse("A standard deviation must not be negative.");
  return randomMatrix(rows, cols, order, std::normal_distribution<double>(mean, standardDeviation),
                      seed);
}

Matrix uniformMatrix(int rows, int cols, MatrixOrderType order, double low, double high, int seed) {
  // Equal bounds are accepted; a NaN bound is refused, since the comparison is then false.
  if (!(low <= high)) refuse("The lower bound lies above the upper one.");
  return randomMatrix(rows, cols, order, std::uniform_real_distribution<double>(low, high), seed);
}

IntVector sample(int population, int count) { return sample(population, count, kDefaultSeed); }

IntVector sample(int population, int count, unsigned int seed) {
  return sample(population, count, seed, Sampling::WithoutReplacement);
}

IntVector sample(int population, int count, unsigned int seed, Sampling::ReplaceType replace) {
  if (population < 0 || count < 0) refuse("Sample sizes must not be negative.");
  if (replace == Sampling::WithoutReplacement && count > population) {
    refuse("Cannot draw " + std::to_string(count) + " of " + std::to_string(population) +
           " without replacement.");
  }
  if (replace == Sampling::WithReplacement && count > 0 && population == 0)
    refuse("Nothing to draw from.");
  std::mt19937 generator(seed);
  IntVector drawn(static_cast<std::size_t>(count));
  if (replace == Sampling::WithReplacement) {
    std::uniform_int_distribution<int> position(0, population - 1);
    for (int& p : drawn.items()) p = position(generator);
    return drawn;
  }
  // A shuffle stopped after count steps: step i swaps a random entry from i onward into place i,
  // so no position can be drawn twice. With population 5 and count 2, the picks come from places 0
  // to 4, then 1 to 4. As count is at most population here, the range is never empty.
  std::vector<int> positions(static_cast<std::size_t>(population));
  std::iota(positions.begin(), positions.end(), 0);
  for (int i = 0; i < count; ++i) {
    std::uniform_int_distribution<int> pick(i, population - 1);
    std::swap(positions[static_cast<std::size_t>(i)],
              positions[static_cast<std::size_t>(pick(generator))]);
    drawn.items()[static_cast<std::size_t>(i)] = positions[static_cast<std::size_t>(i)];
  }
  return drawn;
}

IntVector sample(const Vector& weights) { return sample(weights, kDefaultSeed); }

// Draws one position at a time and sets its weight to 0, so that the next draw is proportional to
// the weights that remain. An empty list gives an empty result.
IntVector sample(const Vector& weights, unsigned int seed) {
  std::vector<double> left = weights.items();
  for (double w : left) {
    if (!(w >= 0.0) || std::isinf(w)) refuse("Sampling weights must be finite and not negative.");
  }
  std::mt19937 generator(seed);
  IntVector order;
  for (std::size_t drawn = 0; drawn < left.size(); ++drawn) {
    // std::discrete_distribution needs a positive sum, so once only zero weights remain, their
    // positions are appended in ascending order. Weights {0, 2, 0} give 1 first, then 0 and 2.
    if (std::accumulate(left.begin(), left.end(), 0.0) == 0.0) {
      if (drawn == 0) refuse("The sampling weights are all 0.");
      for (std::size_t i = 0; i < left.size(); ++i) {
        if (std::find(order.items().begin(), order.items().end(), static_cast<int>(i)) ==
            order.items().end())
          order.push_back(static_cast<int>(i));
      }
      break;
    }
    std::discrete_distribution<int> pick(left.begin(), left.end());
    const int chosen = pick(generator);
    order.push_back(chosen);
    left[static_cast<std::size_t>(chosen)] = 0.0;
  }
  return order;
}

IntVector shuffle(const IntVector& values, unsigned int seed) {
  // Shuffles a copy, leaving the caller's list as it was.
  return IntVector(values).shuffle(seed);
}
Vector shuffle(const Vector& values, unsigned int seed) { return Vector(values).shuffle(seed); }
StringVector shuffle(const StringVector& values, unsigned int seed) {
  return StringVector(values).shuffle(seed);
}

}  // namespace Vexaro::Util
