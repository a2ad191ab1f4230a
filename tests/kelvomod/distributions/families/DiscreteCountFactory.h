/*
 * Turns a family string into a heap-allocated distribution that the caller owns through a
 * base-class pointer, so that one loop over a table can exercise several classes.
 */
#pragma once
// Builds a discrete count distribution from its family name and parameters
// (in parameter order), for table-driven tests.

#include <memory>
#include <string>

#include "kelvomod/distributions/families/CBernoulliDist.h"
#include "kelvomod/distributions/families/CBinomialDist.h"
#include "kelvomod/distributions/families/CGeomDist.h"
#include "kelvomod/distributions/families/CHyperGeoDist.h"
#include "kelvomod/distributions/families/CLogarithmicDist.h"
#include "kelvomod/distributions/families/CNegBinomialDist.h"
#include "kelvomod/distributions/families/CPoissonDist.h"

namespace kelvo::test {

// Nothing is checked here: p must hold as many values as the chosen constructor reads, and
// out-of-range values are passed on so that tests can ask isValid about them.
inline std::unique_ptr<CDist> makeCountFamily(const std::string& family, const double* p) {
  if (family == "bernoulli") return std::make_unique<CBernoulliDist>(p[0]);
  if (family == "binomial") return std::make_unique<CBinomialDist>(p[0], p[1]);
  if (family == "geometric") return std::make_unique<CGeomDist>(p[0]);
  if (family == "negBinomial") return std::make_unique<CNegBinomialDist>(p[0], p[1]);
  if (family == "hyperGeo") return std::make_unique<CHyperGeoDist>(p[0], p[1], p[2]);
  if (family == "logarithmic") return std::make_unique<CLogarithmicDist>(p[0]);
  if (family == "poisson") return std::make_unique<CPoissonDist>(p[0]);
  // A string that matches none of the names above gives a null pointer.
  return nullptr;
}

}  // namespace kelvo::test
