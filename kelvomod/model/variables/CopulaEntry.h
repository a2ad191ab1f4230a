#pragma once
// A copula of the simulation registry: its kind (copulaKindFromName), the
// keys and parameters the uncertainty functions look it up by, and the
// correlation-matrix range it draws from. The registry keeps it under its
// id.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct CopulaEntry {
  // The name (when given) and the integer key; everything else 0 or empty.
  CopulaEntry(const std::wstring* copulaName, std::int32_t integerKey);

  std::int32_t id = 0;
  std::int32_t key = 0;
  std::wstring name;  // empty: unnamed
  CellLocation location;  // the correlation-matrix range
  std::vector<std::int32_t> members;
  std::int32_t kind = 0;
  std::int32_t secondKey = 0;
  double firstParameter = 0;
  double secondParameter = 0;
  // The correlation matrix of a matrix copula, 1-based ((rows + 1) x
  // (columns + 1)); empty for the others.
  std::vector<std::vector<double>> matrix;
};

}  // namespace kelvo
