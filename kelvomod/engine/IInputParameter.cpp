/*
 * Passes a workflow parameter's look-ups on to the engine's own property functions, so that both
 * resolve keys alike.
 */
#include "kelvomod/engine/IInputParameter.h"

#include "kelvomod/engine/PropertyLookup.h"

namespace DAG::Kelvo {

double IInputParameter::getNumberProperty(const std::wstring& key) const {
  return Vexaro::Kelvo::numberProperty(numberProperties, key);
}

const std::wstring& IInputParameter::getStringProperty(const std::wstring& key) const {
  return Vexaro::Kelvo::stringProperty(stringProperties, key);
}

}  // namespace DAG::Kelvo
