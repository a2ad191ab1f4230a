/*
 * Converts a number between two units by finding both unit texts in a constant table and applying
 * a source prefix, a size ratio and a target prefix. convertUnits has recognise look up each text;
 * recognise first asks prefixFactor whether the leading letter is a decimal prefix, then searches
 * the table for the rest. The prefix rules and the table depend on each other: a unit whose first
 * letter is also a prefix letter must be exempted in prefixFactor, or it would be split and not
 * found. Temperatures go through their own formulas because their scales differ by an offset as
 * well as a factor.
 */
#include "kelvomod/functions/engineering/UnitConversion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>

#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr std::size_t kFirstRefusedLength = 16;

// Two units convert into each other exactly when their quantities are equal. Temperature is the
// one quantity whose Size is not read.
enum class Quantity {
  length,
  mass,
  time,
  pressure,
  force,
  energy,
  power,
  magnetism,
  temperature,
  volume
};

// Whether a unit takes a prefix. The prefixed horsepower targets ("kh",
// "khh") are accepted and applied; the same texts refuse a prefix as a
// source, and "HP" and "HPh" refuse one everywhere.
enum class PrefixUse { none, any, asTarget };

// The scale picks the formula in convertTemperature. Units of other quantities keep none and do
// not reach that function.
enum class Temperature { none, celsius, fahrenheit, kelvin };

// The size of a unit in the base unit of its quantity: numerator /
// denominator x 10^exponent. Units fixed by definition are held exactly
// (the international pound, foot and gallon, the calories, standard
// gravity), so that the constant of a pair is their exact ratio rounded
// once.
struct Size {
  // Must stay non-zero, since the target's numerator ends up in the divisor of the pair's
  // constant.
  std::int64_t numerator;
  std::int64_t denominator = 1;
  // Holds powers of ten that a 64-bit denominator could not, such as the 10^-38 of "u".
  int exponent = 0;
};

struct Unit {
  const wchar_t* text;
  Quantity quantity;
  Size size;
  PrefixUse prefix;
  Temperature temperature = Temperature::none;
};

