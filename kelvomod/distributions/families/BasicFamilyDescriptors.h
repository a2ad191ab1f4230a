#pragma once
// The descriptors of the normal, uniform, integer uniform, triangular and
// general triangular classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kNormalDescriptor;
extern const DistDescriptor kUniformDescriptor;
extern const DistDescriptor kIntUniformDescriptor;
extern const DistDescriptor kTriangDescriptor;
extern const DistDescriptor kTriGenDescriptor;

}  // namespace kelvo
