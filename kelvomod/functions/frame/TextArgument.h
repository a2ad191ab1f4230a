#pragma once
// Text arguments of the worksheet functions: a text is read as a value in
// the automatic way (a number, a number with a trailing "%" divided by 100,
// a date or a boolean), with the current Symbol's cell location passed
// along: by the context's workbook model when it has one, else by its
// reference namer. The function is then applied to the converted Value.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/OperatorServices.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

// Converts the text argument into out (cleared and bound to the text's
// context first); the converter that did it, none when the text does not
// convert.
TextConverter convertTextArgument(const Value& text, Value& out, const FunctionCall& call);

// For a text argument x: f (a callable taking the converted Value and
// returning the Value that holds its result) applied to x converted, the
// result copied into the scratch Value; #VALUE! when x does not convert.
// Null when x is not a text.
template <class F>
Value* applyToConvertedText(FunctionCall& call, const Value& x, F f) {
  if (x.kind != kind::text) return nullptr;
  Value converted;
  if (convertTextArgument(x, converted, call) == TextConverter::none)
    return call.error(errorvalue::value);
  return call.copyOf(*f(converted));
}

}  // namespace kelvo
