/*
 * Pins down the conversions between request text and typed values: lenient and strict number
 * reading, field splitting, UTF-8 checking and trimming. The lenient toInt yields a number for
 * whatever it is given, while readInt32 and readNumber return an empty optional unless the whole
 * field is one number. Text that cannot be widened is refused with a RequestRefused exception
 * instead.
 */
#include "bridge/server/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace Ambrell;

// Values out of range saturate instead of wrapping: 4294967297 is 2^32 + 1, which truncation would
// turn into 1.
TEST(AmbrellTextConversion, IntegersReadLikeAtolClampedTo32Bits) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"42", 42},           {"-17abc", -17},          {"abc", 0},
               {"", 0},              {"+5", 5},                {"4294967297", 2147483647},
               {"-99999999999", -2147483647 - 1}, {" 7", 7}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(toInt(c.text), c.value) << c.text;
}

TEST(AmbrellTextConversion, FieldsSplitAtTheSeparator) {
  using Fields = std::vector<std::string>;
  // Empty text gives no fields and a trailing separator adds none, but leading and doubled
  // separators keep their empty fields.
  EXPECT_EQ(splitNarrow("", '\x02'), Fields{});
  EXPECT_EQ(splitNarrow("a\x02", '\x02'), Fields{"a"});
  // The literal is broken after each \x02 because a hex escape would take the following b or c as
  // further digits.
  EXPECT_EQ(splitNarrow("\x02" "b\x02\x02" "c", '\x02'), (Fields{"", "b", "", "c"}));
  EXPECT_EQ(splitWide(L"ID;Name", L';'), (std::vector<std::wstring>{L"ID", L"Name"}));
}

// A request's texts are UTF-8 without a NUL, which would end them early at
// the shim; a refusal names what was refused.
TEST(AmbrellTextConversion, RequestsAreUtf8) {
  EXPECT_EQ(widen("caf\xc3\xa9", L"A"), L"caf\u00e9");
  const struct {
    std::string bytes;
    std::wstring message;
  } refused[] = {
      {"caf\xe9", L"Argument 1 of CreateQuery is not UTF-8."},
      {std::string("a\0b", 3),
       L"Argument 1 of CreateQuery holds a NUL character, which a text cannot carry."},
  };
  for (const auto& [bytes, message] : refused) {
    try {
      widen(bytes, L"Argument 1 of CreateQuery");
      // Reached only if widen returned; it records the failure without throwing, so the remaining
      // case still runs.
      ADD_FAILURE() << "not refused";
    } catch (const RequestRefused& e) {
      EXPECT_EQ(e.message, message);
    }
  }
  EXPECT_EQ(toUtf8(L"\u00e9"), "\xc3\xa9");
  EXPECT_EQ(trim(" \t\v x y \r\n"), "x y");
}

TEST(AmbrellTextConversion, UpdateFieldsHoldOneWholeNumber) {
  struct IntegerCase {
    const char* field;
    std::optional<std::int32_t> value;
  } integers[] = {{"42", 42},       {" -7\t", -7},       {"+5", 5},
                  {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
                  {"2147483648", {}}, {"-2147483649", {}}, {"", {}},
                  {" ", {}},        {"+", {}},           {"+-5", {}},
                  {"4 2", {}},      {"1e3", {}},         {"0x10", {}},
                  {"7;", {}}};
  for (const IntegerCase& c : integers) EXPECT_EQ(readInt32(c.field), c.value) << c.field;
  // Hexadecimal forms, infinities and NaN are refused although strtod reads them. A nonzero number
  // too small for a double (1e-400) is refused, while a true zero (0e-400) and the subnormal
  // 1e-310 are accepted.
  struct NumberCase {
    const char* field;
    std::optional<double> value;
  } numbers[] = {{"2.5", 2.5},    {" -1e3 ", -1000.0}, {"0x10", {}},       {"", {}},
                 {"abc", {}},     {"1,5", {}},         {"inf", {}},        {"nan", {}},
                 {"1e999", {}},   {"3x", {}},          {"0x1p3", {}},      {"-0X1P3", {}},
                 {"+0x8", {}},    {"1e-400", {}},      {"-1e-400", {}},    {"0", 0.0},
                 {"0e-400", 0.0}, {"-0.0", -0.0},      {"1e-310", 1e-310}, {"0.5e1", 5.0}};
  for (const NumberCase& c : numbers) EXPECT_EQ(readNumber(c.field), c.value) << c.field;
}
