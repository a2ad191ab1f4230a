#include "kelvomod/distributions/families/CEmpiricalDist.h"

#include "kelvomod/distributions/families/PlottingPositions.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CEmpiricalDist::CEmpiricalDist(std::int32_t count, const double* values) {
  setup(count, values);
}

void CEmpiricalDist::setup(std::int32_t count, const double* values) {
  list.setup(*this, dist_kind::empirical, true, count, values, nullptr);
}

bool CEmpiricalDist::isValid() const { return list.valid(*this); }

void CEmpiricalDist::displayName(std::wstring* out) const { writeText(kEmpiricalDescriptor.displayName, out); }
void CEmpiricalDist::functionName(std::wstring* out) const { writeText(kEmpiricalDescriptor.functionName, out); }
void CEmpiricalDist::helpText(std::wstring* out) const { writeText(kEmpiricalDescriptor.helpText, out); }
void CEmpiricalDist::paramCodes(ParamCode* out) const { writeParamCodes(kEmpiricalDescriptor, out); }
void CEmpiricalDist::paramNames(std::wstring* out) const { writeParamNames(kEmpiricalDescriptor, out); }
void CEmpiricalDist::paramSymbols(std::wstring* out) const { writeParamSymbols(kEmpiricalDescriptor, out); }
void CEmpiricalDist::paramLowerBounds(double* out) const { writeParamLeast(kEmpiricalDescriptor, out); }
void CEmpiricalDist::paramUpperBounds(double* out) const { writeParamGreatest(kEmpiricalDescriptor, out); }

std::int32_t CEmpiricalDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CEmpiricalDist::getParams(double* out) const { list.getParams(*this, out); }
void CEmpiricalDist::setParams(const double* in) { list.setParams(*this, in); }

double CEmpiricalDist::mean() const { return list.mean(); }
double CEmpiricalDist::variance() const { return list.variance(); }
double CEmpiricalDist::skewness() const { return list.skewness(); }
double CEmpiricalDist::kurtosis() const { return list.kurtosis(); }

double CEmpiricalDist::mode() const {
  return trialMode(nullptr, list.count(), list.sortedValues(), false);
}

double CEmpiricalDist::median() const { return inverseCdf(0.5); }

double CEmpiricalDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  return plottingPositionDensity(list.count(), list.sortedValues(), x);
}

double CEmpiricalDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return plottingPositionCdf(list.count(), list.sortedValues(), x);
}

double CEmpiricalDist::inverseCdf(double p) const {
  return plottingPositionQuantile(list.count(), list.sortedValues(), p);
}

}  // namespace kelvo
