#pragma once
// The descriptors of the double triangular, Kumaraswamy and reciprocal classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kDblTriangDescriptor;
extern const DistDescriptor kKumaraswamyDescriptor;
extern const DistDescriptor kReciprocalDescriptor;

}  // namespace kelvo
