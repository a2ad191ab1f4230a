#include "brennix/problem/UniformSampling.h"

#include "brennix/problem/SimulationErrors.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/numeric/copula/CopulaSampling.h"
#include "kelvomod/numeric/random/PrimitivePolynomials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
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
  for (int k = degree + 1; k <= 32; ++k) {
    std::uint32_t next = m[k - degree] ^ (m[k - degree] << degree);
    for (int i = 1; i < degree; ++i)
      if ((code >> (degree - 1 - i)) & 1) next ^= m[k - i] << i;
    m[k] = next;
  }
  for (int k = 1; k <= 32; ++k) v[k] = m[k] << (32 - k);
  return v;
}

void fillMonteCarlo(kelvo::CRandomGenerator& stream, std::span<double> row) {
  for (double& u : row) u = stream.nextUniform();
}

// One number in each stratum [k/n, (k+1)/n), the strata in random order.
void fillLatinHypercube(kelvo::CRandomGenerator& stream, std::span<double> row) {
  const std::int32_t n = static_cast<std::int32_t>(row.size());
  std::vector<std::int32_t> strata(n);
  for (std::int32_t k = 0; k < n; ++k) strata[k] = k;
  for (std::int32_t k = n - 1; k > 0; --k) {
    const auto pick = std::min(k, static_cast<std::int32_t>(stream.nextUniform() * (k + 1)));
    std::swap(strata[k], strata[pick]);
  }
  for (std::int32_t j = 0; j < n; ++j) row[j] = (strata[j] + stream.nextUniform()) / n;
}

// Sobol points 0..n-1 of dimension d (the Gray-code order), shifted by one
// uniform number modulo 1; a point landing on 0 moves to half a step.
void fillSobol(kelvo::CRandomGenerator& stream, std::int32_t d, std::span<double> row) {
  const std::vector<std::uint32_t> v = sobolDirections(d);
  const double shift = stream.nextUniform();
  std::uint32_t x = 0;
  for (std::size_t j = 0; j < row.size(); ++j) {
    double u = x * kTwoToMinus32 + shift;
    u -= std::floor(u);
    row[j] = u > 0 ? u : 0.5 * kTwoToMinus32;
    std::uint32_t counter = static_cast<std::uint32_t>(j);
    int c = 1;
    while (counter & 1u) {
      counter >>= 1;
      ++c;
    }
    if (c <= 32) x ^= v[c];
  }
}

// The dependence draws of the run: the generator kind's stream after the
// variables' streams.
class DependenceStream : public kelvo::UniformSource {
 public:
  DependenceStream(const SamplingPlan& plan, std::int32_t variableCount) {
    streams_.reset(plan.seed, plan.generatorKind, variableCount + 1, 100);
    stream_ = &streams_.streams[variableCount + 1];
  }
  double next() override { return stream_->nextUniform(); }
  void fill(double* out, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) out[i] = stream_->nextUniform();
  }

 private:
  kelvo::CVariateGenerator streams_;
  kelvo::CRandomGenerator* stream_ = nullptr;
};

// Rearranges values so that their ranks are those of scores: the k-th
// smallest value goes where the k-th smallest score is. The values stay the
// same numbers, so a stratified sample keeps its strata. The scores are
// sorted with their places beside them, which keeps the sort in one
// contiguous array.
void reorderToRanks(std::span<double> values, const std::vector<double>& scores,
                    std::vector<std::pair<double, std::int32_t>>& ranked,
                    std::vector<double>& sorted) {
  ranked.resize(scores.size());
  for (std::size_t j = 0; j < scores.size(); ++j)
    ranked[j] = {scores[j], static_cast<std::int32_t>(j)};
  std::sort(ranked.begin(), ranked.end());
  sorted.assign(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t k = 0; k < ranked.size(); ++k) values[ranked[k].second] = sorted[k];
}

// The trials whose copula draws are made at once.
constexpr std::int32_t kDependenceBlock = 1024;

