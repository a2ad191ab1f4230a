#include "platform/vexarosdk/MetalogMarginal.h"

#include "kelvomod/numeric/linalg/LuDecomposition.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro {
namespace {

std::vector<double> basis(int k, double y) {
  const double u = y - 0.5;
  const double logit = std::log(y / (1.0 - y));
  std::vector<double> row{1.0, logit, u * logit, u};
  for (int j = 5; j <= k; ++j) {
    row.push_back(j % 2 == 1 ? std::pow(u, (j - 1) / 2) : std::pow(u, (j - 2) / 2) * logit);
  }
  row.resize(static_cast<std::size_t>(k));
  return row;
}

bool bounded(double lower, double upper) { return std::isfinite(lower) && std::isfinite(upper); }

}  // namespace

MetalogMarginal MetalogMarginal::fitted(std::vector<double> sample, int k, double lower,
                                        double upper) {
  if (k < 2 || k > 16) throwBadModelInput("A metalog has 2 to 16 terms.");
  if (sample.size() < static_cast<std::size_t>(k))
    throwBadModelInput("Too few values for the metalog terms.");
  std::sort(sample.begin(), sample.end());
  if (bounded(lower, upper)) {
    for (double& x : sample) {
      if (!(x > lower && x < upper)) throwBadModelInput("A value lies outside the metalog bounds.");
      x = std::log((x - lower) / (upper - x));
    }
  }
  const auto terms = static_cast<std::size_t>(k);
  std::vector<std::vector<double>> normal(terms, std::vector<double>(terms, 0.0));
  std::vector<double> right(terms, 0.0);
  const auto n = static_cast<double>(sample.size());
  for (std::size_t r = 0; r < sample.size(); ++r) {
    const std::vector<double> row = basis(k, (static_cast<double>(r) + 0.5) / n);
    for (std::size_t i = 0; i < terms; ++i) {
      right[i] += row[i] * sample[r];
      for (std::size_t j = 0; j < terms; ++j) normal[i][j] += row[i] * row[j];
    }
  }
  std::vector<double*> rows;
  for (std::vector<double>& line : normal) rows.push_back(line.data());
  if (!kelvo::luSolve(rows.data(), k, right.data(), true))
    throwBadModelInput("The metalog fit is singular.");
  return {right, lower, upper};
}

double MetalogMarginal::quantile(double y) const {
  const std::vector<double> row = basis(static_cast<int>(coefficients.size()), y);
  double value = 0.0;
  for (std::size_t j = 0; j < row.size(); ++j) value += coefficients[j] * row[j];
  if (!bounded(lower, upper)) return value;
  const double e = std::exp(value);
  return (lower + upper * e) / (1.0 + e);
}

}  // namespace Vexaro