// The pound is 0.45359237 kg, the foot 0.3048 m, standard gravity 9.80665
// m/s^2, the US gallon 231 cubic inches.
constexpr Unit kUnits[] = {
    {L"m", Quantity::length, {1}, PrefixUse::any},
    {L"mi", Quantity::length, {201168, 125}, PrefixUse::none},         // 1609.344
    {L"Nmi", Quantity::length, {1852}, PrefixUse::none},
    {L"in", Quantity::length, {127, 5000}, PrefixUse::none},           // 0.0254
    {L"ft", Quantity::length, {381, 1250}, PrefixUse::none},           // 0.3048
    {L"yd", Quantity::length, {1143, 1250}, PrefixUse::none},          // 0.9144
    {L"ang", Quantity::length, {1, 1, -10}, PrefixUse::any},
    {L"Pica", Quantity::length, {127, 360000}, PrefixUse::none},       // 1/72 in
    {L"g", Quantity::mass, {1}, PrefixUse::any},
    {L"sg", Quantity::mass, {8896443230521, 609600000}, PrefixUse::none},  // lbm g / ft
    {L"lbm", Quantity::mass, {45359237, 100000}, PrefixUse::none},     // 453.59237
    {L"u", Quantity::mass, {166053100460465, 1, -38}, PrefixUse::any},  // measured
    {L"ozm", Quantity::mass, {45359237, 1600000}, PrefixUse::none},    // lbm / 16
    {L"sec", Quantity::time, {1}, PrefixUse::any},
    {L"mn", Quantity::time, {60}, PrefixUse::none},
    {L"hr", Quantity::time, {3600}, PrefixUse::none},
    {L"day", Quantity::time, {86400}, PrefixUse::none},
    {L"yr", Quantity::time, {31557600}, PrefixUse::none},  // 365.25 days
    {L"Pa", Quantity::pressure, {1}, PrefixUse::any},
    {L"p", Quantity::pressure, {1}, PrefixUse::any},
    {L"atm", Quantity::pressure, {101325}, PrefixUse::any},
    {L"at", Quantity::pressure, {101325}, PrefixUse::any},
    {L"mmHg", Quantity::pressure, {20265, 152}, PrefixUse::any},  // atm / 760
    {L"N", Quantity::force, {1}, PrefixUse::any},
    {L"dyn", Quantity::force, {1, 1, -5}, PrefixUse::any},
    {L"dy", Quantity::force, {1, 1, -5}, PrefixUse::any},
    {L"lbf", Quantity::force, {8896443230521, 2000000000000}, PrefixUse::none},  // lbm g
    {L"J", Quantity::energy, {1}, PrefixUse::any},
    {L"e", Quantity::energy, {1, 1, -7}, PrefixUse::any},  // erg
    {L"c", Quantity::energy, {523, 125}, PrefixUse::any},      // 4.184
    {L"cal", Quantity::energy, {10467, 2500}, PrefixUse::any},  // 4.1868
    {L"eV", Quantity::energy, {1602176634, 1, -28}, PrefixUse::any},
    {L"ev", Quantity::energy, {1602176634, 1, -28}, PrefixUse::any},
    {L"HPh", Quantity::energy, {335564942212021599, 125000000000}, PrefixUse::none},
    {L"hh", Quantity::energy, {335564942212021599, 125000000000}, PrefixUse::asTarget},
    {L"Wh", Quantity::energy, {3600}, PrefixUse::any},
    {L"wh", Quantity::energy, {3600}, PrefixUse::any},
    {L"flb", Quantity::energy, {6584392202157, 156250000000000}, PrefixUse::none},  // ft lbm ft/s^2
    {L"BTU", Quantity::energy, {52752792631, 50000000}, PrefixUse::none},  // 1055.05585262
    {L"btu", Quantity::energy, {52752792631, 50000000}, PrefixUse::none},
    {L"W", Quantity::power, {1}, PrefixUse::any},
    {L"w", Quantity::power, {1}, PrefixUse::any},
    {L"HP", Quantity::power, {37284993579113511, 50000000000000}, PrefixUse::none},  // 550 ft lbf/s
    {L"h", Quantity::power, {37284993579113511, 50000000000000}, PrefixUse::asTarget},
    {L"T", Quantity::magnetism, {1}, PrefixUse::any},
    {L"ga", Quantity::magnetism, {1, 1, -4}, PrefixUse::any},
    {L"C", Quantity::temperature, {1}, PrefixUse::none, Temperature::celsius},
    {L"cel", Quantity::temperature, {1}, PrefixUse::none, Temperature::celsius},
    {L"F", Quantity::temperature, {1}, PrefixUse::none, Temperature::fahrenheit},
    {L"fah", Quantity::temperature, {1}, PrefixUse::none, Temperature::fahrenheit},
    {L"K", Quantity::temperature, {1}, PrefixUse::any, Temperature::kelvin},
    {L"kel", Quantity::temperature, {1}, PrefixUse::any, Temperature::kelvin},
    {L"l", Quantity::volume, {1}, PrefixUse::any},
    {L"lt", Quantity::volume, {1}, PrefixUse::any},
    {L"tsp", Quantity::volume, {157725491, 32000000000}, PrefixUse::none},  // gal / 768
    {L"tbs", Quantity::volume, {473176473, 32000000000}, PrefixUse::none},  // gal / 256
    {L"oz", Quantity::volume, {473176473, 16000000000}, PrefixUse::none},   // gal / 128
    {L"cup", Quantity::volume, {473176473, 2000000000}, PrefixUse::none},   // gal / 16
    {L"pt", Quantity::volume, {473176473, 1000000000}, PrefixUse::none},    // gal / 8
    {L"us_pt", Quantity::volume, {473176473, 1000000000}, PrefixUse::none},
    {L"uk_pt", Quantity::volume, {454609, 800000}, PrefixUse::none},  // 0.56826125
    {L"qt", Quantity::volume, {473176473, 500000000}, PrefixUse::none},
    {L"gal", Quantity::volume, {473176473, 125000000}, PrefixUse::none},  // 3.785411784
};

