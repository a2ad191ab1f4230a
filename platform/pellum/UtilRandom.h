#pragma once
// Random numbers, matrices and samples. The generators are Mersenne twisters:
// the same seed gives the same numbers; doubleRand and gaussian draw from
// one generator per thread, seeded 12345 when the thread first draws.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

namespace Vexaro {

namespace Sampling {
enum ReplaceType : unsigned char { WithoutReplacement = 0, WithReplacement = 1 };
}  // namespace Sampling

namespace Util {

// Uniform in [0, 1); normal with the given mean and standard deviation.
double doubleRand();
double gaussian(double mean = 0.0, double standardDeviation = 1.0);
// rows x cols matrices of normal or uniform [low, high) numbers in the given
// order. Negative sizes, too many elements, a negative standard deviation or
// low above high throw.
Matrix gaussianMatrix(int rows, int cols, MatrixOrderType order, double mean = 0.0,
                      double standardDeviation = 1.0, int seed = 12345);
Matrix uniformMatrix(int rows, int cols, MatrixOrderType order, double low, double high,
                     int seed = 12345);
// count positions drawn from 0 .. population - 1, without replacement
// unless asked (seed 12345 when not given).
IntVector sample(int population, int count);
IntVector sample(int population, int count, unsigned int seed);
IntVector sample(int population, int count, unsigned int seed, Sampling::ReplaceType replace);
// All positions of the weights, in an order drawn with probabilities
// proportional to the weights (non-negative, not all 0).
IntVector sample(const Vector& weights);
IntVector sample(const Vector& weights, unsigned int seed);
IntVector shuffle(const IntVector& values, unsigned int seed);
Vector shuffle(const Vector& values, unsigned int seed);
StringVector shuffle(const StringVector& values, unsigned int seed);

}  // namespace Util
}  // namespace Vexaro
