/*
 * Turns the outcome of a complex computation into the Value handed back to the caller. An error
 * already recorded comes first, then the test for finite parts, and the text is stored last, once
 * complexToText has accepted the suffix.
 */
#include "kelvomod/functions/engineering/ComplexResult.h"

#include <cmath>
#include <string>

#include "kelvomod/functions/engineering/ComplexText.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* writeComplexResult(FunctionCall& call, const ComplexResult& r, std::wstring_view suffix) {
  if (r.error) return call.error(r.error);
  if (!std::isfinite(r.real) || !std::isfinite(r.imaginary)) return call.error(errorvalue::num);
  std::wstring text;
  if (!complexToText(r.real, r.imaginary, suffix, text)) return call.error(errorvalue::value);
  call.scratch.setString(text);
  return call.result();
}

}  // namespace kelvo
