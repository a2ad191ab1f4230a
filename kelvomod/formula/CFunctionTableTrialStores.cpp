// The trial stores keep results in the simulation registry, which the model
// reader builds and which does not exist yet: with no registry there are no
// trials to store, and nothing is stored.
#include "kelvomod/formula/CFunctionTable.h"

namespace kelvo {

bool CFunctionTable::recordUncertainVarTrials(std::int32_t /*index*/, std::int32_t /*trial*/,
                                              std::int32_t /*count*/, std::int32_t /*base*/,
                                              const Value& /*result*/) {
  return false;
}

bool CFunctionTable::recordUncertainFunctionTrials(std::int32_t /*index*/, std::int32_t /*trial*/,
                                                   std::int32_t /*count*/, std::int32_t /*base*/,
                                                   const Value& /*result*/) {
  return false;
}

bool CFunctionTable::recordModelFunctionTrials(std::int32_t /*index*/, std::int32_t /*trial*/,
                                               std::int32_t /*count*/, std::int32_t /*base*/,
                                               const Value& /*result*/,
                                               std::int32_t /*threadSlot*/) {
  return false;
}

}  // namespace kelvo
