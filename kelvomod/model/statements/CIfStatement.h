#pragma once
// An if statement: a condition, a body run when it holds, and an else part
// run otherwise. While the reader reads the else part, the else flag is set
// and new members join the else part, which owns its assignments.

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/CodeBlock.h"

#include <memory>

namespace kelvo {

class CIfStatement : public CJCodeObj {
 public:
  CIfStatement() : CJCodeObj(statementkind::ifStatement) {}

  StatementList& openList() override { return elseFlag ? elsePart : body; }

  std::unique_ptr<CodeBlock> condition;
  std::uint8_t elseFlag = 0;
  StatementList elsePart;
};

}  // namespace kelvo