// The prefix factor of a unit text: 1 for a one-character text, for a first
// character that is no prefix and for the texts that are whole units.
double prefixFactor(const std::wstring& u) {
  // A lone letter is a unit, not a prefix: "m" is the metre and "h" a power unit.
  if (u.size() < 2) return 1;
  const auto is = [&u](const wchar_t* t) { return u == t; };
  // Case matters: "M" is 1e6 and "m" 1e-3, "P" is 1e15 and "p" 1e-12. The exceptions in each case
  // are table units that start with the prefix letter.
  switch (u[0]) {
    case L'E':
      return 1e18;
    case L'P':
      return is(L"Pa") || is(L"Pica") ? 1 : 1e15;
    case L'T':
      return 1e12;
    case L'G':
      return 1e9;
    case L'M':
      return 1e6;
    case L'k':
      return is(L"kel") ? 1 : 1e3;
    case L'h':
      // Decided by the second letter alone, so "hh" is the energy unit and not a hundred "h",
      // while "hWh" is a hundred "Wh".
      return u[1] == L'r' || u[1] == L'h' ? 1 : 1e2;
    case L'e':
      return u[1] == L'V' || u[1] == L'v' ? 1 : 1e1;
    case L'd':
      return is(L"dy") || is(L"dyn") || is(L"day") ? 1 : 1e-1;
    case L'c':
      return is(L"cup") || is(L"cal") || is(L"cel") ? 1 : 1e-2;
    case L'm':
      // "mmHg" is kept whole, yet "mmmHg" is read as 1e-3 of "mmHg", and "mm" as 1e-3 of "m".
      return is(L"mi") || is(L"mn") || is(L"mmHg") ? 1 : 1e-3;
    case L'u':
      // Keeps "uk_pt" and "us_pt" whole. The length test leaves shorter texts such as "usec" free
      // to be read as 1e-6 of "sec".
      return u.size() == 5 && (u[1] == L'k' || (u[1] == L's' && u[2] == L'_')) ? 1 : 1e-6;
    case L'n':
      return 1e-9;
    case L'p':
      return is(L"pt") ? 1 : 1e-12;
    case L'f':
      return is(L"ft") || is(L"flb") || is(L"fah") ? 1 : 1e-15;
    case L'a':
      return is(L"at") || is(L"ang") || is(L"atm") ? 1 : 1e-18;
    default:
      return 1;
  }
}

// A unit text recognised: the unit and its prefix factor.
struct UnitUse {
  // Points into the static table, so it stays valid, and two uses of one entry can be told by
  // their equal addresses.
  const Unit* unit;
  double prefix;
};

// Empty when the text names no unit or carries a prefix its unit refuses. "km" gives factor 1e3
// and the entry "m"; "kft" also gives 1e3 but finds "ft", which takes no prefix, and is refused.
std::optional<UnitUse> recognise(const std::wstring& text, bool asTarget) {
  if (text.empty() || text.size() >= kFirstRefusedLength) return std::nullopt;
  const double prefix = prefixFactor(text);
  // No prefix has the factor 1, so 1 can stand for "no prefix" and the exact comparison is
  // reliable.
  const std::wstring name = prefix == 1 ? text : text.substr(1);
  for (const Unit& u : kUnits) {
    if (name != u.text) continue;
    const bool prefixTaken =
        u.prefix == PrefixUse::any || (asTarget && u.prefix == PrefixUse::asTarget);
    // The texts in the table are distinct, so no later entry could match and the search can end
    // here.
    if (prefix != 1 && !prefixTaken) return std::nullopt;
    return UnitUse{&u, prefix};
  }
  return std::nullopt;
}

