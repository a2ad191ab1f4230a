#pragma once
// Classes of function codes through which the compilers, the evaluator and
// the dispatcher decide how to treat a call. Each test is true for exactly
// the codes of its class; ranges count whole, whether or not a name maps to
// every code in them. The owner of the name table takes these tests over as
// its own members.

#include "kelvomod/formula/BuiltinCode.h"

namespace kelvo {

struct BuiltinCodeClass {
  // The compilers emit a call marker before the arguments.
  static bool needsCallMarker(BuiltinCode code);
  // Boxed decision tables, functions and iterators.
  static bool isBoxedDefinition(BuiltinCode code);
  // Correlation matrices and copulas.
  static bool isCorrelationFunction(BuiltinCode code);
  // Codes 1500 to 1599.
  static bool isFeelFunction(BuiltinCode code);
  // Calls bound to a new uncertain variable of their own.
  static bool isRandomSource(BuiltinCode code);
  static bool isDistributionFunction(BuiltinCode code);
  static bool isParameterFunction(BuiltinCode code);
  // Calls the calling symbol depends on.
  static bool linksCallDependency(BuiltinCode code);
  // Simulation statistics over the trials of a run.
  static bool isTrialStatistic(BuiltinCode code);
  static bool isIndexFunction(BuiltinCode code);
  static bool isSourceFunction(BuiltinCode code);
  static bool isTimeSeriesFunction(BuiltinCode code);
  static bool takesLambdaArgument(BuiltinCode code);
  static bool isVolatileReference(BuiltinCode code);
  // Calls whose result depends on the model's structure. A user-defined
  // (negative) code is in the class unless its registry entry is bound to a
  // boxed function, a box iterator or a LAMBDA object, which the caller
  // tells through userBoundToCallable; for other codes that flag is ignored.
  static bool isStructureDependent(BuiltinCode code, bool userBoundToCallable);
};

}  // namespace kelvo
