#pragma once
// A copula of a given dimension (at least 2): the family and its parameters, checked
// when it is made. The Archimedean families (Clayton, Frank, Gumbel) take one
// parameter theta; the elliptical ones (Gauss, Student) a correlation matrix
// and, for Student, degrees of freedom. Clayton needs theta > 0 (-1 <= theta
// < 0 too in two dimensions), Frank theta != 0 (theta > 0 above two
// dimensions), Gumbel theta >= 1, Student degrees of freedom > 0; an
// elliptical copula's matrix is square of the dimension with a unit diagonal
// and positive definite. Anything else throws std::invalid_argument with a
// sentence that says what is wrong.

#include <cstddef>
#include <string>
#include <vector>

namespace kelvo {

enum class CopulaFamily { clayton, frank, gumbel, gauss, student };

// "Clayton", "Frank", "Gumbel", "Gauss", "Student".
const wchar_t* copulaFamilyName(CopulaFamily family);
bool isArchimedean(CopulaFamily family);

// Rows of a square matrix, 0-based.
using CopulaMatrix = std::vector<std::vector<double>>;

class Copula {
 public:
  static Copula archimedean(CopulaFamily family, std::size_t dimension, double theta);
  static Copula elliptical(CopulaFamily family, CopulaMatrix correlation,
                           double degreesOfFreedom = 0);

  CopulaFamily family() const { return family_; }
  std::size_t dimension() const { return dimension_; }
  double theta() const { return theta_; }
  double degreesOfFreedom() const { return degreesOfFreedom_; }
  const CopulaMatrix& correlation() const { return correlation_; }
  // The lower Cholesky factor of the correlation matrix (elliptical only).
  const CopulaMatrix& factor() const { return factor_; }

 private:
  Copula(CopulaFamily family, std::size_t dimension) : family_(family), dimension_(dimension) {}

  CopulaFamily family_;
  std::size_t dimension_;
  double theta_ = 0;
  double degreesOfFreedom_ = 0;
  CopulaMatrix correlation_;
  CopulaMatrix factor_;
};

}  // namespace kelvo
