// The registries are built by the model reader, which does not exist yet:
// no context holds a registry, so no lookup finds an entry, nothing is
// uncertain and there is nothing to index; whatever would add an entry
// records that it is not supported.
#include "kelvomod/model/SimulationRegistry.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {

UncertainVar* UncertainVarTable::at(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

UncertainVar* CModel::uncertainFunctionAt(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

bool CModel::isUncertainOrStat(Context& /*context*/, const Value& /*value*/) { return false; }

UncertainVar* CModel::addUncertainFunction(Context& context, BuiltinCode /*code*/,
                                           std::int32_t /*instance*/) {
  context.setErrorForSymbol(kErrorNotYetSupported, L"uncertain functions", context.currentSymbol());
  return nullptr;
}

bool CModel::addVariableCell(Context& context, std::int32_t /*book*/, std::int32_t /*sheet*/,
                             std::int32_t /*column*/, std::int32_t /*row*/) {
  context.setErrorForSymbol(kErrorNotYetSupported, L"model variables", context.currentSymbol());
  return false;
}

bool CModel::addInputCell(Context& context, std::int32_t /*book*/, std::int32_t /*sheet*/,
                          std::int32_t /*column*/, std::int32_t /*row*/) {
  context.setErrorForSymbol(kErrorNotYetSupported, L"model inputs", context.currentSymbol());
  return false;
}

bool CModel::addInputRange(Context& context, const CellLocation& /*range*/) {
  context.setErrorForSymbol(kErrorNotYetSupported, L"model inputs", context.currentSymbol());
  return false;
}

bool CModel::indexUncertainFunctions(Context& /*context*/, std::int32_t /*mode*/) { return true; }

SeriesEntry* SimulationRegistry::entryAt(Context& /*context*/, std::int32_t /*index*/) {
  return nullptr;
}

}  // namespace kelvo
