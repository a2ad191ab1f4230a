// The registries are built by the model reader, which does not exist yet:
// no context holds a registry, so no lookup finds an entry.
#include "kelvomod/model/SimulationRegistry.h"

namespace kelvo {

UncertainVar* UncertainVarTable::at(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

UncertainVar* CModel::uncertainFunctionAt(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

SeriesEntry* SimulationRegistry::entryAt(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

}  // namespace kelvo
