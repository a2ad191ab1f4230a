/*
 * Keeps the argument text of a function object, cuts it into its top-level pieces and compiles
 * single blocks in a scope. Both steps leave the object's text unchanged; compileBlock works
 * through switches on the caller's compiler, which it puts back afterwards.
 */
#include "kelvomod/formula/CFunObj.h"

#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/TextEdit.h"

#include <cstdint>

namespace kelvo {

CFunObj::CFunObj(Context* context, std::int32_t kind, std::wstring_view text)
    : context(context), kind(kind), text(text.substr(0, kMaxTextLength)) {}

CFunObj::~CFunObj() = default;

bool CFunObj::compile(CFormulaCompiler& /*compiler*/) { return false; }

bool CFunObj::splitArguments(std::vector<std::wstring>& pieces) const {
  pieces.clear();
  std::size_t i = 0;
  // Only one comma is passed over: ",a,b" gives a and b, while ",,a" fails on an empty piece.
  if (i < text.size() && text[i] == L',') ++i;  // a comma at the very start
  for (;;) {
    std::wstring piece;
    std::int32_t parentheses = 0;
    std::int32_t braces = 0;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      const wchar_t c = text[i];
      if (c == L',' && parentheses == 0 && braces == 0 && !quoted) break;
      if (c == L'"') {
        // A doubled quote inside a text toggles twice, so the comma in "a""b,c" still counts as
        // quoted.
        quoted = !quoted;
      } else if (!quoted) {
        if (c == L'(') ++parentheses;
        if (c == L')') --parentheses;
        if (c == L'{') ++braces;
        if (c == L'}') --braces;
      }
      piece += c;
    }
    trimWhitespace(piece);
    if (piece.empty()) {
      pieces.clear();
      return false;
    }
    pieces.push_back(std::move(piece));
    if (i >= text.size()) return true;
    // After a trailing comma the next round finds an empty piece, so "a," is refused.
    ++i;  // the comma
  }
}

bool CFunObj::compileBlock(CFormulaCompiler& compiler, CodeBlock& block, FunctionFrame& scope,
                           const std::wstring& name, bool recursiveBody) {
  // The old values are kept because objects nest: compiling a LET may compile a LAMBDA inside it,
  // and the outer block must then go on with its own switches.
  const std::uint8_t inFunctionObject = compiler.inFunctionObject;
  const std::uint8_t inRecursiveLambda = compiler.inRecursiveLambda;
  compiler.inFunctionObject = 1;
  compiler.inRecursiveLambda = recursiveBody ? 1 : 0;
  const bool compiled = compiler.compileScopedExpression(&block, &scope, scope.owner);
  compiler.inFunctionObject = inFunctionObject;
  compiler.inRecursiveLambda = inRecursiveLambda;
  if (!compiled) context->setErrorForSymbol(kErrorTextRequired, name.c_str(), scope.owner);
  return compiled;
}

}  // namespace kelvo
