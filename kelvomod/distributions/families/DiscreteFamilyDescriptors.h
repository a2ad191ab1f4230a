#pragma once
// The descriptors of the discrete count classes, the discrete list classes
// and the sample-based classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kBernoulliDescriptor;
extern const DistDescriptor kBinomialDescriptor;
extern const DistDescriptor kGeomDescriptor;
extern const DistDescriptor kNegBinomialDescriptor;
extern const DistDescriptor kHyperGeoDescriptor;
extern const DistDescriptor kLogarithmicDescriptor;
extern const DistDescriptor kPoissonDescriptor;
extern const DistDescriptor kDiscreteDescriptor;
extern const DistDescriptor kDUniformDescriptor;
extern const DistDescriptor kSipDescriptor;
extern const DistDescriptor kResampleDescriptor;
extern const DistDescriptor kEmpiricalDescriptor;

}  // namespace kelvo
