// DOLLAR, FIXED, TEXT, VALUE, NUMBERVALUE, ARRAYTOTEXT and VALUETOTEXT.
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/text/NumberTextWorkers.h"
#include "kelvomod/functions/text/TextArguments.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <optional>

namespace kelvo {
namespace {

// The text of DOLLAR or FIXED; #VALUE! for an amount that is no finite
// number or a text beyond the limit.
Value* amountResult(FunctionCall& call, double x, const std::wstring& text) {
  if (!std::isfinite(x)) return call.error(errorvalue::value);
  return textResult(call, text);
}

// The format of ARRAYTOTEXT and VALUETOTEXT: 0 concise, 1 strict; nothing
// for a bad one.
std::optional<bool> strictFormat(std::int32_t count, const Value* args) {
  if (count < 2 || args[1].kind == kind::missing) return false;
  const std::optional<std::int32_t> format = wholeNumberArgument(args[1]);
  if (!format || (*format != 0 && *format != 1)) return std::nullopt;
  return *format == 1;
}

// The text of one value; in the strict form texts are quoted.
std::wstring valueText(const Value& v, bool strict) {
  std::wstring text = textArgument(v);
  if (strict && v.kind == kind::text) {
    text.insert(text.begin(), L'"');
    text.push_back(L'"');
  }
  return text;
}

// A built text of ARRAYTOTEXT or VALUETOTEXT: beyond the limit ErrorCode 29
// and #VALUE!.
Value* builtText(FunctionCall& call, const std::wstring& text) {
  if (text.size() >= kWorkBufferLength) {
    call.recordError(kErrorStringTooLong);
    return call.error(errorvalue::value);
  }
  return textResult(call, text);
}

// The text of NUMBERVALUE's argument with the group separator dropped and
// the decimal separator as "."; nothing when a separator is out of place.
std::optional<std::wstring> plainNumberText(const std::wstring& text,
                                            std::optional<wchar_t> decimal,
                                            std::optional<wchar_t> group) {
  std::wstring plain;
  plain.reserve(text.size());
  bool decimalSeen = false;
  for (const wchar_t c : text) {
    if (decimal && c == *decimal) {
      if (decimalSeen) return std::nullopt;
      decimalSeen = true;
      plain.push_back(L'.');
    } else if (group && c == *group) {
      if (decimalSeen) return std::nullopt;
    } else {
      plain.push_back(c);
    }
  }
  return plain;
}

std::optional<wchar_t> separatorOf(const Value& v) {
  if (v.text.empty()) return std::nullopt;
  return v.text.front();
}

}  // namespace

Value* fnDOLLAR(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"DOLLAR", true)) return r;
  const std::optional<double> amount = numberArgument(call, args[0]);
  const std::optional<double> decimals = n >= 2 ? numberArgument(call, args[1]) : 2.0;
  if (!amount || !decimals) return call.error(errorvalue::value);
  return amountResult(call, *amount, dollarText(*amount, *decimals));
}

Value* fnFIXED(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"FIXED", true)) return r;
  const std::optional<double> amount = numberArgument(call, args[0]);
  const Value* decimalsArgument = givenArgument(n, args, 1);
  const Value* noCommasArgument = givenArgument(n, args, 2);
  const std::optional<double> decimals =
      decimalsArgument ? numberArgument(call, *decimalsArgument) : 2.0;
  const std::optional<double> noCommas =
      noCommasArgument ? numberArgument(call, *noCommasArgument) : 0.0;
  if (!amount || !decimals || !noCommas) return call.error(errorvalue::value);
  return amountResult(call, *amount, fixedText(*amount, *decimals, *noCommas != 0));
}

// TEXT formats a number of kinds 0 to 4 or a text that converts to one; a
// text that does not is given back as it is. A format the engine rejects
// (a date format on a serial outside the calendar) gives #VALUE!.
Value* fnTEXT(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  FunctionCall call(*a0);
  if (Value* r = openTextArguments(call, *a0, *a1, L"TEXT")) return r;
  if (!isScalarNumberKind(a0->kind) && a0->kind != kind::text) return call.error(errorvalue::value);
  const std::optional<double> x = numberArgument(call, *a0);
  if (!x) return textResult(call, a0->text);
  std::wstring text;
  if (!std::isfinite(*x) || !formatNumberText(*x, textArgument(*a1), text))
    return call.error(errorvalue::value);
  return textResult(call, text);
}

// VALUE converts a text written in the formula; in a workbook it converts
// the text of a cell it reads as well, as a spreadsheet does (VALUE(A1) of
// the text "123" is 123), elsewhere a text with a cell location is #VALUE!.
Value* fnVALUE(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  FunctionCall call(*a0);
  if (a0->kind == kind::empty) return integerResult(call, 0);
  if (a0->kind >= kind::integer && a0->kind <= kind::error) return FunctionCall::unchanged(*a0);
  const bool cellText = a0->location && !(call.context && call.context->workbook);
  if (a0->kind != kind::text || cellText) return call.error(errorvalue::value);
  Value converted;
  if (convertTextArgument(*a0, converted, call) == TextConverter::none)
    return call.error(errorvalue::value);
  return call.copyOf(converted);
}

Value* fnNUMBERVALUE(Value* /*result*/, std::int32_t n, Value* args) {
  FunctionCall call(args[0]);
  for (std::int32_t i = 1; i < n; ++i)
    if (args[i].kind != kind::text) return call.error(errorvalue::value);
  const Value& x = args[0];
  if (x.kind == kind::empty) return integerResult(call, 0);
  if (x.kind >= kind::integer && x.kind <= kind::error) return FunctionCall::unchanged(x);
  if (x.kind != kind::text) return call.error(errorvalue::value);
  std::optional<std::wstring> plain = x.text;
  if (n >= 2)
    plain = plainNumberText(x.text, separatorOf(args[1]),
                            n >= 3 ? separatorOf(args[2]) : std::optional<wchar_t>(L','));
  if (!plain) return call.error(errorvalue::value);
  Value text(x.context);
  text.setString(*plain);
  Value converted;
  if (convertTextArgument(text, converted, call) == TextConverter::none)
    return call.error(errorvalue::value);
  return call.copyOf(converted);
}

Value* fnARRAYTOTEXT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"ARRAYTOTEXT", false)) return r;
  const std::optional<bool> strict = strictFormat(n, args);
  if (!strict) return call.error(errorvalue::value);
  const Value& x = args[0];
  std::wstring text;
  if (x.kind == kind::array && x.array) {
    for (std::int32_t r = 0; r < x.array->rows; ++r)
      for (std::int32_t c = 0; c < x.array->columns; ++c) {
        if (r > 0 || c > 0) text.push_back(L',');
        text += valueText(x.array->at(r, c), *strict);
        if (text.size() >= kWorkBufferLength) return builtText(call, text);
      }
  } else {
    text = valueText(x, *strict);
  }
  if (*strict) {
    text.insert(text.begin(), L'{');
    text.push_back(L'}');
  }
  return builtText(call, text);
}

Value* fnVALUETOTEXT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"VALUETOTEXT", false)) return r;
  const std::optional<bool> strict = strictFormat(n, args);
  if (!strict) return call.error(errorvalue::value);
  return builtText(call, valueText(args[0], *strict));
}

}  // namespace kelvo
