/*
 * Fills one row of uniform numbers per uncertain variable, then reworks the rows of correlated
 * variables in place. sampleUniforms picks each variable's random stream and hands its row to the
 * filler for the plan's method; correlate runs once all rows are filled, since it combines several
 * rows trial by trial. Variables, streams and matrix members count from 1 while rows count from 0,
 * hence the i - 1.
 */
#include "platform/brennix/problem/UniformSampling.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/numeric/linalg/Cholesky.h"
#include "kelvomod/numeric/linalg/CorrelationRepair.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/random/PrimitivePolynomials.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "platform/brennix/problem/SimulationErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Corvane::DAG {
namespace {

constexpr double kTwoToMinus32 = 2.3283064365386963e-10;

// Direction numbers of Sobol dimension d (1-based) for 32 bits: dimension 1
// is the van der Corput sequence; dimension d > 1 takes the (d - 1)-th
// primitive polynomial in order of degree, with every initial number 1.
std::vector<std::uint32_t> sobolDirections(std::int32_t d) {
  std::vector<std::uint32_t> v(33);
  if (d == 1) {
    for (int k = 1; k <= 32; ++k) v[k] = 1u << (32 - k);
    return v;
  }
  // For d = 2 this is 0, the first polynomial of degree 1; each degree passed takes its number of
  // polynomials, table[0], off skip.
  std::int32_t skip = d - 2;
  int degree = 1;
  std::int32_t code = 0;
  for (; degree < kelvo::kPrimitivePolynomialDegrees; ++degree) {
    const std::int32_t* table = kelvo::primitivePolynomialTable(degree);
    if (skip < table[0]) {
      code = table[1 + skip];
      break;
    }
    skip -= table[0];
  }
  if (degree >= kelvo::kPrimitivePolynomialDegrees)
    throw simulationError(kelvo::kErrorPartiallySupported, L"Sobol dimensions");
  std::vector<std::uint32_t> m(33, 1);
  // The Sobol recurrence, with code holding the middle coefficients, highest first. Degree 1 has
  // none: m[2] = 1 ^ 2 = 3, m[3] = 3 ^ 6 = 5. Each m[k] stays below 2^k, so the later shift by 32
  // - k loses no bits.
  for (int k = degree + 1; k <= 32; ++k) {
    std::uint32_t next = m[k - degree] ^ (m[k - degree] << degree);
    for (int i = 1; i < degree; ++i)
      if ((code >> (degree - 1 - i)) & 1) next ^= m[k - i] << i;
    m[k] = next;
  }
  for (int k = 1; k <= 32; ++k) v[k] = m[k] << (32 - k);
  return v;
}

void fillMonteCarlo(kelvo::CRandomGenerator& stream, std::vector<double>& row) {
  for (double& u : row) u = stream.nextUniform();
}

// One number in each stratum [k/n, (k+1)/n), the strata in random order.
void fillLatinHypercube(kelvo::CRandomGenerator& stream, std::vector<double>& row) {
  const std::int32_t n = static_cast<std::int32_t>(row.size());
  std::vector<std::int32_t> strata(n);
  for (std::int32_t k = 0; k < n; ++k) strata[k] = k;
  for (std::int32_t k = n - 1; k > 0; --k) {
    // Shuffles from the top down; min keeps pick within 0..k should the product round up to k + 1.
    const auto pick = std::min(k, static_cast<std::int32_t>(stream.nextUniform() * (k + 1)));
    std::swap(strata[k], strata[pick]);
  }
  // With n = 4, stratum 2 and a draw of 0.5, the number is 2.5 / 4 = 0.625.
  for (std::int32_t j = 0; j < n; ++j) row[j] = (strata[j] + stream.nextUniform()) / n;
}

// Sobol points 0..n-1 of dimension d (the Gray-code order), shifted by one
// uniform number modulo 1; a point landing on 0 moves to half a step.
void fillSobol(kelvo::CRandomGenerator& stream, std::int32_t d, std::vector<double>& row) {
  const std::vector<std::uint32_t> v = sobolDirections(d);
  const double shift = stream.nextUniform();
  std::uint32_t x = 0;
  for (std::size_t j = 0; j < row.size(); ++j) {
    double u = x * kTwoToMinus32 + shift;
    // Takes the sum back into [0, 1): 0.75 with a shift of 0.5 is 1.25 and becomes 0.25.
    u -= std::floor(u);
    row[j] = u > 0 ? u : 0.5 * kTwoToMinus32;
    // The next point differs by one direction number, chosen by the trailing one bits of j: j = 0,
    // 1, 2, 3 give c = 1, 2, 1, 3. In dimension 1 the unshifted points run 0, 0.5, 0.75, 0.25.
    std::uint32_t counter = static_cast<std::uint32_t>(j);
    int c = 1;
    while (counter & 1u) {
      counter >>= 1;
      ++c;
    }
    if (c <= 32) x ^= v[c];
  }
}

// The matrix's members made dependent through a normal copula: the
// numbers of each trial turned normal, multiplied by the Cholesky factor of
// the (repaired) matrix and turned back.
void correlate(const kelvo::CorrelationMatrix& matrix, UniformRows& rows) {
  const int n = matrix.memberCount;
  if (n < 2) return;
  kelvo::DoubleMatrixOwner given(n, n), repaired(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) given.get()[i][j] = matrix.coefficients[i][j];
  int status = 0;
  // A status above 1 counts as failed even when the repair returns true. The Cholesky factor then
  // replaces the repaired matrix in place.
  if (!kelvo::repairCorrelationMatrix(n, given.get(), repaired.get(), status) || status > 1 ||
      !kelvo::choleskyFactor(repaired.get(), n))
    throw simulationError(kelvo::kErrorPartiallySupported, L"correlation matrix");
  std::vector<std::vector<double>*> members(n + 1, nullptr);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t variable = matrix.variableAt[i];
    if (variable < 1 || variable > static_cast<std::int32_t>(rows.size()))
      throw simulationError(kelvo::kErrorPartiallySupported, L"correlation member");
    members[i] = &rows[variable - 1];
  }
  const std::size_t trials = members[1]->size();
  std::vector<double> z(n + 1);
  for (std::size_t t = 0; t < trials; ++t) {
    // All normals of the trial are taken before any row is overwritten, as each new number mixes
    // the old ones.
    for (int i = 1; i <= n; ++i) z[i] = kelvo::normalInv((*members[i])[t], 0, 1);
    for (int i = 1; i <= n; ++i) {
      double y = 0;
      // For two members correlated at 0.5, y is z[1] for the first and about 0.5 * z[1] + 0.866 *
      // z[2] for the second. The clamp below keeps results off 0 and 1, where the inverse normal
      // is infinite.
      for (int k = 1; k <= i; ++k) y += repaired.get()[i][k] * z[k];
      (*members[i])[t] =
          std::clamp(kelvo::normalCdf(y, 0, 1), 0.5 * kTwoToMinus32, 1 - 0.5 * kTwoToMinus32);
    }
  }
}

}  // namespace

