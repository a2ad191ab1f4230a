#pragma once
// A copula learnt from data by maximum pairwise pseudo-likelihood: the
// columns turned into pseudo-observations (ranks over n + 1), and the
// parameter that maximises the sum over every pair of columns of the log of
// the family's two-dimensional density at each row. Archimedean families fit
// theta; Gauss takes the correlation it is given; Student takes it too and
// fits its degrees of freedom. Families are compared by Akaike's criterion
// on that sum (one parameter for an Archimedean family, one per pair of
// columns for Gauss, one more for Student).

#include "kelvomod/numeric/copula/Copula.h"

#include <vector>

namespace kelvo {

// Columns of equal length, each a sample of one variable.
using SampleColumns = std::vector<std::vector<double>>;

struct CopulaFit {
  Copula copula;
  double logLikelihood = 0;  // the pairwise pseudo-log-likelihood
  double criterion = 0;      // 2 parameters - 2 logLikelihood
};

// Each value replaced by its rank (ties by their mean rank) over n + 1.
SampleColumns pseudoObservations(const SampleColumns& columns);

// The family fitted to pseudo-observations of at least two columns and two
// rows; correlation is the elliptical families' matrix (unused by the
// others). Throws std::invalid_argument as the copula does.
CopulaFit fitCopula(CopulaFamily family, const SampleColumns& pseudo,
                    const CopulaMatrix& correlation);

}  // namespace kelvo
