#include "kelvomod/functions/engineering/UnitConversion.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr std::size_t kFirstRefusedLength = 16;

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

enum class Temperature { none, celsius, fahrenheit, kelvin };

struct Unit {
  const wchar_t* text;
  Quantity quantity;
  double factor;  // one unit in the base unit of its quantity
  PrefixUse prefix;
  int lengthIndex = -1;  // row and column of the length table
  Temperature temperature = Temperature::none;
};

constexpr Unit kUnits[] = {
    {L"m", Quantity::length, 1, PrefixUse::any, 0},
    {L"mi", Quantity::length, 1609.344, PrefixUse::none, 1},
    {L"Nmi", Quantity::length, 1852, PrefixUse::none, 2},
    {L"in", Quantity::length, 0.0254, PrefixUse::none, 3},
    {L"ft", Quantity::length, 0.3048, PrefixUse::none, 4},
    {L"yd", Quantity::length, 0.9144000003, PrefixUse::none, 5},
    {L"ang", Quantity::length, 1e-10, PrefixUse::any, 6},
    {L"Pica", Quantity::length, 0.0003527777777778, PrefixUse::none, 7},
    {L"g", Quantity::mass, 1, PrefixUse::any},
    {L"sg", Quantity::mass, 14593.8424189287, PrefixUse::none},
    {L"lbm", Quantity::mass, 453.592309748811, PrefixUse::none},
    {L"u", Quantity::mass, 1.66053100460465e-24, PrefixUse::any},
    {L"ozm", Quantity::mass, 28.3495152079732, PrefixUse::none},
    {L"sec", Quantity::time, 1, PrefixUse::any},
    {L"mn", Quantity::time, 60, PrefixUse::none},
    {L"hr", Quantity::time, 3600, PrefixUse::none},
    {L"day", Quantity::time, 86400, PrefixUse::none},
    {L"yr", Quantity::time, 31557600, PrefixUse::none},
    {L"Pa", Quantity::pressure, 1, PrefixUse::any},
    {L"p", Quantity::pressure, 1, PrefixUse::any},
    {L"atm", Quantity::pressure, 101324.996583, PrefixUse::any},
    {L"at", Quantity::pressure, 101324.996583, PrefixUse::any},
    {L"mmHg", Quantity::pressure, 133.322363925, PrefixUse::any},
    {L"N", Quantity::force, 1, PrefixUse::any},
    {L"dyn", Quantity::force, 1e-05, PrefixUse::any},
    {L"dy", Quantity::force, 1e-05, PrefixUse::any},
    {L"lbf", Quantity::force, 4.448222, PrefixUse::none},
    {L"J", Quantity::energy, 1, PrefixUse::any},
    {L"e", Quantity::energy, 1.000000480657e-07, PrefixUse::any},
    {L"c", Quantity::energy, 4.18399101363672, PrefixUse::any},
    {L"cal", Quantity::energy, 4.18679484613929, PrefixUse::any},
    {L"eV", Quantity::energy, 1.60219000146921e-19, PrefixUse::any},
    {L"ev", Quantity::energy, 1.60219000146921e-19, PrefixUse::any},
    {L"HPh", Quantity::energy, 2684517.4131617, PrefixUse::none},
    {L"hh", Quantity::energy, 2684517.4131617, PrefixUse::asTarget},
    {L"Wh", Quantity::energy, 3599.9982055472, PrefixUse::any},
    {L"wh", Quantity::energy, 3599.9982055472, PrefixUse::any},
    {L"flb", Quantity::energy, 0.0421400003236424, PrefixUse::none},
    {L"BTU", Quantity::energy, 1055.05813786749, PrefixUse::none},
    {L"btu", Quantity::energy, 1055.05813786749, PrefixUse::none},
    {L"W", Quantity::power, 1, PrefixUse::any},
    {L"w", Quantity::power, 1, PrefixUse::any},
    {L"HP", Quantity::power, 745.701, PrefixUse::none},
    {L"h", Quantity::power, 745.701, PrefixUse::asTarget},
    {L"T", Quantity::magnetism, 1, PrefixUse::any},
    {L"ga", Quantity::magnetism, 0.0001, PrefixUse::any},
    {L"C", Quantity::temperature, 1, PrefixUse::none, -1, Temperature::celsius},
    {L"cel", Quantity::temperature, 1, PrefixUse::none, -1, Temperature::celsius},
    {L"F", Quantity::temperature, 1, PrefixUse::none, -1, Temperature::fahrenheit},
    {L"fah", Quantity::temperature, 1, PrefixUse::none, -1, Temperature::fahrenheit},
    {L"K", Quantity::temperature, 1, PrefixUse::any, -1, Temperature::kelvin},
    {L"kel", Quantity::temperature, 1, PrefixUse::any, -1, Temperature::kelvin},
    {L"l", Quantity::volume, 1, PrefixUse::any},
    {L"lt", Quantity::volume, 1, PrefixUse::any},
    {L"tsp", Quantity::volume, 0.0049299940840071, PrefixUse::none},
    {L"tbs", Quantity::volume, 0.0147899822520213, PrefixUse::none},
    {L"oz", Quantity::volume, 0.0295799645040426, PrefixUse::none},
    {L"cup", Quantity::volume, 0.236639716032341, PrefixUse::none},
    {L"pt", Quantity::volume, 0.473279432064682, PrefixUse::none},
    {L"us_pt", Quantity::volume, 0.473279432064682, PrefixUse::none},
    {L"uk_pt", Quantity::volume, 0.5684085979096831, PrefixUse::none},
    {L"qt", Quantity::volume, 0.946558864129363, PrefixUse::none},
    {L"gal", Quantity::volume, 3.78623545651745, PrefixUse::none},
};

