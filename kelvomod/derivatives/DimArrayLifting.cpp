// Dimensioned arrays and the model's dimensions are not built yet: until
// they are, the walk records that it is not supported and stops.
#include "kelvomod/derivatives/DimArrayLifting.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {

bool walkDimensionCombinations(Context& context, std::int32_t /*count*/, const Value* /*args*/,
                               Value* /*scratch*/, std::int32_t /*threadSlot*/, Value& /*result*/,
                               const std::function<bool(std::int32_t, double&)>& /*element*/) {
  context.setError(kErrorNotYetSupported, L"dimensioned arrays");
  return false;
}

}  // namespace kelvo
