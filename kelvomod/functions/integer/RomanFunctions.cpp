// ROMAN and ARABIC.
#include "kelvomod/functions/engineering/RomanText.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/information/InformationAnalysis.h"
#include "kelvomod/functions/integer/IntegerFunctions.h"
#include "kelvomod/runtime/Value.h"

#include <string>

namespace kelvo {
namespace {

constexpr std::int32_t kRomanForms = 5;

int romanDigit(wchar_t c) {
  switch (c) {
    case L'I': return 1;
    case L'V': return 5;
    case L'X': return 10;
    case L'L': return 50;
    case L'C': return 100;
    case L'D': return 500;
    case L'M': return 1000;
    default: return 0;
  }
}

// The value of upper-case Roman digits, each subtracted when a larger one
// follows; -1 when a character is no Roman digit.
int romanValue(const std::wstring& digits) {
  int value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = romanDigit(digits[i]);
    if (d == 0) return -1;
    const int next = i + 1 < digits.size() ? romanDigit(digits[i + 1]) : 0;
    value += d < next ? -d : d;
  }
  return value;
}

// Whether one of ROMAN's forms writes value as digits.
bool isRomanForm(const std::wstring& digits, int value, Context* context) {
  Value written(context);
  for (std::int32_t form = 0; form < kRomanForms; ++form) {
    romanText(written, value, form);
    if (written.kind == kind::text && written.text == digits) return true;
  }
  return false;
}

}  // namespace

Value* fnROMAN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1 || count > 2) return call.error(errorvalue::value);
  const Value& x = args[0];
  if (x.kind == kind::error) return call.copyOf(x);
  if (Value* analysed = informationAnalysisTail(call, x, L"ROMAN")) return analysed;
  if (!isScalarNumberKind(x.kind) || x.number < 0 || x.number > 3999)
    return call.error(errorvalue::value);
  std::int32_t form = 0;
  if (count == 2 && args[1].kind != kind::missing) {
    const Value& f = args[1];
    if (f.kind == kind::error) return call.copyOf(f);
    if (!isScalarNumberKind(f.kind) || f.number < 0 || f.number > 4)
      return call.error(errorvalue::value);
    form = f.kind == kind::boolean ? (f.number != 0 ? 0 : 4) : static_cast<std::int32_t>(f.number);
  }
  romanText(call.scratch, x.number, form);
  return call.result();
}

Value* fnARABIC(Value* /*result*/, Value* text) {
  FunctionCall call(*text);
  if (text->kind == kind::error) return call.copyOf(*text);
  if (Value* analysed = informationAnalysisTail(call, *text, L"ARABIC")) return analysed;
  if (text->kind != kind::text) return call.error(errorvalue::value);
  std::wstring digits = text->text;
  for (wchar_t& c : digits)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  const bool negative = !digits.empty() && digits.front() == L'-';
  if (negative) digits.erase(0, 1);
  if (digits.empty()) return call.number(0);
  const int value = romanValue(digits);
  if (value < 1 || value > 3999 || !isRomanForm(digits, value, call.context))
    return call.error(errorvalue::value);
  return call.number(negative ? -value : value);
}

}  // namespace kelvo
