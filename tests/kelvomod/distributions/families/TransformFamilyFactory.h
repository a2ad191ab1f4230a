/*
 * Turns strings from test tables into calls: one function maps a family name to a new distribution
 * object, the other maps an operation name to a method of such an object. Callers normally chain
 * the two, building from a row's name and parameters and then evaluating at its x. Both compare
 * whole, case-sensitive names, and they treat an unknown name differently, so a new family or
 * operation has to be added here before a table can use it.
 */
#pragma once
// Builds a distribution of the lognormal, error-function, Johnson, inverse
// Gaussian, fatigue-life, Levy, location-scale, extreme-value and power-law
// families from its name and parameters (in parameter order), for
// table-driven tests.

#include <memory>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"

#include "kelvomod/distributions/families/CBurrDist.h"
#include "kelvomod/distributions/families/CCauchyDist.h"
#include "kelvomod/distributions/families/CDagumDist.h"
#include "kelvomod/distributions/families/CErfDist.h"
#include "kelvomod/distributions/families/CFatigueDist.h"
#include "kelvomod/distributions/families/CFrechetDist.h"
#include "kelvomod/distributions/families/CHypSecantDist.h"
#include "kelvomod/distributions/families/CInvGaussDist.h"
#include "kelvomod/distributions/families/CJohnsonSBDist.h"
#include "kelvomod/distributions/families/CJohnsonSUDist.h"
#include "kelvomod/distributions/families/CLaplaceDist.h"
#include "kelvomod/distributions/families/CLevyDist.h"
#include "kelvomod/distributions/families/CLogLogisticDist.h"
#include "kelvomod/distributions/families/CLogNorm2Dist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CLogisticDist.h"
#include "kelvomod/distributions/families/CMaxExtremeDist.h"
#include "kelvomod/distributions/families/CMinExtremeDist.h"
#include "kelvomod/distributions/families/CMyersonDist.h"
#include "kelvomod/distributions/families/CPareto2Dist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CRayleighDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"

namespace kelvo::test {

// Returns a new object owned by the caller, or null for an unknown name. p must hold at least as
// many entries as the family takes, from one for erf and rayleigh to four for the Johnson, Dagum,
// Burr and Myerson families. Nothing checks the length, and further entries are not read. The
// values are passed on unchecked, so tests can build distributions with NaN parameters.
inline std::unique_ptr<CDist> makeTransformFamily(const std::string& f, const double* p) {
  if (f == "logNormal") return std::make_unique<CLogNormalDist>(p[0], p[1]);
  if (f == "logNorm2") return std::make_unique<CLogNorm2Dist>(p[0], p[1]);
  if (f == "erf") return std::make_unique<CErfDist>(p[0]);
  if (f == "johnsonSU") return std::make_unique<CJohnsonSUDist>(p[0], p[1], p[2], p[3]);
  if (f == "johnsonSB") return std::make_unique<CJohnsonSBDist>(p[0], p[1], p[2], p[3]);
  if (f == "invGauss") return std::make_unique<CInvGaussDist>(p[0], p[1]);
  if (f == "fatigue") return std::make_unique<CFatigueDist>(p[0], p[1], p[2]);
  if (f == "levy") return std::make_unique<CLevyDist>(p[0], p[1]);
  if (f == "logistic") return std::make_unique<CLogisticDist>(p[0], p[1]);
  if (f == "laplace") return std::make_unique<CLaplaceDist>(p[0], p[1]);
  if (f == "cauchy") return std::make_unique<CCauchyDist>(p[0], p[1]);
  if (f == "hypSecant") return std::make_unique<CHypSecantDist>(p[0], p[1]);
  if (f == "maxExtreme") return std::make_unique<CMaxExtremeDist>(p[0], p[1]);
  if (f == "minExtreme") return std::make_unique<CMinExtremeDist>(p[0], p[1]);
  if (f == "weibull") return std::make_unique<CWeibullDist>(p[0], p[1]);
  if (f == "rayleigh") return std::make_unique<CRayleighDist>(p[0]);
  if (f == "logLogistic") return std::make_unique<CLogLogisticDist>(p[0], p[1], p[2]);
  if (f == "frechet") return std::make_unique<CFrechetDist>(p[0], p[1], p[2]);
  if (f == "dagum") return std::make_unique<CDagumDist>(p[0], p[1], p[2], p[3]);
  if (f == "burr") return std::make_unique<CBurrDist>(p[0], p[1], p[2], p[3]);
  // The comparison is on the whole string, so "pareto" does not catch "pareto2" and the order of
  // the tests does not matter.
  if (f == "pareto") return std::make_unique<CParetoDist>(p[0], p[1]);
  if (f == "pareto2") return std::make_unique<CPareto2Dist>(p[0], p[1]);
  if (f == "myerson") return std::make_unique<CMyersonDist>(p[0], p[1], p[2], p[3]);
  // Callers that use the result at once, as the table tests do, must pass one of the names above.
  return nullptr;
}

// The value of one operation by name: pdf, cdf and inverseCdf at x, or a
// moment (x ignored).
inline double transformFamilyValue(const CDist& d, const std::string& function, double x) {
  if (function == "pdf") return d.pdf(x);
  if (function == "cdf") return d.cdf(x);
  if (function == "inverseCdf") return d.inverseCdf(x);
  // From here on x plays no part, so a table row for a moment may hold any x.
  if (function == "mean") return d.mean();
  if (function == "variance") return d.variance();
  if (function == "skewness") return d.skewness();
  if (function == "kurtosis") return d.kurtosis();
  if (function == "median") return d.median();
  // The mode is also the fallback: a misspelt operation name raises no error but returns the mode,
  // and shows up only as a wrong value in the calling test.
  return d.mode();
}

}  // namespace kelvo::test
