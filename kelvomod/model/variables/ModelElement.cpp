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

}  // namespace kelvo
