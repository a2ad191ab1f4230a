#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CBetaDist.h"
#include "kelvomod/distributions/families/CFDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CLogisticDist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CStudentDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// Fingerprints of the first 10^4 sample(-1) of several families, from
// several generator kinds, with truncation, shift and censoring in force,
// as the draw path gave them before it was tuned for speed (the lognormal,
// Student and F ones as they are since the normal quantile, the error
// function and the incomplete beta were sped up; those draws were checked
// against mpmath): a change to a single bit of a single draw shows here.
TEST(DrawFingerprint, FirstDrawsOfTheFamiliesKeepTheirFingerprints) {
  struct Case {
    const char* label;
    std::function<std::unique_ptr<CDist>()> make;
    GeneratorKind kind;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {"gamma(0.5)", [] { return std::make_unique<CGammaDist>(0.5, 1.0); }, generator::mrg32k3a,
       0x4710fd52e813b084u},
      {"beta(0.5, 0.5) truncated and shifted",
       [] {
         auto d = std::make_unique<CBetaDist>(0.5, 0.5);
         d->truncLower = 0.1;
         d->truncUpper = 0.8;
         d->shift = 2.0;
         return d;
       },
       generator::mrg32k3a, 0xb8b93d3a758aec5du},
      {"F(5, 10)", [] { return std::make_unique<CFDist>(5.0, 10.0); }, generator::well1024a,
       0xab36ec00527aeaf7u},
      {"Student(5) censored",
       [] {
         auto d = std::make_unique<CStudentDist>(5.0);
         d->censorLower = -1.0;
         d->censorUpper = 1.0;
         return d;
       },
       generator::mrg32k3a, 0x169b14fc88fb9592u},
      {"lognormal(10, 5)", [] { return std::make_unique<CLogNormalDist>(10.0, 5.0); },
       generator::mrg32k3a, 0xe9cdb07233df9dccu},
      {"logistic(0, 1)", [] { return std::make_unique<CLogisticDist>(0.0, 1.0); },
       generator::mersenneTwister, 0x6b3ee2d1aa02594du},
      {"Weibull(2, 3)", [] { return std::make_unique<CWeibullDist>(2.0, 3.0); },
       generator::parkMiller, 0x7068595beca4ca7cu},
      {"Pareto(20, 100)", [] { return std::make_unique<CParetoDist>(20.0, 100.0); },
       generator::mrg32k3a, 0xf397cdd674fd05f8u},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<CDist> d = c.make();
    d->generator->reset(20261217, c.kind, 0, 100);
    EXPECT_EQ(test::valuesFingerprint(10000, [&d] { return d->sample(-1.0); }), c.fingerprint)
        << c.label;
  }
}

}  // namespace
}  // namespace kelvo
