/*
 * Turns a constant value into the text a model writer puts into its source, choosing the form by
 * the value's kind. Error values also fill in their name but answer false, so a false result alone
 * does not tell whether the output text was changed.
 */
#include "dagkelvo/model/ValueConstantText.h"

#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// "%g" keeps six significant digits: 1234567 becomes 1.23457e+06.
std::wstring generalNumberText(double x) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%g", x);
  return buffer;
}

// Clamps before the cast, because converting a double outside the integer's range is undefined:
// 3e9 gives 2147483647, -2.7 gives -2, and NaN gives 0.
std::int32_t truncatedInt(double x) {
  if (std::isnan(x)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x < lo ? lo : x > hi ? hi : x);
}

}  // namespace

std::wstring errorValueName(kelvo::ErrorValueCode code) {
  namespace ev = kelvo::errorvalue;
  switch (code) {
    case 0:
      return L"XE_OK";
    case ev::null:
      return L"XE_NULL";
    case ev::div0:
      return L"XE_DIV0";
    case ev::value:
      return L"XE_VAL";
    case ev::ref:
      return L"XE_REF";
    case ev::name:
      return L"XE_NAME";
    case ev::num:
      return L"XE_NUM";
    case 0xE004002B:  // a circular reference
      return L"XE_CIRC";
    default:
      return L"XE_NA";
  }
}

bool valueToConstantText(const kelvo::Value& value, std::wstring& out, std::uint8_t& flagOut,
                         const wchar_t* suffix) {
  flagOut = 0;
  switch (value.kind) {
    case kelvo::kind::empty:
    case kelvo::kind::missing:
      out.clear();
      return true;
    case kelvo::kind::boolean:
      out = value.number != 0 ? L"true" : L"false";
      return true;
    case kelvo::kind::integer:
      out = std::to_wstring(truncatedInt(value.number));
      return true;
    case kelvo::kind::number:
      out = generalNumberText(value.number);
      return true;
    case kelvo::kind::symbolicText: {
      const auto* text = static_cast<const kelvo::SymbolicText*>(value.payload.get());
      if (!text) return false;
      out = text->text;
      flagOut = text->leadFlag;
      // Either extent above 1 is enough for the suffix, and the flag of 1 then replaces the
      // payload's own; with a null suffix the payload's flag stands.
      if (suffix && (text->firstNumber > 1 || text->firstShort > 1)) {
        out += suffix;
        flagOut = 1;
      }
      return true;
    }
    case kelvo::kind::error:
      out = errorValueName(kelvo::errorValueFromNumber(value.number));
      return false;
    case kelvo::kind::text:
      out = L"\"" + value.text + L"\"";
      return true;
    default:
      return false;
  }
}
