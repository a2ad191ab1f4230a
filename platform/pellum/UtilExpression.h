#pragma once
// Arithmetic over the number columns of a frame, read by a small parser of
// our own: numbers, column names, + - * / ^ (power, right-associative),
// unary signs and parentheses. A name is a letter or "_" followed by
// letters, digits, "_" and "."; a column of any other name is written in
// brackets, [like this]. The text is only ever parsed, never run.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Util {

// One column, named by the expression text, holding its value at each row
// (empty cells read as NaN). A text that does not parse, an unknown or text
// column, or nesting deeper than 200 levels throws Vexaro::Exception.
DataFrame calculateExpression(const DataFrame& frame, const WString& expression);

}  // namespace Vexaro::Util
