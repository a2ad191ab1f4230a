#pragma once
// A while statement: its body runs while its condition holds.

#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/model/statements/CJCodeObj.h"

#include <memory>

namespace kelvo {

class CWhileStatement : public CJCodeObj {
 public:
  CWhileStatement() : CJCodeObj(statementkind::whileStatement) {}

  std::unique_ptr<CodeBlock> condition;
};

}  // namespace kelvo
