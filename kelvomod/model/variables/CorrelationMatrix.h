#pragma once
// A correlation matrix of the simulation registry: the coefficients between
// its n member positions (1-based, (n + 1) x (n + 1)), the uncertain
// variable at each position, and the members and coefficients given for
// one owner variable. The uncertainty functions fill it; the registry keeps
// it under its id.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct CorrelationMatrix {
  // Id 0, no location, no name or tag; for n above 1 a zeroed (n + 1) x (n + 1)
  // matrix, n + 1 zero variable positions, n + 1 flags of 1, n + 1 empty
  // position lists and member count n. A matrix whose size cannot be had
  // stays empty (member count 0).
  explicit CorrelationMatrix(std::int32_t n);

  // Appends the variable and its coefficient to the member lists unless the
  // variable is a member already.
  void addMember(std::int32_t variable, double coefficient);

  std::int32_t id = 0;
  CellLocation location;  // the matrix range
  std::int32_t key = 0;   // lookup key of the uncertainty functions
  std::uint8_t flag = 0;
  std::int32_t memberCount = 0;
  std::vector<std::vector<double>> coefficients;  // [i][j], 1-based
  std::vector<std::int32_t> variableAt;           // the variable index at each position
  std::vector<std::uint8_t> positionFlags;
  std::vector<std::vector<std::int32_t>> positionVariables;  // variable indices per position
  // The name of a group made by name (the dependency groups), found without
  // regard to case; empty for a matrix.
  std::wstring name;
  // The text tag of a matrix (QorCorrMatrix's optional third argument),
  // compared case-sensitively when the matrix is looked for again; never
  // a group's name.
  std::wstring tagName;
  std::int32_t ownerVariable = 0;
  std::vector<std::int32_t> memberVariables;
  std::vector<double> memberCoefficients;  // parallel to memberVariables
  // The registration pass (UncertainVarTable::registrationPasses) whose
  // matrix argument the coefficients hold.
  std::uint32_t filledInPass = 0;
};

}  // namespace kelvo
