/*
 * Builds expressions as wide strings and checks folding, parentheses, failure results and copying.
 * The first character of an operand or result is a class digit, and the visible text follows it.
 * An operation writes its result to the last argument and reports success through its return
 * value, so the two are checked separately.
 */
#include "kelvomod/derivatives/SymbolicText.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

using ST = SymbolicText;

// L"1a+b" is the text a+b with class 1. Multiplied by L"2c" it needs parentheses and the result
// has class 2, giving L"2(a+b)*c". A factor of 1 disappears but the parentheses stay, while
// division by 1 returns L"1a-b" unchanged.
TEST(SymbolicTextTest, SumsDifferencesAndProductsFoldAndParenthesise) {
  const struct {
    const wchar_t* label;
    // Lambdas without captures convert to this pointer type, so operations with different
    // parameters fit in one table.
    bool (*apply)(std::wstring&);
    const wchar_t* expected;
  } cases[] = {
      {L"2 + a", [](std::wstring& r) { return ST::sumNumText(2, L"2a", r); }, L"12+a"},
      {L"0 + 3", [](std::wstring& r) { return ST::sumTextNum(L"00", 3, r); }, L"0+3"},
      {L"x + -2", [](std::wstring& r) { return ST::sumTextNum(L"2x", -2, r); }, L"1x+-2"},
      {L"0 + 0", [](std::wstring& r) { return ST::sumTextText(L"00", L"00", r); }, L"00"},
      {L"0 - (a+b)", [](std::wstring& r) { return ST::differenceNumText(0, L"1a+b", r); },
       L"2-(a+b)"},
      {L"a - (b+c)", [](std::wstring& r) { return ST::differenceTextText(L"2a", L"1b+c", r); },
       L"1a-(b+c)"},
      {L"-(a+b)", [](std::wstring& r) { return ST::negate(L"1a+b", r); }, L"1-(a+b)"},
      {L"(a+b)*c", [](std::wstring& r) { return ST::productTextText(L"1a+b", L"2c", r); },
       L"2(a+b)*c"},
      {L"(a+b)*1", [](std::wstring& r) { return ST::productTextText(L"1a+b", L"21", r); },
       L"2(a+b)"},
      {L"0*a", [](std::wstring& r) { return ST::productNumText(0, L"2a", r); }, L"00"},
      {L"2*1", [](std::wstring& r) { return ST::productNumText(2, L"21", r); }, L"22"},
      {L"3/(a*b)", [](std::wstring& r) { return ST::quotientNumText(3, L"2a*b", r); },
       L"23/(a*b)"},
      {L"(a-b)/1", [](std::wstring& r) { return ST::quotientTextNum(L"1a-b", 1, r); }, L"1a-b"},
      {L"0/0", [](std::wstring& r) { return ST::quotientNumText(0, L"00", r); }, L"00"},
      {L"1e-06", [](std::wstring& r) { return ST::productNumText(0.000001, L"2a", r); },
       L"21e-06*a"},
  };
  for (const auto& c : cases) {
    std::wstring r;
    EXPECT_TRUE(c.apply(r)) << c.label;
    EXPECT_EQ(r, c.expected) << c.label;
  }
}

// A zero divisor still leaves readable text in the result, such as class 2 followed by 3/0,
// although the call returns false.
TEST(SymbolicTextTest, DivisionByAZeroDivisorWritesTheTextAndFails) {
  std::wstring r;
  EXPECT_FALSE(ST::quotientNumText(3, L"00", r));
  EXPECT_EQ(r, L"23/0");
  EXPECT_FALSE(ST::quotientTextNum(L"2a", 0, r));
  EXPECT_EQ(r, L"2a/0");
  EXPECT_FALSE(ST::quotientTextText(L"2a", L"00", r));
  EXPECT_EQ(r, L"2a/0");
  // With a zero numerator as well, the result folds to zero and the call succeeds.
  EXPECT_TRUE(ST::quotientTextText(L"00", L"00", r));
  EXPECT_EQ(r, L"00");
}

TEST(SymbolicTextTest, ClassesAndTheTextLimit) {
  std::wstring r;
  ST::startText(r, 7);
  EXPECT_EQ(r, L"1");
  // Text without a leading class digit, here x, is read as class 2.
  EXPECT_EQ(ST::classOf(L"x"), 2);
  EXPECT_EQ(ST::classOf(L""), 2);

  // The class digit makes this operand one character longer than the limit. The result is cut to
  // exactly the limit, with its own digit counted.
  const std::wstring longText = L"2" + std::wstring(ST::kTextLimit, L'a');
  EXPECT_FALSE(ST::sumTextText(longText, L"2b", r));
  EXPECT_EQ(r.size(), ST::kTextLimit);
}

TEST(SymbolicTextTest, PayloadCopiesEveryField) {
  Context context;
  Value v(&context), copy(&context);
  ASSERT_TRUE(v.setKind(kind::symbolicText));
  auto& text = static_cast<SymbolicText&>(*v.payload);
  text.text = L"2a*b";
  text.secondNumber = 7;
  text.serial = 1u << 20;
  copy.assign(v);
  ASSERT_EQ(copy.kind, kind::symbolicText);
  const auto& copied = static_cast<const SymbolicText&>(*copy.payload);
  EXPECT_EQ(copied.text, L"2a*b");
  EXPECT_EQ(copied.secondNumber, 7u);
  EXPECT_EQ(copied.serial, 1u << 20);
}

}  // namespace
}  // namespace kelvo
