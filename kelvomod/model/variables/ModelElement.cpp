/*
 * Sets up the model head of an input and reads its current value, per worker thread where one is
 * stored.
 */
#include "kelvomod/model/variables/ModelElement.h"

namespace kelvo {

void ModelElement::initVariable(std::uint32_t entryKind) {
  classCode = inputclass::decisionVariable;
  useMode = 1;
  kind = entryKind;
  lowerBound = -kInfinity;
  upperBound = kInfinity;
  flag = 0;
}

double ModelElement::currentValueFor(std::int32_t slot) const {
  // With two slots stored, 0 and 1 read them, while -1 and 2 fall through to currentValue.
  if (slot >= 0 && static_cast<std::size_t>(slot) < threadCurrentValues.size())
    return threadCurrentValues[static_cast<std::size_t>(slot)];
  return currentValue;
}

}  // namespace kelvo
