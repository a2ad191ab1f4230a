#pragma once
// A while statement: its body runs while its condition holds.

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/CodeBlock.h"

#include <memory>

namespace kelvo {

class CWhileStatement : public CJCodeObj {
 public:
  CWhileStatement() : CJCodeObj(statementkind::whileStatement) {}

  std::unique_ptr<CodeBlock> condition;
};

}  // namespace kelvo
