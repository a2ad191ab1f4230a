#pragma once
// Metalog distribution ("QorMetalog"): 2 to 16 coefficients in the metalog
// engine's standard term order, with an optional lower and an optional upper
// bound (NaN = open). The object owns one engine, rebuilt whenever the
// parameters change, and forwards its values to it.

#include <memory>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/MetalogTerms.h"
#include "kelvomod/distributions/metalog/CMetalog.h"

namespace kelvo {

class CMetalogDist : public CDist {
 public:
  // The coefficients list[0 .. k - 1]; none (and no engine) without a list
  // or with k outside 2 ... 16.
  CMetalogDist(double lower, double upper, std::int32_t k, const double* list);
  void setup(double lower, double upper, std::int32_t k, const double* list);
  // Installs fitted coefficients (the same rule for k and the list); the
  // status comes from the engine, which is made when there is none.
  void loadCoefficients(std::int32_t k, const double* list);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/MetalogDistOverrides.def"
  std::int32_t setParamCount(std::int32_t n) override;

  double lowerBound = kNaN;
  double upperBound = kNaN;
  MetalogTerms terms;
  std::unique_ptr<CMetalog> engine;
  // The last engine build, narrowed by isValid.
  mutable bool status = false;

 private:
  // The engine's coefficients from the terms and bounds.
  void buildEngine();
};

}  // namespace kelvo
