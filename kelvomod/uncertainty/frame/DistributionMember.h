#pragma once
// What one distribution function adds to the common algorithm of the
// distribution functions: its code and name, the kind id it registers, its
// parameters, how it builds its class from them and how it draws and sums.
// The family folders hold one such row per function.

#include "kelvomod/distributions/base/DistKind.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace kelvo {

class CDist;
class CVariateGenerator;
class Value;

// The table of a member defined by a value table: entry i of each array at
// element i (element 0 unused); weights and sortIndex may be null.
struct DistributionTable {
  std::int32_t count = 0;
  const double* values = nullptr;
  const double* weights = nullptr;
  const std::int32_t* sortIndex = nullptr;
};

// Where one variate of a trial is drawn: the draw bounds, the shift, the
// uniform number (u in [0, 1] is used, any other u draws from the
// generator), whether the bounds are stated for the shifted value, and the
// variable whose generator stream the uniform families draw from.
struct DrawRequest {
  double lower = 0;
  double upper = 0;
  double shift = 0;
  double u = 0;
  bool shiftedBounds = false;
  std::int32_t variableIndex = 0;
  const DistributionTable* table = nullptr;  // the call's table, if any
};

// The compound sum over count draws of min(limit, draw - deductible); a
// plain count lets the families with an exact sum use it.
struct CompoundRequest {
  bool countIsPlain = false;
  std::int32_t count = 0;
  double deductible = 0;
  double limit = 0;
};

struct DistributionMember {
  static constexpr std::size_t kMaxParameters = 5;
  using Parameters = std::array<double, kMaxParameters>;
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  // How the parameters are checked once the properties are read.
  enum class ParameterCheck {
    // An error among the parameters is passed on before the properties are
    // read (else a malformed property wins over it).
    errorsBeforeProperties,
    // After the properties: the first error among all parameters, then the
    // first parameter of a kind above 5.
    errorsFirst,
    // After the properties: parameter by parameter, an error (passed on) or
    // a kind above 5 (#VALUE!); the first that fails decides.
    eachInTurn,
  };

  // One variate (clamp-free) for the trial's parameters.
  using DrawFn = double (*)(CVariateGenerator& generator, const Parameters& p,
                            const DrawRequest& draw);
  using SumFn = double (*)(CVariateGenerator& generator, const Parameters& p,
                           const DrawRequest& draw, const CompoundRequest& compound);
  // The class built from the parameters (the caller checks its validity).
  using MakeFn = std::unique_ptr<CDist> (*)(const Parameters& p);
  // The same for a member defined by a value table.
  using MakeWithTableFn = std::unique_ptr<CDist> (*)(const Parameters& p,
                                                     const DistributionTable& table);
  // The parameter count of a call whose count depends on its arguments (in
  // the registration pass or not).
  using CountFn = std::int32_t (*)(std::int32_t argc, const Value* args, bool registration);

  std::int32_t code = 0;
  const wchar_t* name = L"";  // the detail of a wrong argument count
  DistKind distKind = 0;
  std::int32_t parameterCount = 0;  // the properties follow them
  std::int32_t minimumArguments = 0;
  ParameterCheck check = ParameterCheck::errorsFirst;
  MakeFn make = nullptr;  // null for a member defined by a value table
  MakeWithTableFn makeWithTable = nullptr;
  DrawFn draw = nullptr;
  SumFn sum = nullptr;  // null: the family has no compound sum
  // In dependency mode the call goes on without the union of its
  // arguments' dependency sets.
  bool skipsDependencyUnion = false;
  // Null: always parameterCount.
  CountFn countParameters = nullptr;
  // The values of parameters that a call leaves out, and the starting
  // values of trial-vector parameters (those the kept distribution is built
  // from): NaN keeps no distribution.
  Parameters startingValues = {kNaN, kNaN, kNaN, kNaN, kNaN};
};

}  // namespace kelvo
