#include "kelvomod/uncertainty/alt/StudentAltMember.h"

#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"

#include <cmath>

namespace kelvo {
namespace {

// Distance from a whole number within which a solved df counts as that
// number: far above the solver's rounding, far below any df that a call
// states on purpose between two whole numbers.
constexpr double kStudentAltWholeTolerance = 1e-6;

DistributionMember::Parameters withWholeDf(const DistributionMember::Parameters& p) {
  DistributionMember::Parameters whole = p;
  whole[0] = studentAltWholeDf(p[0]);
  return whole;
}

double drawStudentAlt(CVariateGenerator& g, const DistributionMember::Parameters& p,
                      const DrawRequest& d) {
  return continuous_member::student().draw(g, withWholeDf(p), d);
}

double sumStudentAlt(CVariateGenerator& g, const DistributionMember::Parameters& p,
                     const DrawRequest& d, const CompoundRequest& c) {
  return continuous_member::student().sum(g, withWholeDf(p), d, c);
}

}  // namespace

double studentAltWholeDf(double df) {
  const double nearest = std::round(df);
  return std::fabs(df - nearest) <= kStudentAltWholeTolerance ? nearest : df;
}

const DistributionMember& studentAltMember() {
  static const DistributionMember member = [] {
    DistributionMember m = continuous_member::student();
    m.draw = drawStudentAlt;
    m.sum = sumStudentAlt;
    return m;
  }();
  return member;
}

}  // namespace kelvo
