// CHAR, UNICHAR, CODE, UNICODE, CLEAN, TRIM, LOWER, UPPER, PROPER, LEN, T,
// EXACT and REPT.
#include "kelvomod/functions/text/CharacterWorkers.h"
#include "kelvomod/functions/text/TextArguments.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <string>

namespace kelvo {
namespace {

// The one-character result of a code argument; #VALUE! for a code argument
// of a kind above 4 (a text included) and for a code outside 1 to limit.
Value* characterOfCode(const Value& x, const wchar_t* name, std::int32_t limit) {
  FunctionCall call(x);
  if (Value* r = openTextArgument(call, x, name)) return r;
  const std::optional<std::int32_t> code = wholeNumberArgument(x);
  if (!code || *code < 1 || *code > limit) return call.error(errorvalue::value);
  return textResult(call, std::wstring(1, static_cast<wchar_t>(*code)));
}

// A function of the argument's text: edit works on the text in place and
// answers whether it could.
template <class Edit>
Value* editedText(const Value& x, const wchar_t* name, Edit edit) {
  FunctionCall call(x);
  if (Value* r = openTextArgument(call, x, name)) return r;
  std::wstring text = textArgument(x);
  if (!edit(text)) return call.error(errorvalue::value);
  return textResult(call, text);
}

// A whole-number result read from the argument's text; #VALUE! when
// measure gives NaN.
template <class Measure>
Value* measuredText(const Value& x, const wchar_t* name, Measure measure) {
  FunctionCall call(x);
  if (Value* r = openTextArgument(call, x, name)) return r;
  const double n = measure(textArgument(x));
  if (std::isnan(n)) return call.error(errorvalue::value);
  return integerResult(call, static_cast<std::int64_t>(n));
}

template <wchar_t (*convert)(wchar_t)>
bool convertEach(std::wstring& text) {
  for (wchar_t& c : text) c = convert(c);
  return true;
}

}  // namespace

Value* fnCHAR(Value* /*result*/, Value* a0, Context* /*ctx*/, Value* /*args*/) {
  // The single-byte codes are those of U+0001 to U+00FF.
  return characterOfCode(*a0, L"CHAR", 0xFF);
}

Value* fnUNICHAR(Value* /*result*/, Value* a0) { return characterOfCode(*a0, L"UNICHAR", 0xFFFF); }

Value* fnCODE(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return measuredText(*a0, L"CODE", codeOfFirstChar);
}

Value* fnUNICODE(Value* /*result*/, Value* a0) {
  return measuredText(*a0, L"UNICODE", [](const std::wstring& text) {
    return text.empty() ? std::nan("") : static_cast<double>(text.front());
  });
}

Value* fnLEN(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return measuredText(*a0, L"LEN",
                      [](const std::wstring& text) { return static_cast<double>(text.size()); });
}

Value* fnCLEAN(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return editedText(*a0, L"CLEAN", [](std::wstring& text) {
    cleanText(text);
    return true;
  });
}

Value* fnTRIM(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return editedText(*a0, L"TRIM", trimText);
}

Value* fnLOWER(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return editedText(*a0, L"LOWER", convertEach<lowerCaseOf>);
}

Value* fnUPPER(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return editedText(*a0, L"UPPER", convertEach<upperCaseOf>);
}

Value* fnPROPER(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return editedText(*a0, L"PROPER", [](std::wstring& text) {
    properText(text);
    return true;
  });
}

Value* fnT(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  FunctionCall call(*a0);
  if (a0->kind == kind::text) return call.copyOf(*a0);
  if (Value* r = openTextArgument(call, *a0, L"TEXT")) return r;
  return textResult(call, std::wstring());
}

Value* fnEXACT(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  FunctionCall call(*a0);
  if (a0->kind == kind::text && a1->kind == kind::text) {
    call.scratch.setBoolean(a0->text == a1->text ? 1 : 0);
    return call.result();
  }
  return call.copyOf(compareEqual(*a0, *a1));
}

Value* fnREPT(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  FunctionCall call(*a0);
  if (Value* r = openTextArguments(call, *a0, *a1, L"REPT")) return r;
  // A negative count is refused before it is truncated (-0.5 included).
  const std::optional<std::int32_t> count = wholeNumberArgument(*a1);
  std::wstring repeated;
  if (!count || a1->number < 0 || !reptText(textArgument(*a0), *count, repeated))
    return call.error(errorvalue::value);
  return textResult(call, repeated);
}

}  // namespace kelvo
