// The twelve conversions between binary, octal, decimal and hexadecimal.
// Binary, octal and hexadecimal numbers come as texts of their digits or
// as numbers whose decimal digits are the digits, decimal ones as numbers;
// results in base 2, 8 and 16 are texts, decimal results numbers.

#include <cmath>

#include "kelvomod/functions/engineering/BaseDigits.h"
#include "kelvomod/functions/engineering/EngineeringArguments.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// One conversion: the bases read and written, and the lowest leading digit
// of a negative 10-digit input (octal and hexadecimal inputs; binary inputs
// led by 1 are always negative).
struct BaseConversion {
  const wchar_t* name;  // upper-case, for the analysis diagnostics
  int from;
  int to;
  int negativeLead = 1;
};

// A decimal input within the target's range, cut toward zero. The bounds
// are those of the target's 10 digits, a fraction beyond the upper bound
// (and, for binary, beyond the lower one) refused.
BaseReading readDecimalNumber(double x, int to) {
  bool refused = false;
  switch (to) {
    case 2:
      refused = !(x >= -512 && x <= 511);
      break;
    case 8:
      refused = !(x > -536870913.0 && x < 536870912.0);
      break;
    default:
      refused = !(x > -549755813889.0 && x < 549755813888.0);
      break;
  }
  if (refused) return BaseReading{0, errorvalue::num};
  return BaseReading{static_cast<std::int64_t>(std::trunc(x)), 0};
}

BaseReading readInput(const BaseConversion& c, const Value& x) {
  // A text of binary or octal digits is read as the hexadecimal texts are.
  if (x.kind == kind::text && (c.from == 2 || c.from == 8))
    return readBaseDigits(x.text, c.from, c.negativeLead);
  switch (c.from) {
    case 2:
      return readBinaryNumber(x.number);
    case 8:
      return readOctalNumber(x.number, c.negativeLead);
    case 10:
      return readDecimalNumber(x.number, c.to);
    default:
      return readHexadecimalValue(x, c.negativeLead);
  }
}

bool acceptsInputKind(const BaseConversion& c, ValueKind k) {
  return isPlainNumberKind(k) || (c.from != 10 && k == kind::text);
}

// The conversions to decimal: one argument, a number result.
Value* toDecimal(const BaseConversion& c, const Value& x) {
  FunctionCall call(x);
  if (Value* r = analyseOneValue(call, x, c.name)) return r;
  if (x.kind == kind::error) return call.copyOf(x);
  if (!acceptsInputKind(c, x.kind)) return call.error(errorvalue::value);
  const BaseReading read = readInput(c, x);
  if (read.error) return call.error(read.error);
  return call.number(static_cast<double>(read.value));
}

// The conversions to base 2, 8 or 16: number and optional places, a text
// result.
Value* toBaseText(const BaseConversion& c, std::int32_t n, const Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, c.name)) return call.result();
  if (n < 1 || n > 2) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  if (!acceptsInputKind(c, args[0].kind) || (n == 2 && !isPlainNumberKind(args[1].kind)))
    return call.error(errorvalue::value);
  const BaseReading read = readInput(c, args[0]);
  if (read.error) return call.error(read.error);
  if (!fitsBase(read.value, c.to)) return call.error(errorvalue::num);
  std::wstring digits = writeBaseDigits(read.value, c.to);
  if (n == 2) {
    if (const ErrorValueCode e = padToPlaces(digits, read.value < 0, args[1].number))
      return call.error(e);
  }
  call.scratch.setString(digits);
  return call.result();
}

const BaseConversion kBin2Dec{L"BIN2DEC", 2, 10};
const BaseConversion kBin2Hex{L"BIN2HEX", 2, 16};
const BaseConversion kBin2Oct{L"BIN2OCT", 2, 8};
const BaseConversion kDec2Bin{L"DEC2BIN", 10, 2};
const BaseConversion kDec2Hex{L"DEC2HEX", 10, 16};
const BaseConversion kDec2Oct{L"DEC2OCT", 10, 8};
const BaseConversion kHex2Bin{L"HEX2BIN", 16, 2, 15};
const BaseConversion kHex2Dec{L"HEX2DEC", 16, 10, 8};
const BaseConversion kHex2Oct{L"HEX2OCT", 16, 8, 15};
const BaseConversion kOct2Bin{L"OCT2BIN", 8, 2, 7};
const BaseConversion kOct2Dec{L"OCT2DEC", 8, 10, 4};
const BaseConversion kOct2Hex{L"OCT2HEX", 8, 16, 4};

}  // namespace

Value* fnBIN2DEC(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return toDecimal(kBin2Dec, *a0);
}
Value* fnHEX2DEC(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return toDecimal(kHex2Dec, *a0);
}
Value* fnOCT2DEC(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return toDecimal(kOct2Dec, *a0);
}

Value* fnBIN2HEX(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kBin2Hex, n, args, ctx);
}
Value* fnBIN2OCT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kBin2Oct, n, args, ctx);
}
Value* fnDEC2BIN(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kDec2Bin, n, args, ctx);
}
Value* fnDEC2HEX(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kDec2Hex, n, args, ctx);
}
Value* fnDEC2OCT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kDec2Oct, n, args, ctx);
}
Value* fnHEX2BIN(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kHex2Bin, n, args, ctx);
}
Value* fnHEX2OCT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kHex2Oct, n, args, ctx);
}
Value* fnOCT2BIN(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kOct2Bin, n, args, ctx);
}
Value* fnOCT2HEX(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return toBaseText(kOct2Hex, n, args, ctx);
}

}  // namespace kelvo
