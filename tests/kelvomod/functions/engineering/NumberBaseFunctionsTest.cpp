// Expected texts and numbers agree with Gnumeric's functions of the same
// names, except for the refusals, which follow our own rules where
// Gnumeric differs (HEX2BIN of FFFFFFFE00 among them).
#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;
using test::holdsError;
using test::holdsNumber;
using test::holdsText;

namespace {

// Adds nothing to the shared helpers; it just makes out, values, num, text and call available to
// the tests.
class NumberBaseFunctionsTest : public ::testing::Test, protected test::EngineeringCalls {};

}  // namespace

TEST_F(NumberBaseFunctionsTest, BitFunctionsWorkOnWholeNumbersBelow2To48) {
  using Bit = Value* (*)(Value*, Value*, Value*);
  // 13 is 01101 and 25 is 11001, so AND is 01001 = 9, OR 11101 = 29 and XOR 10100 = 20. Fractions
  // are cut off, so 5.9 AND 3 is 5 AND 3 = 1. A negative shift goes the other way. The limit of
  // 2^48 holds for the operands but not for a shifted result, which may reach 2^100. The shift
  // count is checked against 53 before its fraction is cut, so 53.5 is refused while 2.9 shifts by
  // 2.
  const struct {
    Bit f;
    double a, b;
    test::Outcome expected;
  } cases[] = {
      {fnBITAND, 13, 25, test::num(9)},
      {fnBITOR, 13, 25, test::num(29)},
      {fnBITXOR, 13, 25, test::num(20)},
      {fnBITAND, 5.9, 3, test::num(1)},
      {fnBITAND, 0.1, 2, test::num(0)},  // as Gnumeric; Excel refuses fractions
      {fnBITAND, -1, 1, test::err(errorvalue::num)},
      {fnBITAND, std::ldexp(1, 48), 1, test::err(errorvalue::num)},
      {fnBITOR, std::ldexp(1, 48) - 1, 0, test::num(std::ldexp(1, 48) - 1)},
      {fnBITRSHIFT, 13, 2, test::num(3)},
      {fnBITLSHIFT, 13, -2, test::num(3)},
      {fnBITRSHIFT, 13, -2, test::num(52)},
      {fnBITLSHIFT, 1, 53, test::num(std::ldexp(1, 53))},
      {fnBITLSHIFT, 1, 54, test::err(errorvalue::num)},
      {fnBITLSHIFT, 1, 53.5, test::err(errorvalue::num)},
      {fnBITRSHIFT, 1, -53, test::num(std::ldexp(1, 53))},
      {fnBITLSHIFT, std::ldexp(1, 47), 53, test::num(std::ldexp(1, 100))},
      {fnBITLSHIFT, 5, 2.9, test::num(20)},
      {fnBITLSHIFT, 5, -0.5, test::num(5)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(test::matches(c.f(&out, &num(c.a), &num(c.b)), c.expected, 0))
        << c.a << ", " << c.b;
  // TRUE counts as 1 and an empty value as 0, but a text is refused even if it holds a digit.
  EXPECT_TRUE(holdsNumber(fnBITAND(&out, &values.boolean(true), &num(1)), 1));
  EXPECT_TRUE(holdsNumber(fnBITOR(&out, &values.ofKind(kind::empty), &num(6)), 6));
  EXPECT_TRUE(holdsError(fnBITAND(&out, &text(L"1"), &num(1)), errorvalue::value));
  // With two errors, the first argument's is returned.
  EXPECT_TRUE(
      holdsError(fnBITAND(&out, &values.error(errorvalue::na), &values.error(errorvalue::div0)),
                 errorvalue::na));
}

TEST_F(NumberBaseFunctionsTest, ConversionsToDecimalReadTenDigitFormsAsTwosComplement) {
  Context* ctx = &values.context;
  // The decimal digits of the number are read as binary digits. With ten of them the first carries
  // the sign: 1111111111 is 1023-1024 = -1 and 1000000000 is 512-1024 = -512. Nine ones stay
  // positive, 511.
  EXPECT_TRUE(holdsNumber(fnBIN2DEC(&out, &num(1111111111), ctx), -1));
  EXPECT_TRUE(holdsNumber(fnBIN2DEC(&out, &num(1000000000), ctx), -512));
  EXPECT_TRUE(holdsNumber(fnBIN2DEC(&out, &num(111111111), ctx), 511));
  EXPECT_TRUE(holdsNumber(fnBIN2DEC(&out, &values.ofKind(kind::empty), ctx), 0));
  // Refused in turn for a digit other than 0 and 1, a sign, a fraction and an eleventh digit.
  for (double bad : {2.0, -1.0, 10.5, 11111111111.0})
    EXPECT_TRUE(holdsError(fnBIN2DEC(&out, &num(bad), ctx), errorvalue::num)) << bad;
  EXPECT_TRUE(holdsError(fnBIN2DEC(&out, &values.boolean(true), ctx), errorvalue::value));

  // Ten octal digits hold 30 bits, so values from 4000000000 on, which is 2^29, have 2^30 taken
  // off: 2^29-2^30 = -536870912. The largest positive form is 3777777777 = 2^29-1.
  EXPECT_TRUE(holdsNumber(fnOCT2DEC(&out, &num(7777777777), ctx), -1));
  EXPECT_TRUE(holdsNumber(fnOCT2DEC(&out, &num(4000000000), ctx), -536870912));
  EXPECT_TRUE(holdsNumber(fnOCT2DEC(&out, &num(3777777777), ctx), 536870911));
  EXPECT_TRUE(holdsError(fnOCT2DEC(&out, &num(8), ctx), errorvalue::num));

  // Texts of binary and octal digits are read as the hexadecimal texts are.
  const struct {
    Value* (*f)(Value*, Value*, Context*);
    const wchar_t* text;
    test::Outcome expected;
  } digitTexts[] = {
      {fnBIN2DEC, L"101", test::num(5)},
      {fnBIN2DEC, L"1111111111", test::num(-1)},
      {fnBIN2DEC, L"", test::num(0)},
      {fnBIN2DEC, L"102", test::err(errorvalue::num)},
      {fnBIN2DEC, L"11111111111", test::err(errorvalue::num)},
      {fnOCT2DEC, L"777", test::num(511)},
      {fnOCT2DEC, L"7777777777", test::num(-1)},
      {fnOCT2DEC, L"8", test::err(errorvalue::num)},
      {fnOCT2DEC, L" 7", test::err(errorvalue::num)},
  };
  for (const auto& c : digitTexts)
    EXPECT_TRUE(test::matches(c.f(&out, &text(c.text), ctx), c.expected, 0)) << c.text;

  // Ten hexadecimal digits hold 40 bits: 8000000000 is 2^39 and reads as 2^39-2^40 =
  // -549755813888, while 7FFFFFFFFF is the largest positive value. Lower case is accepted; blanks
  // and signs are not.
  const struct {
    const wchar_t* text;
    test::Outcome expected;
  } hex[] = {
      {L"FFFFFFFFFF", test::num(-1)},
      {L"8000000000", test::num(-549755813888)},
      {L"7FFFFFFFFF", test::num(549755813887)},
      {L"ff", test::num(255)},
      {L"", test::num(0)},
      {L"FFFFFFFFFFF", test::err(errorvalue::num)},  // 11 characters
      {L" FF", test::err(errorvalue::num)},
      {L"-1", test::err(errorvalue::num)},
      {L"G", test::err(errorvalue::num)},
  };
  for (const auto& c : hex)
    EXPECT_TRUE(test::matches(fnHEX2DEC(&out, &text(c.text), ctx), c.expected, 0));
  // A number is read by its decimal digits as well, so 100 means hexadecimal 100, which is 256.
  EXPECT_TRUE(holdsNumber(fnHEX2DEC(&out, &num(100), ctx), 256));
  EXPECT_TRUE(holdsNumber(fnHEX2DEC(&out, &num(1234567890), ctx), 78187493520));
  // All its digits would be valid hexadecimal, but a number of 2^31 or more is refused; the same
  // digits are accepted as a text.
  EXPECT_TRUE(holdsError(fnHEX2DEC(&out, &num(2147483648), ctx), errorvalue::num));
}

TEST_F(NumberBaseFunctionsTest, ConversionsToTextWriteUpperCaseDigitsAndPlaces) {
  // Places pads with zeros on the left: 11111011 is FB and becomes 00FB. A negative value always
  // takes ten digits, so the 3 places given for 1000000000 (-512) have no effect. Fractions are
  // cut toward zero, which lets DEC2HEX accept -549755813888.9 as its lowest value.
  const struct {
    test::ListFunction f;
    double number;
    double places;  // NaN: no places argument
    const wchar_t* expected;
  } cases[] = {
      {fnBIN2HEX, 11111011, 4, L"00FB"},
      {fnBIN2HEX, 1110, NAN, L"E"},
      {fnBIN2HEX, 1111111111, NAN, L"FFFFFFFFFF"},
      {fnBIN2HEX, 1000000000, 3, L"FFFFFFFE00"},
      {fnBIN2OCT, 1000000000, NAN, L"7777777000"},
      {fnDEC2BIN, -1, NAN, L"1111111111"},
      {fnDEC2BIN, 9, 8, L"00001001"},
      {fnDEC2BIN, 5.9, NAN, L"101"},
      {fnDEC2BIN, 0, NAN, L"0"},
      {fnDEC2HEX, -1, NAN, L"FFFFFFFFFF"},
      {fnDEC2HEX, 255, NAN, L"FF"},
      {fnDEC2HEX, -549755813888, NAN, L"8000000000"},
      {fnDEC2HEX, -549755813888.9, NAN, L"8000000000"},
      {fnDEC2OCT, -1, NAN, L"7777777777"},
      {fnDEC2OCT, 12345678, NAN, L"57060516"},
      {fnDEC2OCT, -536870912.9, NAN, L"4000000000"},
      {fnOCT2BIN, 7777777000, NAN, L"1000000000"},
      {fnOCT2HEX, 7777777777, NAN, L"FFFFFFFFFF"},
      {fnOCT2HEX, 1234567, NAN, L"53977"},
  };
  for (const auto& c : cases) {
    // NaN stands for an absent argument, so the list then has one entry; passing NaN on as a
    // number would test something else.
    Value* r = std::isnan(c.places) ? call(c.f, {&num(c.number)})
                                    : call(c.f, {&num(c.number), &num(c.places)});
    EXPECT_TRUE(holdsText(r, c.expected)) << c.number;
  }
  // FFFFFFFE00 is -512, the lowest value that ten binary digits can hold.
  EXPECT_TRUE(holdsText(call(fnHEX2BIN, {&text(L"FFFFFFFE00")}), L"1000000000"));
  // FFE0000000 is 2^40-2^29 less 2^40, that is -2^29, the lowest value for ten octal digits.
  EXPECT_TRUE(holdsText(call(fnHEX2OCT, {&text(L"FFE0000000")}), L"4000000000"));
  EXPECT_TRUE(holdsText(call(fnHEX2OCT, {&text(L"1ABCDEF")}), L"152746757"));
  EXPECT_TRUE(holdsText(call(fnBIN2HEX, {&text(L"11111011"), &num(4)}), L"00FB"));
  EXPECT_TRUE(holdsText(call(fnBIN2OCT, {&text(L"1000000000")}), L"7777777000"));
  EXPECT_TRUE(holdsText(call(fnOCT2BIN, {&text(L"17")}), L"1111"));
  EXPECT_TRUE(holdsText(call(fnOCT2HEX, {&text(L"7777777777")}), L"FFFFFFFFFF"));
}

TEST_F(NumberBaseFunctionsTest, ConversionsToTextRefuseWhatTheirTargetCannotHold) {
  // Places must lie from 1 to 10 and be enough for the digits: FB does not fit in 1. Ten binary
  // digits reach from -512 to 511, so hexadecimal 200 (512) and octal 4000000000 (-2^29) are too
  // far out. DEC2BIN checks this range before it cuts the fraction, so 511.5 and -512.5 are
  // refused, although DEC2HEX and DEC2OCT accept a fraction beyond their lowest value.
  const struct {
    test::ListFunction f;
    double number;
    double places;
  } refusedNum[] = {
      {fnBIN2HEX, 11111011, 1},       {fnBIN2HEX, 1, 11},          {fnBIN2HEX, 1, 0},
      {fnDEC2BIN, 512, NAN},          {fnDEC2BIN, 511.5, NAN},     {fnDEC2BIN, -512.5, NAN},
      {fnDEC2HEX, 549755813888, NAN}, {fnDEC2OCT, 536870912, NAN}, {fnHEX2BIN, 200, NAN},
      {fnOCT2BIN, 4000000000, NAN},
  };
  for (const auto& c : refusedNum) {
    Value* r = std::isnan(c.places) ? call(c.f, {&num(c.number)})
                                    : call(c.f, {&num(c.number), &num(c.places)});
    EXPECT_TRUE(holdsError(r, errorvalue::num)) << c.number;
  }
  // An empty places value reads as 0; a missing one is of a refused kind.
  EXPECT_TRUE(holdsError(call(fnDEC2BIN, {&num(1), &values.ofKind(kind::empty)}), errorvalue::num));
  EXPECT_TRUE(
      holdsError(call(fnDEC2BIN, {&num(1), &values.ofKind(kind::missing)}), errorvalue::value));
  // The first error in argument order, before any kind is looked at.
  EXPECT_TRUE(
      holdsError(call(fnDEC2BIN, {&text(L"1"), &values.error(errorvalue::na)}), errorvalue::na));
  // DEC2BIN wants a number and refuses a text of digits, unlike BIN2HEX, OCT2BIN and their like
  // above.
  EXPECT_TRUE(holdsError(call(fnDEC2BIN, {&text(L"1")}), errorvalue::value));
  // The number to convert may be a text here, but places may not.
  EXPECT_TRUE(holdsError(call(fnHEX2BIN, {&text(L"1"), &text(L"2")}), errorvalue::value));
}

// Dependency sets given to the functions of one or two values reach the
// analysis layer, which passes them on as dependency sets; the
// argument-list functions hand their arguments to it by the evaluation mode,
// and the dimension-list layer answers them.
TEST_F(NumberBaseFunctionsTest, AnalysisKindsGoToTheAnalysisLayer) {
  Context* ctx = &values.context;
  // The result must still be a dependency set, and no error may have been recorded on the way; the
  // kind alone would not show that.
  const auto reaches = [&](Value* r) {
    return r && r->kind == kind::dependencySet && values.firstError() == kNoError;
  };
  const ValueKind k = kind::dependencySet;
  EXPECT_TRUE(reaches(fnBITAND(&out, &num(1), &values.ofKind(k))));
  EXPECT_TRUE(reaches(fnBIN2DEC(&out, &values.ofKind(k), ctx)));
  EXPECT_TRUE(reaches(fnBESSELI(&out, &values.ofKind(k), &num(1), ctx)));
  EXPECT_TRUE(reaches(fnERFC(&out, &values.ofKind(k), ctx)));
  EXPECT_TRUE(reaches(fnIMDIV(&out, &text(L"1+i"), &values.ofKind(k), ctx)));
  // threadState hands back the address of the evaluation mode, so writing through the pointer
  // changes what the next calls see. It is set back to 0 at the end of the test.
  std::int32_t* mode = nullptr;
  values.context.threadState(&mode, nullptr);
  *mode = kind::dimensionList;
  // DEC2BIN and CONVERT hand their arguments to the dimension-list layer,
  // which is built.
  const Value* digits = call(fnDEC2BIN, {&num(1), &values.ofKind(kind::dimensionList)});
  // The error count is checked besides the kind, so an error noted along the way fails the test
  // even if the result looks right.
  EXPECT_EQ(values.context.errorCount, 0);
  EXPECT_EQ(digits->kind, kind::dimensionList);
  const Value* converted =
      call(fnCONVERT, {&values.ofKind(kind::dimensionList), &text(L"m"), &text(L"ft")});
  EXPECT_EQ(values.context.errorCount, 0);
  EXPECT_EQ(converted->kind, kind::dimensionList);
  *mode = 0;
}
