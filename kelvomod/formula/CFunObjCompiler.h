#pragma once
// The formula compiler of a Kelvo model run. It needs no workbook: it
// parses the grammar of CFormulaCompiler with names resolved through the
// context's ReferenceNamer (a name that resolves to nothing records error
// 14; INDIRECT and OFFSET record error 39), compiles the preprocessor
// formulas of the model depth first through their dependencies after the
// reader has read them, and compiles the expressions of the function
// objects in their scopes when the context holds no CFormulaCompiler.

#include <cstdint>
#include <memory>

namespace kelvo {

class CFormulaCompiler;
class CJCodeObj;
class CodeBlock;
class Context;
class FunctionFrame;
class Symbol;

class CFunObjCompiler {
 public:
  // Clears the context's error state and makes what the compiler needs and
  // the context lacks: the declared-type set, the function table, the
  // symbol table and the FEEL runtime bound to it. The context gets no
  // workbook link.
  explicit CFunObjCompiler(Context* context);
  ~CFunObjCompiler();
  CFunObjCompiler(const CFunObjCompiler&) = delete;
  CFunObjCompiler& operator=(const CFunObjCompiler&) = delete;

  // Compiles the formula of every preprocessor formula of the context in
  // list order, each with its dependencies first; a dependency being
  // compiled closes a circle, error 23 at its model line unless the run
  // calculates iteratively (the formula is then marked circular, as the
  // compiler marks its table symbol). Then the symbol table's id
  // array is rebuilt and the user functions indexed. True without error.
  bool compileAll();

  // Compiles the expressions of the procedural statements: the conditions
  // of If and While, and the formulas that assignments have of their own
  // (their names become inputs of the assigned symbol). Names may denote the
  // indices of the loops around the statement. True without error.
  bool compileStatementExpressions();
  // Compiles one such expression (a leading '=' is dropped); an error
  // without a line gets the statement's.
  bool compileStatementExpression(CodeBlock* expression, const CJCodeObj& node, Symbol* owner);

  // Compiles one expression in a scope (a decision table's spreadsheet
  // formula); the function objects of a formula are compiled by the
  // compiler that compiles the formula.
  bool compileScopedExpression(CodeBlock* expression, FunctionFrame* scope, Symbol* owner);

  Context* context;  // not owned
  // Option bits; 0x40 enables the Qor names (BuiltinNameTable).
  std::uint32_t options = 0;

 private:
  // The grammar shared with workbook formulas, in its model-name mode;
  // made on first use, once the reader has set up the names.
  CFormulaCompiler& compiler();

  std::unique_ptr<CFormulaCompiler> compiler_;
};

}  // namespace kelvo
