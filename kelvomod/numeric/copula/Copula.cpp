/*
 * Builds copulas through two factories, which check every argument before an object is made, so a
 * returned Copula holds only parameters that passed. The Archimedean path tests theta against its
 * family's range and stores it. The elliptical path checks the matrix's shape and diagonal, then
 * lets the Cholesky factorisation decide positive definiteness and keeps the factor beside the
 * matrix. Failed checks end in one helper, which throws with the family's name in front of the
 * problem.
 */
#include "kelvomod/numeric/copula/Copula.h"

#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "platform/os/EngineModule.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <stdexcept>
#include <string>

namespace kelvo {
namespace {

// Copula texts are ASCII: their bytes are their characters.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

[[noreturn]] void refuse(CopulaFamily family, const std::string& problem) {
  throw std::invalid_argument(narrow(copulaFamilyName(family)) + " copula: " + problem);
}

// The finite test comes first because an infinite theta would pass the comparisons below. Clayton
// and Frank both leave out 0; Clayton's negative range stops at -1, Frank's has no lower end. The
// default case is Gumbel, since the caller has already turned the elliptical families away.
bool archimedeanThetaAllowed(CopulaFamily family, std::size_t dimension, double theta) {
  if (!std::isfinite(theta)) return false;
  switch (family) {
    case CopulaFamily::clayton:
      return theta > 0 || (dimension <= 2 && theta >= -1 && theta < 0);
    case CopulaFamily::frank:
      return theta > 0 || (dimension <= 2 && theta < 0);
    default:
      return theta >= 1;
  }
}

const char* archimedeanRange(CopulaFamily family, std::size_t dimension) {
  switch (family) {
    case CopulaFamily::clayton:
      return dimension <= 2 ? "theta must lie in [-1, 0) or above 0"
                            : "theta must be above 0 above two dimensions";
    case CopulaFamily::frank:
      return dimension <= 2 ? "theta must not be 0" : "theta must be above 0 above two dimensions";
    default:
      return "theta must be at least 1";
  }
}

// Up to this order the factor is the own column-by-column Cholesky
// factorisation, above it LAPACK's (dpotrf), which agrees with it to rounding.
constexpr std::size_t kOwnFactorUpTo = 32;

// LAPACK's lower Cholesky factor of the matrix into factor (zero above the
// diagonal); false when the matrix is not positive definite or the LAPACK
// module cannot be loaded, which the own factorisation then decides.
bool lapackFactor(const CopulaMatrix& correlation, CopulaMatrix& factor) {
  std::vector<double*> rows;
  // Each row is copied before its address is taken, because the assignment may move the row's
  // storage. The factor must not be resized while these pointers are in use.
  for (std::size_t i = 0; i < correlation.size(); ++i) {
    factor[i] = correlation[i];
    rows.push_back(factor[i].data());
  }
  bool factored = false;
  try {
    factored = symmetricFactorLapack(static_cast<int>(correlation.size()), rows.data(), true);
  } catch (const platform::os::EngineModuleMissing&) {
  }
  // A failed attempt may leave copied correlations behind. The fallback writes only the diagonal
  // and below, so without this reset the entries above the diagonal would stay non-zero in the
  // finished factor.
  if (!factored)
    for (std::vector<double>& row : factor) std::fill(row.begin(), row.end(), 0.0);
  return factored;
}

}  // namespace

const wchar_t* copulaFamilyName(CopulaFamily family) {
  switch (family) {
    case CopulaFamily::clayton:
      return L"Clayton";
    case CopulaFamily::frank:
      return L"Frank";
    case CopulaFamily::gumbel:
      return L"Gumbel";
    case CopulaFamily::gauss:
      return L"Gauss";
    default:
      return L"Student";
  }
}

bool isArchimedean(CopulaFamily family) {
  return family == CopulaFamily::clayton || family == CopulaFamily::frank ||
         family == CopulaFamily::gumbel;
}

Copula Copula::archimedean(CopulaFamily family, std::size_t dimension, double theta) {
  if (!isArchimedean(family)) refuse(family, "not an Archimedean family");
  if (dimension < 2) refuse(family, "a copula binds at least two variables");
  if (!archimedeanThetaAllowed(family, dimension, theta))
    refuse(family, std::string(archimedeanRange(family, dimension)) +
                       " (theta = " + std::to_string(theta) + ")");
  Copula copula(family, dimension);
  copula.theta_ = theta;
  return copula;
}

Copula Copula::elliptical(CopulaFamily family, CopulaMatrix correlation, double degreesOfFreedom) {
  if (isArchimedean(family)) refuse(family, "not an elliptical family");
  // Written as a negated condition so that NaN is refused along with zero, negative and infinite
  // values. For Gauss the argument is not looked at.
  if (family == CopulaFamily::student && !(degreesOfFreedom > 0 && std::isfinite(degreesOfFreedom)))
    refuse(family, "the degrees of freedom must be above 0");
  const std::size_t n = correlation.size();
  if (n < 2) refuse(family, "a copula binds at least two variables");
  CopulaMatrix factor(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    if (correlation[i].size() != n) refuse(family, "the correlation matrix is not square");
    // The comparison is exact: a diagonal entry of 0.9999999 is refused, not rounded to 1.
    if (correlation[i][i] != 1) refuse(family, "the correlation matrix's diagonal is not 1");
  }
  // Up to 32 variables LAPACK is not tried at all. Above that, its failure is not yet a refusal:
  // the loop below runs again from the correlation matrix and gives the verdict.
  if (!(n > kOwnFactorUpTo && lapackFactor(correlation, factor))) {
    for (std::size_t j = 0; j < n; ++j) {
      double pivot = correlation[j][j];
      // The pivot is what remains of the diagonal after the columns already done. With a
      // correlation of 0.6 between two variables, the second pivot is 1 - 0.36 = 0.64, giving the
      // factor rows (1, 0) and (0.6, 0.8). With a correlation of 1 it is 0, and the matrix is
      // refused.
      for (std::size_t k = 0; k < j; ++k) pivot -= factor[j][k] * factor[j][k];
      if (!(pivot > 0)) refuse(family, "the correlation matrix is not positive definite");
      factor[j][j] = std::sqrt(pivot);
      for (std::size_t i = j + 1; i < n; ++i) {
        double sum = correlation[i][j];
        for (std::size_t k = 0; k < j; ++k) sum -= factor[i][k] * factor[j][k];
        factor[i][j] = sum / factor[j][j];
      }
    }
  }
  Copula copula(family, n);
  copula.degreesOfFreedom_ = family == CopulaFamily::student ? degreesOfFreedom : 0;
  copula.correlation_ = std::move(correlation);
  copula.factor_ = std::move(factor);
  return copula;
}

}  // namespace kelvo