// The stored constants between the length units, in the order m, mi, Nmi,
// in, ft, yd, ang, Pica (from the row's unit to the column's).
constexpr double kLengthConstants[8][8] = {
    {1, 0.000621371192237334, 0.000539956803455724, 39.3700787401575, 3.28083989501312,
     1.09361329797891, 1e10, 2834.64566929116},
    {1609.344, 1, 0.868976241900648, 63360, 5280, 1759.99999942257, 16093440000000, 4561920},
    {1852, 1.15077944802354, 1, 72913.3858267717, 6076.1154855643, 2025.37182785694, 18520000000000,
     5249763.77952723},
    {0.0254, 1.57828282828283e-05, 1.37149028077754e-05, 1, 0.0833333333333333, 0.0277777777686643,
     254000000, 72},
    {0.3048, 0.000189393939393939, 0.000164578833693305, 12, 1, 1.0 / 3, 3048000000, 864},
    {0.9144000003, 0.00056818181836823, 0.000493736501241901, 36, 3, 1, 9144000003, 2592},
    {1e-10, 6.21371192237334e-14, 5.39956803455724e-14, 3.93700787401575e-09, 3.28083989501312e-10,
     1.09361329797891e-10, 1, 2.83464566929116e-07},
    {0.0003527777777778, 2.19205948372629e-07, 1.90484761219114e-07, 1.0 / 72, 1.0 / 864,
     1.0 / 2592, 3527777.777778, 1},
};

// The prefix factor of a unit text: 1 for a one-character text, for a first
// character that is no prefix and for the texts that are whole units.
double prefixFactor(const std::wstring& u) {
  if (u.size() < 2) return 1;
  const auto is = [&u](const wchar_t* t) { return u == t; };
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
      return u[1] == L'r' || u[1] == L'h' ? 1 : 1e2;
    case L'e':
      return u[1] == L'V' || u[1] == L'v' ? 1 : 1e1;
    case L'd':
      return is(L"dy") || is(L"dyn") || is(L"day") ? 1 : 1e-1;
    case L'c':
      return is(L"cup") || is(L"cal") || is(L"cel") ? 1 : 1e-2;
    case L'm':
      return is(L"mi") || is(L"mn") || is(L"mmHg") ? 1 : 1e-3;
    case L'u':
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
  const Unit* unit;
  double prefix;
};

std::optional<UnitUse> recognise(const std::wstring& text, bool asTarget) {
  if (text.empty() || text.size() >= kFirstRefusedLength) return std::nullopt;
  const double prefix = prefixFactor(text);
  const std::wstring name = prefix == 1 ? text : text.substr(1);
  for (const Unit& u : kUnits) {
    if (name != u.text) continue;
    const bool prefixTaken =
        u.prefix == PrefixUse::any || (asTarget && u.prefix == PrefixUse::asTarget);
    if (prefix != 1 && !prefixTaken) return std::nullopt;
    return UnitUse{&u, prefix};
  }
  return std::nullopt;
}

double convertTemperature(double x, const UnitUse& from, const UnitUse& to) {
  double kelvin = 0;
  switch (from.unit->temperature) {
    case Temperature::celsius:
      if (to.unit->temperature == Temperature::fahrenheit) return x * 1.8 + 32;
      if (to.unit->temperature == Temperature::celsius) return x;
      kelvin = x + 273.15;
      break;
    case Temperature::fahrenheit:
      if (to.unit->temperature == Temperature::fahrenheit) return x;
      if (to.unit->temperature == Temperature::celsius) return (x - 32) * 5 / 9;
      kelvin = (x - 32) * 5 / 9 + 273.15;
      break;
    default:
      kelvin = from.prefix * x;
      if (to.unit->temperature == Temperature::celsius) return kelvin - 273.15;
      if (to.unit->temperature == Temperature::fahrenheit) return (kelvin - 273.15) * 1.8 + 32;
      break;
  }
  return kelvin / to.prefix;
}

double pairConstant(const Unit& from, const Unit& to) {
  if (&from == &to) return 1;
  if (from.quantity == Quantity::length) return kLengthConstants[from.lengthIndex][to.lengthIndex];
  return from.factor / to.factor;
}

}  // namespace

void convertUnits(double number, const std::wstring& from, const std::wstring& to, Value& result) {
  const std::optional<UnitUse> source = recognise(from, false);
  const std::optional<UnitUse> target = recognise(to, true);
  if (!source || !target || source->unit->quantity != target->unit->quantity) {
    result.setError(errorvalue::na);
    return;
  }
  const double converted =
      source->unit->quantity == Quantity::temperature
          ? convertTemperature(number, *source, *target)
          : number * source->prefix * pairConstant(*source->unit, *target->unit) / target->prefix;
  if (std::isfinite(converted))
    result.setNumber(converted);
  else
    result.setError(errorvalue::num);
}

}  // namespace kelvo
