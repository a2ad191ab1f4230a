#pragma once
// Functions of a number applied to one number or to each element of a list
// or matrix, activation functions, and comparisons within a tolerance.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

Vector absolute(const Vector& values);
IntVector absolute(const IntVector& values);  // the most negative int throws
// Squares; an int square past 32 bits throws.
int sqr(int value);
double sqr(double value);
Vector sqr(const Vector& values);
IntVector sqr(const IntVector& values);
Matrix sqr(const Matrix& m);
double sqrt(int value);
double sqrt(double value);
Vector sqrt(const Vector& values);
Vector sqrt(const IntVector& values);
Matrix sqrt(const Matrix& m);
Vector exp(const Vector& values);
Matrix exp(const Matrix& m);
// The natural logarithm.
Vector ln(const Vector& values);
Matrix ln(const Matrix& m);
Vector power(const Vector& values, double exponent);
Vector power(const Vector& values, const Vector& exponents);
// NaN becomes 0, +-infinity the largest finite double of its sign.
double nanToNum(double value);
Vector nanToNum(const Vector& values);
Matrix nanToNum(const Matrix& m);
// max(v, value), min(v, value), and element by element of two lists.
Vector maxScalar(const Vector& values, double value);
Vector minScalar(const Vector& values, double value);
Vector maxVector(const Vector& a, const Vector& b);
Vector minVector(const Vector& a, const Vector& b);
// The binomial coefficient n over k; 0 outside 0 <= k <= n.
double choose(int n, int k);

// max(0, x), 1 / (1 + e^-x), tanh x.
double relu(double value);
Vector relu(const Vector& values);
Matrix relu(const Matrix& m);
double sigmoid(double value);
Vector sigmoid(const Vector& values);
Matrix sigmoid(const Matrix& m);
double tanh(double value);
Vector tanh(const Vector& values);
Matrix tanh(const Matrix& m);
// e^v / sum e^v (shifted by the largest value), over a list, each column or
// each row.
Vector softmax(const Vector& values);
Matrix softmaxCols(const Matrix& m);
Matrix softmaxRows(const Matrix& m);

// |a - b| <= tolerance; without a tolerance, within 1e-12 relative to the
// larger magnitude (exactly equal for 0). Matrices: same shape and every
// element.
bool equal(double a, double b);
bool equal(double a, double b, double tolerance);
bool equal(const Matrix& a, const Matrix& b);
bool equal(const Matrix& a, const Matrix& b, double tolerance);
bool notEqual(const Matrix& a, const Matrix& b);
bool notEqual(const Matrix& a, const Matrix& b, double tolerance);
bool isZero(double value);

}  // namespace Vexaro::Util
