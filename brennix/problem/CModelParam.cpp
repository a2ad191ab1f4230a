/*
 * Finds or inserts a parameter in one map lookup; references survive later insertions.
 */
#include "brennix/problem/CModelParam.h"

namespace Corvane {

CModelParam& CModelParamCollection::operator[](const std::wstring& name) {
  return params_.try_emplace(name, name).first->second;
}

}  // namespace Corvane
