#pragma once
// The table of the alternate-parameter entries, one row per function id:
// what the entry frame needs to read a call's pairs, solve its family's
// natural parameters, register the variable and draw.

#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/uncertainty/alt/AltArguments.h"
#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

#include <array>
#include <cstdint>
#include <span>

namespace kelvo {

struct DistributionMember;

// The solved form of a call's quantities at one trial: the percentile
// pairs, and the quantity slots (the given-only quantities first, then the
// natural parameters in the order of the family's class), NaN where absent.
struct AltPoint {
  double p = kAltAbsent;
  double x = kAltAbsent;
};
using AltPoints = std::array<AltPoint, kAltMaxPairs>;
using AltValues = std::array<double, kAltMaxQuantities>;

// A family's solver over the slots: reads the pairs and the given-only
// quantities, fills the absent natural parameters.
using AltSolveFn = AltSolverStatus (*)(const AltPoints& pairs, AltValues& quantities);

struct AltEntry {
  const wchar_t* name;          // the detail of a wrong argument count
  std::int32_t id;              // the function id
  DistKind typeCode;            // registered for the variable
  std::int32_t pairCount;       // n: the leading pairs and the natural parameters
  std::int32_t givenOnlyCount;  // slots ahead of the natural parameters
  // The plain function of the family, whose class, draws and sums the entry
  // uses with its natural parameters.
  const DistributionMember& (*family)();
  AltSolveFn solve;  // the natural parameters from the pairs and quantities
  std::array<AltName, kAltMaxQuantities> names;
  std::array<AltName, 3> aliases;
};

// Every row, in the order of the written table.
std::span<const AltEntry> altEntries();

// The row of a function id; null when the table has none.
const AltEntry* findAltEntry(std::int32_t id);

}  // namespace kelvo
