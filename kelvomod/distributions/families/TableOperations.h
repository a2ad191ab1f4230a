#pragma once
// The operations that the table-defined continuous kinds share, defined
// once for a class that holds its table as `table` (TableColumns):
// KELVO_TABLE_OPERATIONS(CCumulDist, kCumulDescriptor) in the class's source
// file. The parameter bounds follow the table (its min and max); setParams
// ends with the class's deriveParams.

#include "kelvomod/distributions/base/DescribedOperations.h"

#define KELVO_TABLE_OPERATIONS(Class, descriptor)                                             \
  KELVO_DESCRIBED_TEXTS(Class, descriptor)                                                    \
  void Class::paramCodes(ParamCode* out) const { writeParamCodes(descriptor, out); }          \
  void Class::paramLowerBounds(double* out) const { table.lowerBounds(out); }                 \
  void Class::paramUpperBounds(double* out) const { table.upperBounds(out); }                 \
  std::int32_t Class::setParamCount(std::int32_t n) { return table.setParamCount(*this, n); } \
  void Class::getParams(double* out) const { table.getParams(*this, out); }                   \
  void Class::setParams(const double* in) {                                                   \
    if (table.setParams(*this, in)) deriveParams();                                           \
  }                                                                                           \
  double Class::sampleCompound(CDist* frequency, double deductible, double limit) {           \
    return compoundBySum(frequency, deductible, limit);                                       \
  }
