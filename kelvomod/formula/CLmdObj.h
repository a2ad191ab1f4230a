#pragma once
// The function object of a LAMBDA(param1, ..., body): a LAMBDA written in a
// formula and called there (LAMBDA(x, x + 1)(5)) or handed to a function
// that takes a LAMBDA, or the LAMBDA of a workbook's defined name, which
// formulas call by that name.
//
// A LAMBDA whose body calls itself by its own name is recursive. Its body
// compiles IF to jumps and runs in the evaluator's recursive loop, which
// carries out its calls of recursive LAMBDAs with call frames instead of
// nested native calls.

#include "kelvomod/formula/CFunObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CodeBlock;
class Context;
class FunctionFrame;
class Symbol;
class Value;

class CLmdObj : public CFunObj {
 public:
  // Longest parameter name, and longest name the recursion test looks for.
  static constexpr std::size_t kMaxNameLength = 255;

  // An undefined LAMBDA over the argument text, with the given handle and a
  // new scope of the LAMBDA kind. inlineDefinition is set for a LAMBDA
  // written in a formula, clear for one bound to a defined name.
  CLmdObj(Context* context, std::int32_t handle, std::wstring_view text, bool inlineDefinition);
  ~CLmdObj() override;

  // Parses the parameters and the body, tests the body for a call of the
  // LAMBDA's own name (lambdaName: "lambda" for a LAMBDA written in a
  // formula), and binds the scope. False when the text has no piece, a
  // piece is empty, or a block cannot be made.
  bool define(const std::wstring& lambdaName, FunctionFrame* scopeParent, Symbol* owner);
  // Names the scope, links it, and adds one member per distinct parameter
  // and the result member.
  bool bindScope(FunctionFrame* scopeParent, Symbol* owner);

  // Compiles the body (as a recursive body when the LAMBDA is recursive).
  bool compile(CFormulaCompiler& compiler) override;
  // The LAMBDA called with count arguments: the arguments are stored in
  // the parameter members and the body is run. In the calling thread's
  // scratch Value, which is returned. A count other than the number of
  // parameters records error 102 and gives #N/A; an error-valued argument
  // is the result without running the body; a trial vector given to a
  // recursive LAMBDA records error 42 and gives #VALUE!.
  Value* evalIfObject(std::int32_t count, Value* args);

  // The member of each parameter, in parameter order (a repeated parameter
  // names its one member again).
  std::vector<Symbol*> parameterMembers() const;

  std::wstring name;  // "lambda", or the defined name
  std::int32_t handle;
  std::unique_ptr<FunctionFrame> scope;
  std::unique_ptr<CodeBlock> body;
  Symbol* resultSymbol = nullptr;  // the scope's result member, owned by the scope
  bool inlineDefinition;
  bool notCallable = false;  // written in a formula without an argument list
  bool recursive = false;
  std::vector<std::wstring> parameters;  // lower-cased, in order

 private:
  std::int32_t activeRuns_ = 0;  // calls in progress on the calling thread
};

// Whether the formula text calls the name: the name, compared without the
// case of A to Z, stands as a whole name outside double-quoted text and is
// followed, after blanks, by "(".
bool callsName(std::wstring_view text, std::wstring_view name);

}  // namespace kelvo
