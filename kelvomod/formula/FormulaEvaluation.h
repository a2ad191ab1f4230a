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
  // Compiles the text (a leading "=" is optional) and, when that succeeds,
  // evaluates it.
  explicit FormulaEvaluation(std::wstring_view formulaText);
  // The same, with prepare called on the fresh context before the text is
  // compiled (to declare variables or set the evaluation mode).
  FormulaEvaluation(std::wstring_view formulaText, const std::function<void(Context&)>& prepare);
  // The same with the options word of the formula compiler (its name groups
  // among them, see BuiltinNameTable).
  FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions);
  ~FormulaEvaluation();
  FormulaEvaluation(const FormulaEvaluation&) = delete;
  FormulaEvaluation& operator=(const FormulaEvaluation&) = delete;

  // The formula compiled without error (and was evaluated).
  bool compiled() const { return compiled_; }
  // The first error recorded, while compiling or while evaluating; kNoError
  // when none was.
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
  std::unique_ptr<Context> context_;
  Symbol* statement_ = nullptr;  // owned by the context's symbol table
  bool compiled_ = false;
  Value result_;
};

}  // namespace kelvo
