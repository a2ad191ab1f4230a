#pragma once
// Function objects: the LET(...) and LAMBDA(...) of a formula. A formula
// does not hold the code of a LET or LAMBDA; the compiler cuts the text
// between the parentheses out, hands it to a function object, and pushes
// the object's handle instead, which the built-ins let and lambda turn back
// into the object. The object splits its text into pieces, gives every
// piece a code block of its own, and compiles and runs the blocks inside a
// scope (a function frame) that holds its local names.
//
// The context owns the objects; an object's handle is its 1-based position
// in the context's table of its kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CFormulaCompiler;
class CodeBlock;
class Context;
class FunctionFrame;
class Symbol;

namespace funobjkind {
inline constexpr std::int32_t let = 1;
inline constexpr std::int32_t lambda = 2;
}  // namespace funobjkind

class CFunObj {
 public:
  // Longest argument text an object holds.
  static constexpr std::size_t kMaxTextLength = 8193;

  // An object of the kind over the argument text (cut to kMaxTextLength).
  CFunObj(Context* context, std::int32_t kind, std::wstring_view text);
  virtual ~CFunObj();
  CFunObj(const CFunObj&) = delete;
  CFunObj& operator=(const CFunObj&) = delete;

  // Compiles every code block of the object with the compiler that
  // compiles the formula holding it (the one that registered the object);
  // true on success. The base object has nothing to compile and answers
  // false.
  virtual bool compile(CFormulaCompiler& compiler);

  // The comma-separated pieces of the text, each trimmed. Commas count only
  // outside parentheses, braces and double-quoted texts. A comma at the very
  // start is passed over. False, with the list cleared, when a piece is
  // empty.
  bool splitArguments(std::vector<std::wstring>& pieces) const;

  Context* context;  // not owned
  std::int32_t kind;
  std::wstring text;

 protected:
  // Compiles one block in the scope with the compiler; a block that has
  // code already is left alone. A failure records error 289 with the
  // object's name. The compiler's function-object switch is on while the
  // block compiles, and its recursive-body switch carries recursiveBody.
  // One compiler for the formula and its objects: a context may hold a
  // formula compiler beside its model compiler (whose own grammar compiles
  // the model's formulas), and an object compiled by the other would read
  // another grammar's names and leave the objects inside it (a LAMBDA
  // bound by a LET) uncompiled.
  bool compileBlock(CFormulaCompiler& compiler, CodeBlock& block, FunctionFrame& scope,
                    const std::wstring& name, bool recursiveBody);
};

}  // namespace kelvo
