#pragma once
// The minimum form of the extreme value distribution ("QorMinExtreme") of
// mode m and scale s.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CMinExtremeDist : public CDist {
 public:
  CMinExtremeDist();
  CMinExtremeDist(double m, double s);
  void setup(double m, double s);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double m = 0.0;
  double s = 0.0;
};

}  // namespace kelvo
