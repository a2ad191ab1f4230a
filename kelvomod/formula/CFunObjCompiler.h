#pragma once
// The formula compiler of a Kelvo model run: the twin of CFormulaCompiler
// that needs no workbook. The function objects compile their blocks with it
// when the context holds no CFormulaCompiler. It is not built yet: a
// context never holds one, and its operation records that it is not
// supported.

#include <cstdint>

namespace kelvo {

class CodeBlock;
class Context;
class FunctionFrame;
class Symbol;

class CFunObjCompiler {
 public:
  explicit CFunObjCompiler(Context* context) : context(context) {}

  // Compiles one expression of a function object in its scope. Not built
  // yet: records error 64 and gives false.
  bool compileScopedExpression(CodeBlock* expression, FunctionFrame* scope, Symbol* owner);

  Context* context;  // not owned
  std::uint8_t inFunctionObject = 0;
  std::uint8_t inRecursiveLambda = 0;
};

}  // namespace kelvo
