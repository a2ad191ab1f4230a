/*
 * Checks valueToConstantText, which turns a kelvo::Value into constant text, a flag byte and a
 * success result, and errorValueName, which names error codes. The kind of the value decides which
 * field is read: the number for numeric kinds and errors, the text for texts, the payload for
 * symbolic text. The tests fill a value by hand, convert it and compare all that comes back.
 */
#include "dagkelvo/model/ValueConstantText.h"

#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Sets the three plain fields only; a kind that needs a payload must have it attached separately.
void makeConstant(kelvo::Value& v, kelvo::ValueKind kind, double number,
                  const wchar_t* text = L"") {
  v.kind = kind;
  v.number = number;
  v.text = text;
}

TEST(ValueConstantText, ScalarsTextsAndErrors) {
  struct Case {
    kelvo::ValueKind kind;
    double number;
    const wchar_t* text;
    const wchar_t* expected;
    bool result;
  };
  // Error values keep their code in the number field, so the codes are converted before they go
  // into the table.
  const double errorNa = kelvo::errorValueToNumber(kelvo::errorvalue::na);
  const double errorSpill = kelvo::errorValueToNumber(kelvo::errorvalue::spill);
  // A boolean is false only for 0, so NaN and -2 both give "true". Integers are cut toward zero:
  // 3.9 becomes 3 and -3.9 becomes -3. Numbers keep six significant digits, so 1234567 becomes
  // 1.23457e+06. The empty kind ignores its number 5.
  const Case cases[] = {
      {kelvo::kind::empty, 5, L"", L"", true},
      {kelvo::kind::missing, 0, L"", L"", true},
      {kelvo::kind::boolean, std::nan(""), L"", L"true", true},
      {kelvo::kind::boolean, 0, L"", L"false", true},
      {kelvo::kind::boolean, -2, L"", L"true", true},
      {kelvo::kind::integer, 3.9, L"", L"3", true},
      {kelvo::kind::integer, -3.9, L"", L"-3", true},
      {kelvo::kind::number, 0.1, L"", L"0.1", true},
      {kelvo::kind::number, 1234567, L"", L"1.23457e+06", true},
      {kelvo::kind::number, 1e-5, L"", L"1e-05", true},
      {kelvo::kind::text, 0, L"a\"b", L"\"a\"b\"", true},
      {kelvo::kind::error, errorNa, L"", L"XE_NA", false},
      {kelvo::kind::error, errorSpill, L"", L"XE_NA", false},
      {kelvo::kind::error, kelvo::errorValueToNumber(kelvo::errorvalue::div0), L"", L"XE_DIV0",
       false},
  };
  for (const Case& c : cases) {
    // The odd start values show that out and flag are really written, even when the result is an
    // empty text or 0.
    std::wstring out = L"unchanged";
    std::uint8_t flag = 9;
    kelvo::Value v;
    makeConstant(v, c.kind, c.number, c.text);
    // A suffix is passed on purpose: none of these kinds may add it.
    EXPECT_EQ(valueToConstantText(v, out, flag, L"[]"), c.result) << c.expected;
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(flag, 0);
  }
  std::wstring out = L"unchanged";
  std::uint8_t flag = 9;
  kelvo::Value array;
  makeConstant(array, kelvo::kind::array, 0);
  // An array also returns false but leaves out untouched, whereas an error value returns false
  // after writing its name. A false result alone therefore does not tell whether out was set.
  EXPECT_FALSE(valueToConstantText(array, out, flag, nullptr));
  EXPECT_EQ(out, L"unchanged");
}

TEST(ValueConstantText, SymbolicTextTakesTheSuffixOnlyOverSeveralCells) {
  struct Case {
    std::uint32_t cells;
    std::int16_t shortCells;
    const wchar_t* suffix;
    const wchar_t* expected;
    std::uint8_t flag;
  };
  // One count above 1 is enough for the suffix, whether it is firstNumber or firstShort, and the
  // flag then becomes 1. Without a suffix the text stays bare and the flag is the leadFlag, 4,
  // even for 3 cells.
  const Case cases[] = {{1, 1, L"[i]", L"x+1", 4},
                        {3, 1, L"[i]", L"x+1[i]", 1},
                        {1, 2, L"[i]", L"x+1[i]", 1},
                        {3, 1, nullptr, L"x+1", 4}};
  for (const Case& c : cases) {
    kelvo::Value v;
    v.kind = kelvo::kind::symbolicText;
    auto text = std::make_unique<kelvo::SymbolicText>();
    text->text = L"x+1";
    text->leadFlag = 4;
    text->firstNumber = c.cells;
    text->firstShort = c.shortCells;
    // The payload takes ownership, so the symbolic text has to be filled before this move.
    v.payload = std::move(text);
    std::wstring out;
    std::uint8_t flag = 0;
    EXPECT_TRUE(valueToConstantText(v, out, flag, c.suffix));
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(flag, c.flag);
  }
}

TEST(ValueConstantText, ErrorLiteralNames) {
  // Codes without a name here, such as 0xE0040032 and 7, fall back to XE_NA, the name of
  // 0xE004002A, so a name cannot be turned back into its code.
  const std::pair<kelvo::ErrorValueCode, const wchar_t*> cases[] = {{0, L"XE_OK"},
                                                                    {0xE0040000, L"XE_NULL"},
                                                                    {0xE0040007, L"XE_DIV0"},
                                                                    {0xE004000F, L"XE_VAL"},
                                                                    {0xE0040017, L"XE_REF"},
                                                                    {0xE004001D, L"XE_NAME"},
                                                                    {0xE0040024, L"XE_NUM"},
                                                                    {0xE004002A, L"XE_NA"},
                                                                    {0xE004002B, L"XE_CIRC"},
                                                                    {0xE0040032, L"XE_NA"},
                                                                    {7, L"XE_NA"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(errorValueName(code), name) << code;
}

}  // namespace
