// BASE and DECIMAL: whole numbers written in and read from radix 2 to 36.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/information/InformationAnalysis.h"
#include "kelvomod/functions/integer/IntegerFunctions.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kelvo {
namespace {

constexpr double kBaseLimit = 9007199254740992.0;  // 2^53
constexpr std::size_t kDecimalTextLimit = 256;

// The number cut toward zero when it lies in [low, high]; -1 otherwise.
double cutWithin(double x, double low, double high) {
  const double cut = std::trunc(x);
  return cut >= low && cut <= high ? cut : -1;
}

// The value of a digit character, -1 for any other character.
int digitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'z') return c - L'a' + 10;
  if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
  return -1;
}

}  // namespace

Value* fnBASE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"BASE")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  if (count < 2 || count > 3) return call.error(errorvalue::value);
  for (std::int32_t a = 0; a < count; ++a)
    if (args[a].kind > kind::number) return call.error(errorvalue::value);
  const double n = std::trunc(args[0].number);
  const double radix = cutWithin(args[1].number, 2, 36);
  const double length = count == 3 ? cutWithin(args[2].number, 0, 255) : 0;
  if (!(n >= 0 && n < kBaseLimit) || radix < 0 || length < 0) return call.error(errorvalue::num);
  auto rest = static_cast<std::uint64_t>(n);
  const auto base = static_cast<std::uint64_t>(radix);
  std::wstring digits;
  do {
    const auto d = static_cast<int>(rest % base);
    digits.insert(digits.begin(), static_cast<wchar_t>(d < 10 ? L'0' + d : L'A' + d - 10));
    rest /= base;
  } while (rest > 0);
  if (digits.size() < static_cast<std::size_t>(length))
    digits.insert(0, static_cast<std::size_t>(length) - digits.size(), L'0');
  call.scratch.setString(digits);
  return call.result();
}

Value* fnDECIMAL(Value* /*result*/, Value* text, Value* radix) {
  FunctionCall call(*text);
  if (Value* analysed = informationAnalysisTail(call, *text, L"DECIMAL")) return analysed;
  if (text->kind == kind::error) return call.copyOf(*text);
  if (radix->kind == kind::error) return call.copyOf(*radix);
  const bool textKind = text->kind == kind::empty || text->kind == kind::integer ||
                        text->kind == kind::number ||
                        (text->kind == kind::text && text->text.size() < kDecimalTextLimit);
  if (!textKind || !isScalarNumberKind(radix->kind)) return call.error(errorvalue::value);
  const double base = cutWithin(radix->number, 2, 36);
  if (base < 0) return call.error(errorvalue::num);
  std::wstring digits;
  if (text->kind == kind::text) {
    digits = text->text;
  } else if (text->kind != kind::empty) {
    if (text->number != std::trunc(text->number) || !std::isfinite(text->number))
      return call.error(errorvalue::num);
    digits = std::to_wstring(static_cast<long long>(std::fabs(text->number)));
    if (text->number < 0) digits.insert(0, 1, L'-');
  }
  double sum = 0;
  for (std::size_t p = 0; p < digits.size(); ++p) {
    const int d = digitValue(digits[digits.size() - 1 - p]);
    if (d < 0) return call.error(errorvalue::num);
    if (d >= base) return call.error(errorvalue::value);
    sum += d * std::pow(base, static_cast<double>(p));
  }
  return call.number(sum);
}

}  // namespace kelvo
