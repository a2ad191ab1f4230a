#pragma once
// The eight operations that only report a class's fixed description (names,
// help text and the parameter descriptions), defined once for a class from
// its DistDescriptor: KELVO_DESCRIBED_OPERATIONS(CGammaDist, kGammaDescriptor)
// in the class's source file.

#include "kelvomod/distributions/base/DistDescriptor.h"

// The names, help text, parameter names and symbols of a class.
#define KELVO_DESCRIBED_TEXTS(Class, descriptor)                                                 \
  void Class::displayName(std::wstring* out) const { writeText(descriptor.displayName, out); }   \
  void Class::functionName(std::wstring* out) const { writeText(descriptor.functionName, out); } \
  void Class::helpText(std::wstring* out) const { writeText(descriptor.helpText, out); }         \
  void Class::paramNames(std::wstring* out) const { writeParamNames(descriptor, out); }          \
  void Class::paramSymbols(std::wstring* out) const { writeParamSymbols(descriptor, out); }

// A class whose parameter codes differ from its descriptor's list defines
// paramCodes itself beside KELVO_DESCRIBED_OPERATIONS_BUT_CODES.
#define KELVO_DESCRIBED_OPERATIONS_BUT_CODES(Class, descriptor)                         \
  KELVO_DESCRIBED_TEXTS(Class, descriptor)                                              \
  void Class::paramLowerBounds(double* out) const { writeParamLeast(descriptor, out); } \
  void Class::paramUpperBounds(double* out) const { writeParamGreatest(descriptor, out); }

#define KELVO_DESCRIBED_OPERATIONS(Class, descriptor)                                \
  KELVO_DESCRIBED_OPERATIONS_BUT_CODES(Class, descriptor)                            \
  void Class::paramCodes(ParamCode* out) const { writeParamCodes(descriptor, out); }
