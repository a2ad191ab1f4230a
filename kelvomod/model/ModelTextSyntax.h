#pragma once
// The check that a model text is well formed before its kind is decided:
// every token reads and every bracket pairs up. A text that fails it is
// reported as the syntax error it is (with the bracket's line and column),
// whatever kind of model it was meant to be.

#include <cstddef>
#include <string>

namespace kelvo {

class Context;

// The deepest nesting of brackets a model text may hold: a text with more
// brackets open at once is refused at the first one too many.
inline constexpr std::size_t kMaxModelTextNesting = 10000;

// Reads the whole UTF-8 text token by token; false, with the error recorded
// in the context (the lexer's own, or error 142 "syntax error: the '{' of
// line L, column C is never closed" and the like), when it is not well
// formed; error 132 "syntax error: the '[' of line L, column C is nested
// deeper than 10000 brackets" for a text nested too deeply.
bool checkModelTextSyntax(Context& context, const std::string& modelText);

}  // namespace kelvo