// Each record's copula drawn once per trial: under Monte Carlo sampling
// the draws are its members' numbers (written into their rows, which hold
// nothing else); otherwise each member's stratified numbers are reordered
// to the ranks of its draws.
void applyDependence(const std::vector<DependenceRecord>& records, DependenceStream& stream,
                     SamplingMethod method, const UniformRows& rows, std::int32_t trials) {
  std::vector<std::pair<double, std::int32_t>> ranked;
  std::vector<double> sorted;
  const bool monteCarlo = method == SamplingMethod::monteCarlo;
  for (const DependenceRecord& record : records) {
    const std::size_t d = record.variables.size();
    std::vector<std::vector<double>> scores(monteCarlo ? 0 : d, std::vector<double>(trials));
    const auto drawsOf = [&](std::size_t k) -> std::span<double> {
      return monteCarlo ? rows[record.variables[k] - 1] : std::span<double>(scores[k]);
    };
    const kelvo::CopulaBlockDraws copulaDraws(record.copula);
    std::vector<double> block(d * kDependenceBlock);
    for (std::int32_t first = 0; first < trials; first += kDependenceBlock) {
      const std::int32_t count = std::min(kDependenceBlock, trials - first);
      copulaDraws.draw(stream, static_cast<std::size_t>(count), block.data());
      for (std::size_t k = 0; k < d; ++k) {
        double* draws = drawsOf(k).data() + first;
        for (std::int32_t t = 0; t < count; ++t) draws[t] = block[t * d + k];
      }
    }
    if (!monteCarlo)
      for (std::size_t k = 0; k < d; ++k)
        reorderToRanks(rows[record.variables[k] - 1], scores[k], ranked, sorted);
  }
}

// The variables whose Monte Carlo numbers are their dependence record's
// draws: their own streams are not drawn from.
std::vector<bool> drawnByDependence(const std::vector<DependenceRecord>& records,
                                    std::int32_t count) {
  std::vector<bool> bound(static_cast<std::size_t>(count) + 1, false);
  for (const DependenceRecord& record : records)
    for (std::int32_t v : record.variables) bound[static_cast<std::size_t>(v)] = true;
  return bound;
}

// The name nameOf gives variable i, else its own name, else "variable i".
std::wstring nameIn(const kelvo::UncertainVarTable& registry, const VariableNamer& nameOf,
                    std::int32_t i) {
  if (nameOf)
    if (std::wstring name = nameOf(i); !name.empty()) return name;
  const kelvo::UncertainVar* variable = registry.at(i);
  return variable && !variable->name.empty() ? variable->name : L"variable " + std::to_wstring(i);
}

}  // namespace

void sampleUniforms(const SamplingPlan& plan, kelvo::UncertainVarTable& registry,
                    const UniformRows& rows, const VariableNamer& nameOf) {
  const std::int32_t count = registry.uncertainVarCount();
  const std::vector<DependenceRecord> records =
      dependenceRecords(registry, [&](std::int32_t i) { return nameIn(registry, nameOf, i); });
  kelvo::CVariateGenerator generator;
  generator.reset(plan.seed, plan.generatorKind, count, 100);
  const std::vector<bool> dependent = drawnByDependence(records, count);
  for (std::int32_t i = 1; i <= count; ++i) {
    if (plan.method == SamplingMethod::monteCarlo && dependent[static_cast<std::size_t>(i)])
      continue;
    const kelvo::UncertainVar* variable = registry.at(i);
    kelvo::CRandomGenerator reseeded;
    kelvo::CRandomGenerator* stream = &generator.streams[i];
    if (variable && variable->seed != 0) {
      reseeded.reset(i, variable->seed, plan.generatorKind);
      stream = &reseeded;
    }
    const std::span<double> row = rows[i - 1];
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
  if (!records.empty()) {
    DependenceStream stream(plan, count);
    applyDependence(records, stream, plan.method, rows, plan.trials);
  }
}

}  // namespace Corvane::DAG
