#pragma once
// The descriptors of the Pearson V, Pearson VI, F and Student classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kPearson5Descriptor;
extern const DistDescriptor kPearson6Descriptor;
extern const DistDescriptor kFDescriptor;
extern const DistDescriptor kStudentDescriptor;

}  // namespace kelvo
