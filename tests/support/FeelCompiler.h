#pragma once
// A compiler of FEEL text into the code that the FEEL runtime runs, for
// tests and for the test builders of decision objects; the system itself
// compiles no FEEL text.
//
// Constants become symbols of the runtime's symbol table: a number, true,
// false or null a symbol holding it (pushed by copy), a string the symbol
// named by its text. Names are loop variables, `partial` inside a for body,
// the members of the scope (and of the frame enclosing it) and the names
// declared to the compiler; they are pushed by reference. A bracket after a
// name or a list of constants indexes it when its content is arithmetic and
// filters it through a new filter expression of the context otherwise.
//
// A call names a FEEL built-in, or a user-defined name of the context's
// function table that a decision table, boxed function or box iterator
// serves.
//
// Precedence, loosest first: or, and, comparisons (= != < > <= >=, in,
// instance of), + -, * /, **, unary minus; all left-associative. if, for,
// some and every take the rest of the expression.

#include "kelvomod/decision/feel/FeelExpression.h"

#include <optional>
#include <set>
#include <string>

namespace kelvo {
class FeelRuntime;
class FunctionFrame;
}  // namespace kelvo

namespace kelvo::test {

class FeelCompiler {
 public:
  // Compiles for the runtime's context and symbol table, in the scope when
  // one is given.
  explicit FeelCompiler(FeelRuntime& runtime, FunctionFrame* scope = nullptr)
      : runtime_(runtime), scope_(scope) {}

  // Lets compiled code read the symbol-table symbol of that name.
  void declare(const std::wstring& name) { declared_.insert(name); }

  // The code of the text, ended by instruction 13. On a fault nothing is
  // returned and the context records the error: 13 "Invalid expression"
  // with the text from the failing token (none at the end of the text), 14
  // with an unknown name, 18 for a call of more than 256 arguments, 11 for
  // a number out of range, 21 for nesting too deep (or code too long for
  // a loop), 27 for more values than the runtime's stack holds.
  std::optional<FeelExpression> compile(const std::wstring& text);

 private:
  FeelRuntime& runtime_;
  FunctionFrame* scope_;
  std::set<std::wstring> declared_;
};

}  // namespace kelvo::test
