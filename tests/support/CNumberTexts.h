#pragma once
// Number texts at the edges of the double range, and a few that are none,
// with what the C library's strtod makes of each (written by
// scripts/generate-c-number-texts, not by hand).

namespace kelvo::test {

enum class CNumberRead {
  number,      // the whole text read, the nearest double given
  outOfRange,  // an infinity or NaN, which no cell holds
  none,        // not the whole text read
};

struct CNumberText {
  const char* text;
  CNumberRead read;
  double value;
};

inline constexpr CNumberText kCNumberTexts[] = {
    {"2.47e-324", CNumberRead::number, 0x0.0p+0},  // 0.0
    {"4.9e-324", CNumberRead::number, 0x0.0000000000001p-1022},  // 5e-324
    {"-1.9e-325", CNumberRead::number, -0x0.0p+0},  // -0.0
    {"1e-400", CNumberRead::number, 0x0.0p+0},  // 0.0
    {"1.8e308", CNumberRead::outOfRange, 0},
    {"1e309", CNumberRead::outOfRange, 0},
    {"-1e309", CNumberRead::outOfRange, 0},
    {"2.47032822920620215371e-324", CNumberRead::number, 0x0.0p+0},  // 0.0
    {"3.66787458417768721343e-348", CNumberRead::number, 0x0.0p+0},  // 0.0
    {"-1.71184225049357683961e-324", CNumberRead::number, -0x0.0p+0},  // -0.0
    {"2.82235073047193707641e-324", CNumberRead::number, 0x0.0000000000001p-1022},  // 5e-324
    {"-1.92994392906736931319e-325", CNumberRead::number, -0x0.0p+0},  // -0.0
    {"6.2543358287618660416e-332", CNumberRead::number, 0x0.0p+0},  // 0.0
    {"2.4703282292062328e-324", CNumberRead::number, 0x0.0000000000001p-1022},  // 5e-324
    {"2.225073858507201e-308", CNumberRead::number, 0x0.fffffffffffffp-1022},  // 2.225073858507201e-308
    {"2.2250738585072014e-308", CNumberRead::number, 0x1.0000000000000p-1022},  // 2.2250738585072014e-308
    {"1.7976931348623157e308", CNumberRead::number, 0x1.fffffffffffffp+1023},  // 1.7976931348623157e+308
    {"1.7976931348623159e308", CNumberRead::outOfRange, 0},
    {"-0", CNumberRead::number, -0x0.0p+0},  // -0.0
    {"+12.5", CNumberRead::number, 0x1.9000000000000p+3},  // 12.5
    {"0x1p-3", CNumberRead::number, 0x1.0000000000000p-3},  // 0.125
    {" 7", CNumberRead::number, 0x1.c000000000000p+2},  // 7.0
    {"inf", CNumberRead::outOfRange, 0},
    {"nan", CNumberRead::outOfRange, 0},
    {"1e", CNumberRead::none, 0},
    {"abc", CNumberRead::none, 0},
    {"1,5", CNumberRead::none, 0},
    {"12 ", CNumberRead::none, 0},
};

}  // namespace kelvo::test
