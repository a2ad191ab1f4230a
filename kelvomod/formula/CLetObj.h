#pragma once
// The function object of a LET(name1, value1, ..., result) written in a
// formula: one code block per binding and one for the result, compiled and
// run in a scope whose members are the binding names and the result.

#include "kelvomod/formula/CFunObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CodeBlock;
class CodeSegment;
class Context;
class FunctionFrame;
class Symbol;
class Value;

class CLetObj : public CFunObj {
 public:
  // An undefined LET over the argument text, with the given handle and a
  // new scope of the LET kind.
  CLetObj(Context* context, std::int32_t handle, std::wstring_view text);
  ~CLetObj() override;

  // Parses the text into bindings and the result and binds the scope:
  // scopeParent is the scope the formula is compiled in, owner the symbol
  // whose formula holds the LET. False when a piece is empty, the pieces are
  // fewer than three or even in number, two binding names are equal once
  // blanks are removed and letters lower-cased, or a block cannot be made.
  bool define(FunctionFrame* scopeParent, Symbol* owner);
  // A binding: the name without blanks and lower-cased, and a code block
  // over the expression.
  bool addBinding(const std::wstring& bindingName, const std::wstring& expressionText);
  bool setResult(const std::wstring& expressionText);
  // Names the scope, links it, and adds one member per binding and the
  // result member.
  bool bindScope(FunctionFrame* scopeParent, Symbol* owner);

  // Whether the member is bound to a LAMBDA written as the whole of its
  // expression (LET(f, LAMBDA(x, x*2), f(3))): the member holds the
  // LAMBDA's handle, and a call of its name calls the LAMBDA.
  bool bindsLambda(const Symbol* member) const;
  // Whether code is the code of the expression of such a binding.
  bool isLambdaBinding(const CodeSegment* code) const;

  // Compiles the binding blocks in order, then the result block.
  bool compile(CFormulaCompiler& compiler) override;
  // The value of the LET: every binding evaluated once, in order, into its
  // member, then the result; in the calling thread's scratch Value, which
  // is returned. With an error pending the scratch Value is returned as it
  // is.
  Value* evaluate();

  std::wstring name;  // "letobj", the handle and the first binding name as written
  std::int32_t handle;
  std::unique_ptr<FunctionFrame> scope;
  std::unique_ptr<CodeBlock> resultBlock;
  Symbol* resultSymbol = nullptr;  // the scope's result member, owned by the scope
  std::vector<std::unique_ptr<CodeBlock>> bindingBlocks;
  std::vector<std::wstring> bindingNames;
  std::vector<bool> lambdaBindings;  // per binding: its expression is one LAMBDA(...)

 private:
  std::int32_t activeRuns_ = 0;  // evaluations in progress on the calling thread
};

}  // namespace kelvo
