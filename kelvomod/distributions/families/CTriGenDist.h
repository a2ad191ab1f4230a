#pragma once
// The general triangular distribution ("QorTriangGen"): a triangle whose
// bottom and top values are the botperc and topperc percentiles (fractions,
// or percentages when topperc is above 1) instead of its ends. It does not
// fit data.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TriGenSupport.h"

namespace kelvo {

class CTriGenDist : public CDist {
 public:
  CTriGenDist(double bottom, double likely, double top, double botperc, double topperc);
  void setup(double bottom, double likely, double top, double botperc, double topperc);

  // Scales percentages to fractions (stored) and solves the support ends.
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  TriGenParams params{};
};

}  // namespace kelvo
