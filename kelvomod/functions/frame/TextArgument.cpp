/*
 * Converts a text operand with the current Symbol as its context, and reports success only when
 * the outcome is no longer a text.
 */
#include "kelvomod/functions/frame/TextArgument.h"

namespace kelvo {

TextConverter convertTextArgument(const Value& text, Value& out, const FunctionCall& call) {
  const TextConverter used = convertTextOperand(text, out, call.current);
  // Output that is still a text counts as a failure, whichever converter ran. applyToConvertedText
  // relies on this: its callable never receives a text, so a function that calls itself there goes
  // only one level deep.
  return out.kind == kind::text ? TextConverter::none : used;
}

}  // namespace kelvo
