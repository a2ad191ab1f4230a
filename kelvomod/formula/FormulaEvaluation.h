#pragma once
// One formula text compiled and evaluated on its own, in a fresh
// interpreter context of its own: no workbook, no model, names that are no
// built-in function unknown; texts read as numbers, dates and booleans the
// way they are read in a model text. The entry of hosts that evaluate formulas
// (and of tests): the context lives as long as the evaluation, so that its
// result can be read.

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

class Context;
class Symbol;

class FormulaEvaluation {
 public:
  // A context that evaluations made one after another hand on to each
  // other (see the constructor that takes one), so that a formula does not
  // pay for building and tearing down a context of its own. It outlives
  // every evaluation that uses it.
  class SharedContext {
   public:
    SharedContext();
    ~SharedContext();
    SharedContext(const SharedContext&) = delete;
    SharedContext& operator=(const SharedContext&) = delete;

   private:
    friend class FormulaEvaluation;
    std::unique_ptr<Context> context_;  // null while an evaluation holds it
  };

  // Compiles the text (a leading "=" is optional) and, when that succeeds,
  // evaluates it.
  explicit FormulaEvaluation(std::wstring_view formulaText);
  // The same, with prepare called on the fresh context before the text is
  // compiled (to declare variables or set the evaluation mode).
  FormulaEvaluation(std::wstring_view formulaText, const std::function<void(Context&)>& prepare);
  // The same with the options word of the formula compiler (its name groups
  // among them, see BuiltinNameTable).
  FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions);
  // The same in the context that shared holds, made anew in its place with
  // the symbol table and the formula compiler it held brought back to their
  // new state, so that nothing of an earlier formula is left; the context is
  // handed back when this evaluation ends. While another evaluation holds
  // it, a context of its own is made.
  FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions,
                    SharedContext& shared);
  ~FormulaEvaluation();
  FormulaEvaluation(const FormulaEvaluation&) = delete;
  FormulaEvaluation& operator=(const FormulaEvaluation&) = delete;

  // The formula compiled without error (and was evaluated).
  bool compiled() const { return compiled_; }
  // The first error recorded, while compiling or while evaluating (memory
  // that runs out while evaluating is error 2); kNoError when none was.
  ErrorCode error() const;
  // The detail text of the error, empty when it has none.
  std::wstring errorDetail() const;
  // The result; empty when the formula did not compile.
  const Value& value() const { return result_; }
  // The context the formula was compiled and evaluated in.
  Context& context() { return *context_; }
  // The statement symbol that holds the formula and its code.
  Symbol& statement() { return *statement_; }

 private:
  // Compiles the text in context_ (with prepare called first) and, when
  // that succeeds, evaluates it.
  void compileAndRun(std::wstring_view formulaText, const std::function<void(Context&)>& prepare);

  std::unique_ptr<Context> context_;
  SharedContext* shared_ = nullptr;  // where context_ goes back to
  Symbol* statement_ = nullptr;  // owned by the context's symbol table
  bool compiled_ = false;
  Value result_;
};

}  // namespace kelvo