// Celsius and Fahrenheit convert directly into each other; pairs with kelvin add or remove 273.15.
// Prefixes are applied on the kelvin side alone, as the other two scales take none.
double convertTemperature(double x, const UnitUse& from, const UnitUse& to) {
  double kelvin = 0;
  switch (from.unit->temperature) {
    case Temperature::celsius:
      // 100 degrees Celsius give 212. Going by way of kelvin would add and remove 273.15 and round
      // more often.
      if (to.unit->temperature == Temperature::fahrenheit) return x * 1.8 + 32;
      if (to.unit->temperature == Temperature::celsius) return x;
      kelvin = x + 273.15;
      break;
    case Temperature::fahrenheit:
      if (to.unit->temperature == Temperature::fahrenheit) return x;
      if (to.unit->temperature == Temperature::celsius) return (x - 32) * 5 / 9;
      kelvin = (x - 32) * 5 / 9 + 273.15;
      break;
    // The kelvin source. Its prefix must be applied before the offset is removed: 1 "kK" is 1000
    // K, hence 726.85 degrees Celsius.
    default:
      kelvin = from.prefix * x;
      if (to.unit->temperature == Temperature::celsius) return kelvin - 273.15;
      if (to.unit->temperature == Temperature::fahrenheit) return (kelvin - 273.15) * 1.8 + 32;
      break;
  }
  // Reached for kelvin targets: 300 K asked for in "kK" is 0.3.
  return kelvin / to.prefix;
}

// The size as a double, rounded at several steps; pairConstant uses it when whole numbers
// overflow.
double sizeValue(const Size& size) {
  return static_cast<double>(size.numerator) / static_cast<double>(size.denominator) *
         std::pow(10.0, size.exponent);
}

// The constant of a pair, from / to, formed in whole numbers as far as they
// hold it and rounded once: 1 ft is 12 in and 1 lbm 16 ozm exactly.
double pairConstant(const Unit& from, const Unit& to) {
  // One entry on both sides, as in "km" to "m": the constant is exactly 1 and the prefixes do the
  // rest.
  if (&from == &to) return 1;
  const Size& a = from.size;
  const Size& b = to.size;
  // The ratio is (a.numerator x b.denominator) / (a.denominator x b.numerator). Cancelling common
  // factors before multiplying keeps the products within 64 bits more often. For "ft" to "in",
  // 381/1250 over 127/5000 cancels 127 and 1250, leaving 3 x 4 over 1 x 1, which is 12.
  const std::int64_t commonNumerator = std::gcd(a.numerator, b.numerator);
  const std::int64_t commonDenominator = std::gcd(a.denominator, b.denominator);
  std::int64_t n = 0;
  std::int64_t d = 0;
  if (__builtin_mul_overflow(a.numerator / commonNumerator, b.denominator / commonDenominator,
                             &n) ||
      __builtin_mul_overflow(a.denominator / commonDenominator, b.numerator / commonNumerator, &d))
    return sizeValue(a) / sizeValue(b);
  int exponent = a.exponent - b.exponent;
  std::int64_t widened = 0;
  // Powers of ten move into the numerator or denominator while they fit. The product goes to
  // widened first, because an overflowing multiplication would otherwise spoil n or d. For "u" to
  // "g" the denominator grows to 10^18 and the exponent stops at -20, left to pow.
  for (; exponent > 0 && !__builtin_mul_overflow(n, 10, &widened); --exponent) n = widened;
  for (; exponent < 0 && !__builtin_mul_overflow(d, 10, &widened); ++exponent) d = widened;
  // The powers of ten can bring in new common factors; smaller numbers are more likely to become
  // doubles without rounding.
  const std::int64_t common = std::gcd(n, d);
  return static_cast<double>(n / common) / static_cast<double>(d / common) *
         std::pow(10.0, exponent);
}

}  // namespace

void convertUnits(double number, const std::wstring& from, const std::wstring& to, Value& result) {
  // Source and target are read by different rules: "kh" is accepted as a target and refused as a
  // source.
  const std::optional<UnitUse> source = recognise(from, false);
  const std::optional<UnitUse> target = recognise(to, true);
  // The checks for presence must come first, since the quantities are read through the optionals.
  if (!source || !target || source->unit->quantity != target->unit->quantity) {
    result.setError(errorvalue::na);
    return;
  }
  // 2 "km" in "cm" is 2 x 1000 x 1 / 0.01 = 200000.
  const double converted =
      source->unit->quantity == Quantity::temperature
          ? convertTemperature(number, *source, *target)
          : number * source->prefix * pairConstant(*source->unit, *target->unit) / target->prefix;
  // A finite input can still overflow: 1e308 "km" in "m" exceeds the range of a double and gives
  // #NUM!.
  if (std::isfinite(converted))
    result.setNumber(converted);
  else
    result.setError(errorvalue::num);
}

}  // namespace kelvo
