/*
 * Checks the conversion of texts to booleans, and of text variants to numbers, dates and booleans
 * through VariantChangeType. The target type decides which member holds the result: number for
 * VT_R8 and VT_DATE, boolean for VT_BOOL. How a text is read also depends on the user default
 * locale, which is shared state: the last test replaces it and puts the saved one back at the end.
 */
#include "platform/ole/BooleanText.h"
#include "platform/ole/Locale.h"
#include "platform/ole/Variant.h"

#include <gtest/gtest.h>

using namespace platform::ole;

namespace {

// Sets the tag together with the text, because a conversion goes by the tag of its source: the
// variant tagged VT_R8 further down is refused.
Variant textVariant(const wchar_t* text) {
  Variant v;
  v.type = VT_BSTR;
  v.text = SysAllocString(text);
  return v;
}

}  // namespace

TEST(BooleanText, TrueAndFalseInAnyCaseOnly) {
  const std::pair<const wchar_t*, bool> accepted[] = {
      {L"true", true}, {L"TRUE", true}, {L"True", true}, {L" false ", false}, {L"FaLsE", false}};
  for (auto [text, expected] : accepted) {
    // Starts as the opposite of the expected value, so an Ok without a stored result is noticed.
    bool out = !expected;
    EXPECT_EQ(parseBooleanText(text, out), ConversionStatus::Ok) << text;
    EXPECT_EQ(out, expected) << text;
  }
  for (const wchar_t* text : {L"", L"yes", L"1", L"0", L"tru", L"truex", L"t rue"}) {
    // Starts as true, so a parser that stores false when it refuses a text is caught. Digits are
    // no booleans here, and blanks may surround the word but not split it.
    bool out = true;
    EXPECT_EQ(parseBooleanText(text, out), ConversionStatus::TypeMismatch) << text;
    EXPECT_TRUE(out) << text;
  }
}

TEST(Variant, ChangesATextToEachTargetType) {
  Variant dest;
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"1,250.5"), VT_R8), ConversionStatus::Ok);
  EXPECT_EQ(dest.type, VT_R8);
  EXPECT_EQ(dest.number, 1250.5);
  // Dates are day counts from December 30, 1899: January 1, 1900 is 2, and adding 31 days of
  // January and 28 of February gives 61 for March 1. The text is read month first.
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"3/1/1900"), VT_DATE), ConversionStatus::Ok);
  EXPECT_EQ(dest.type, VT_DATE);
  EXPECT_EQ(dest.number, 61);
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"TRUE"), VT_BOOL), ConversionStatus::Ok);
  EXPECT_EQ(dest.type, VT_BOOL);
  EXPECT_TRUE(dest.boolean);
}

TEST(Variant, InPlaceChangeAndClear) {
  Variant v = textVariant(L"2.5");
  // Source and destination are the same object, so the text must be read before the result
  // replaces it.
  ASSERT_EQ(VariantChangeType(v, v, VT_R8), ConversionStatus::Ok);
  EXPECT_EQ(v.type, VT_R8);
  EXPECT_EQ(v.number, 2.5);
  VariantClear(v);
  EXPECT_EQ(v.type, VT_EMPTY);
  EXPECT_TRUE(v.text.empty());
  EXPECT_TRUE(SysAllocString(nullptr).empty());
}

TEST(Variant, FailuresLeaveTheDestinationAlone) {
  Variant dest = textVariant(L"kept");
  EXPECT_EQ(VariantChangeType(dest, textVariant(L"12abc"), VT_R8), ConversionStatus::TypeMismatch);
  EXPECT_EQ(VariantChangeType(dest, textVariant(L"1e999"), VT_R8), ConversionStatus::Overflow);
  // This text is a proper date, but its day count would be 0; the expected answer is Overflow, not
  // TypeMismatch.
  EXPECT_EQ(VariantChangeType(dest, textVariant(L"12/30/1899"), VT_DATE),
            ConversionStatus::Overflow);
  EXPECT_EQ(VariantChangeType(dest, textVariant(L"yes"), VT_BOOL), ConversionStatus::TypeMismatch);
  // BadVarType is about the pair of types, not the content: an unsupported target here, and below
  // it sources that hold no text. Even VT_R8 to VT_DATE is refused, though both use the number
  // member.
  EXPECT_EQ(VariantChangeType(dest, textVariant(L"1"), VT_EMPTY), ConversionStatus::BadVarType);
  Variant number;
  number.type = VT_R8;
  number.number = 3;
  EXPECT_EQ(VariantChangeType(dest, number, VT_DATE), ConversionStatus::BadVarType);
  EXPECT_EQ(VariantChangeType(dest, Variant(), VT_R8), ConversionStatus::BadVarType);
  EXPECT_EQ(dest.type, VT_BSTR);
  EXPECT_EQ(dest.text, L"kept");
}

TEST(Locale, UserDefaultDrivesConversionsAndDateOrder) {
  // Kept as a copy, since the other tests rely on month-first dates and comma grouping.
  const Locale saved = userDefaultLocale();
  EXPECT_EQ(GetLocaleInfoW(LOCALE_IDATE), L"0");
  Variant dest;
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"2/1/2024"), VT_DATE), ConversionStatus::Ok);
  EXPECT_EQ(dest.number, 45323);  // February 1

  Locale dayFirst;
  dayFirst.dateOrder = DateOrder::DayMonthYear;
  dayFirst.decimalSeparator = L',';
  dayFirst.thousandsSeparator = L'.';
  setUserDefaultLocale(dayFirst);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_IDATE), L"1");
  // The text that gave 45323 above now gives a day count 30 lower, through the date order alone.
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"2/1/2024"), VT_DATE), ConversionStatus::Ok);
  EXPECT_EQ(dest.number, 45293);  // January 2
  // Needs the comma as decimal separator; as a grouping mark it would be followed by too few
  // digits.
  ASSERT_EQ(VariantChangeType(dest, textVariant(L"2,5"), VT_R8), ConversionStatus::Ok);
  EXPECT_EQ(dest.number, 2.5);

  Locale yearFirst;
  yearFirst.dateOrder = DateOrder::YearMonthDay;
  setUserDefaultLocale(yearFirst);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_IDATE), L"2");
  setUserDefaultLocale(saved);
}