UniformRows sampleUniforms(const SamplingPlan& plan, kelvo::UncertainVarTable& registry) {
  const std::int32_t count = registry.uncertainVarCount();
  if (registry.copulaById(1)) throw simulationError(kelvo::kErrorPartiallySupported, L"copulas");
  kelvo::CVariateGenerator generator;
  generator.reset(plan.seed, plan.generatorKind, count, 100);
  UniformRows rows(count, std::vector<double>(plan.trials));
  for (std::int32_t i = 1; i <= count; ++i) {
    const kelvo::UncertainVar* variable = registry.at(i);
    if (variable && variable->group >= 0)
      throw simulationError(kelvo::kErrorPartiallySupported, L"dependency groups");
    // Declared outside the if because stream may point to it until the row is filled.
    kelvo::CRandomGenerator reseeded;
    kelvo::CRandomGenerator* stream = &generator.streams[i];
    if (variable && variable->seed != 0) {
      reseeded.reset(i, variable->seed, plan.generatorKind);
      stream = &reseeded;
    }
    std::vector<double>& row = rows[i - 1];
    switch (plan.method) {
      case SamplingMethod::latinHypercube:
        fillLatinHypercube(*stream, row);
        break;
      case SamplingMethod::sobol:
        fillSobol(*stream, i, row);
        break;
      default:
        fillMonteCarlo(*stream, row);
        break;
    }
  }
  // Ids run from 1 to the first gap. A variable in two matrices is reworked by both, the later one
  // starting from the earlier one's result.
  for (std::int32_t id = 1; const kelvo::CorrelationMatrix* m = registry.correlationById(id); ++id)
    correlate(*m, rows);
  return rows;
}

}  // namespace Corvane::DAG
