#pragma once
// The maximum form of the extreme value (Gumbel) distribution
// ("QorMaxExtreme") of mode m and scale s.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CMaxExtremeDist : public CDist {
 public:
  CMaxExtremeDist();
  CMaxExtremeDist(double m, double s);
  void setup(double m, double s);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double m = 0.0;
  double s = 0.0;
};

}  // namespace kelvo
