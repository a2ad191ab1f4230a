#pragma once
// A compound statement: a body that stands directly in the preprocessor
// section.

#include "kelvomod/model/statements/CJCodeObj.h"

namespace kelvo {

class CCompdStatement : public CJCodeObj {
 public:
  CCompdStatement() : CJCodeObj(statementkind::compound) {}
};

}  // namespace kelvo
