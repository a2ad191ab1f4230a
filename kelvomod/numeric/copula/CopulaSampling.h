#pragma once
// Draws from a copula, each a vector of dimension numbers in (0, 1) with
// uniform marginals. Clayton, Frank and Gumbel with theta above 0 by
// Marshall and Olkin's frailty construction (a gamma, logarithmic-series or
// positive-stable frailty V and independent exponentials E_i, u_i =
// psi(E_i / V) with the family's generator inverse psi), V and E_i / V
// taken in logarithms so that large and tiny theta keep their precision;
// Clayton and Frank with theta below 0 (two dimensions) by conditional
// inversion; Gauss and Student from correlated normals L z (Student:
// divided by sqrt(W / nu) with W chi-square of nu degrees of freedom)
// through the normal or Student distribution function. A theta so near its
// family's limit that no double tells the two apart draws from the limit
// copula (independence, or every u_i the same uniform, or u and 1 - u).

#include "kelvomod/numeric/copula/Copula.h"

#include <cstddef>
#include <vector>

namespace kelvo {

// A source of independent uniform numbers in (0, 1).
class UniformSource {
 public:
  virtual ~UniformSource() = default;
  virtual double next() = 0;
  // n numbers into out, as n calls of next give them.
  virtual void fill(double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = next();
  }
};

// One draw into out[0 .. dimension - 1].
void drawCopula(const Copula& copula, UniformSource& uniforms, double* out);

// Draws of one copula a block at a time: count draws into out, draw after
// draw (count x dimension numbers), from the same uniforms in the same
// order as count calls of drawCopula. A Gauss or Student copula of more
// than 32 dimensions forms the correlated normals of a block as one matrix
// product (BLAS) on its factor, laid out once; their sums may differ from
// those of single draws in their last bits.
class CopulaBlockDraws {
 public:
  explicit CopulaBlockDraws(const Copula& copula);
  void draw(UniformSource& uniforms, std::size_t count, double* out) const;

 private:
  // The rows of count draws of normals become the correlated normals.
  void correlate(std::size_t count, double* z) const;

  const Copula& copula_;
  std::vector<double> lower_;  // the factor row after row; empty without a block product
};

}  // namespace kelvo
