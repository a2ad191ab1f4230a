/*
 * Translates error values between the runtime's codes, the worksheet host's numbers and the double
 * that a Value carries. The two table lookups scan the same pairs in opposite directions, so a
 * pair added to the table serves both.
 */
#include "kelvomod/runtime/ErrorValueCode.h"

#include <array>
#include <limits>

namespace kelvo {
namespace {

struct ErrorValuePair {
  ErrorValueCode code;
  std::uint32_t worksheetError;
};

// The first seven keep the worksheet number's distance from 2000; #SPILL!,
// #FIELD! and #CALC! do not.
constexpr std::array<ErrorValuePair, 10> kPairs = {{
    {errorvalue::null, 0x800A07D0},
    {errorvalue::div0, 0x800A07D7},
    {errorvalue::value, 0x800A07DF},
    {errorvalue::ref, 0x800A07E7},
    {errorvalue::name, 0x800A07ED},
    {errorvalue::num, 0x800A07F4},
    {errorvalue::na, 0x800A07FA},
    {errorvalue::spill, 0x800A07FD},
    {errorvalue::field, 0x800A0801},
    {errorvalue::calc, 0x800A0802},
}};

std::int32_t asSigned(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

}  // namespace

ErrorValueCode errorValueFromNumber(double number) {
  constexpr double kBelow = static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0;
  constexpr double kAbove = static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
  // The bounds are exclusive and lie one beyond the integer range, since truncation brings
  // 2147483647.5 back inside. NaN fails both comparisons, so the negated test catches it too.
  if (!(number > kBelow && number < kAbove)) return 0;
  // The signed step is needed because the codes are stored as negative numbers: -536608761 becomes
  // 0xE0040007, the code of #DIV/0!.
  return static_cast<ErrorValueCode>(static_cast<std::int32_t>(number));
}

std::int32_t fromWorksheetErrorValue(std::int32_t worksheetError) {
  for (const ErrorValuePair& p : kPairs)
    if (asSigned(p.worksheetError) == worksheetError) return asSigned(p.code);
  return worksheetError;
}

std::int32_t toWorksheetErrorValue(std::int32_t code) {
  for (const ErrorValuePair& p : kPairs)
    if (asSigned(p.code) == code) return asSigned(p.worksheetError);
  return code;
}

std::int32_t statusToErrorValue(std::int32_t status) {
  if (status == -1 || status == -2 || status == -3) return asSigned(errorvalue::num);
  return status;
}

}  // namespace kelvo
