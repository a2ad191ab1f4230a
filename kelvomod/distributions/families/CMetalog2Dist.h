#pragma once
// Metalog2 distribution ("QorMetalog2"): an unbounded metalog of 2 to 16
// coefficients in the metalog engine's parity term order. The object owns
// one engine, rebuilt whenever the coefficients change.

#include <memory>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/MetalogTerms.h"
#include "kelvomod/distributions/metalog/CMetalog.h"

namespace kelvo {

class CMetalog2Dist : public CDist {
 public:
  // The coefficients list[0 .. k - 1]; none (and no engine) without a list
  // or with k outside 2 ... 16.
  CMetalog2Dist(std::int32_t k, const double* list);
  void setup(std::int32_t k, const double* list);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/MetalogDistOverrides.def"
  std::int32_t setParamCount(std::int32_t n) override;

  MetalogTerms terms;
  std::unique_ptr<CMetalog> engine;
  // The last engine build, narrowed by isValid.
  mutable bool status = false;
};

}  // namespace kelvo
