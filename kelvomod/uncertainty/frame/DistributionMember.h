#pragma once
// What one distribution function adds to the common algorithm of the
// distribution functions: its code and name, the kind id it registers, its
// parameters, how it builds its class from them and how it draws and sums.
// The family folders hold one such row per function.

#include "kelvomod/distributions/base/DistKind.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelvo {

class CDist;
class CVariateGenerator;

struct DistributionMember {
  static constexpr std::size_t kMaxParameters = 5;
  using Parameters = std::array<double, kMaxParameters>;

  // Draw bounds and clamp-free sampling of one variate (u in [0, 1] is used,
  // any other u draws from the generator); the shifted-bounds flag says the
  // bounds are stated for the shifted value.
  using DrawFn = double (*)(CVariateGenerator& generator, const Parameters& p, double lower,
                            double upper, double shift, double u, bool shiftedBounds);
  // The compound sum over count draws of min(limit, draw - deductible).
  using SumFn = double (*)(CVariateGenerator& generator, const Parameters& p, double lower,
                           double upper, double shift, double u, bool countIsPlain,
                           std::int32_t count, double deductible, double limit, bool shiftedBounds);
  // The class built from the parameters (the caller checks its validity).
  using MakeFn = std::unique_ptr<CDist> (*)(const Parameters& p);

  std::int32_t code = 0;
  const wchar_t* name = L"";  // the detail of a wrong argument count
  DistKind distKind = 0;
  std::int32_t parameterCount = 0;  // the properties follow them
  std::int32_t minimumArguments = 0;
  // An error among the parameters is passed on before the properties are
  // read (else a malformed property wins over it).
  bool errorsBeforeProperties = false;
  MakeFn make = nullptr;
  DrawFn draw = nullptr;
  SumFn sum = nullptr;  // null: the family has no compound sum
};

}  // namespace kelvo
