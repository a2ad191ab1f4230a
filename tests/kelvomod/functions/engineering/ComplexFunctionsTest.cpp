// Complex results are checked part by part against Python's cmath.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kelvomod/functions/engineering/ComplexText.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "support/EngineeringCalls.h"

using namespace kelvo;
using test::holdsError;
using test::holdsNumber;
using test::holdsText;

namespace {

using Unary = Value* (*)(Value*, Value*);
using UnaryInContext = Value* (*)(Value*, Value*, Context*);
using Binary = Value* (*)(Value*, Value*, Value*, Context*);

// The function under test is called with the fixture's shared out and values.context, so each
// result is checked before the next call is made with the same out.
class ComplexFunctionsTest : public ::testing::Test, protected test::EngineeringCalls {
 protected:
  // The overload is picked by the type of f: functions of one value that take a context come here,
  // those of two values go to the next one. Functions of one value without a context, such as
  // fnIMSINH, fit neither and are called directly with &out.
  Value* im(UnaryInContext f, Value& x) { return f(&out, &x, &values.context); }
  Value* im(Binary f, Value& a, Value& b) { return f(&out, &a, &b, &values.context); }

  // The text result read back holds the parts within a few units in the
  // last place of the larger part (15 written digits).
  ::testing::AssertionResult holdsComplex(const Value* v, double re, double imag) {
    // The order of the tests matters: null first, then the kind, since v->text is read as a text,
    // and last the parse that fills z. A plain number therefore fails here, even if its value is
    // right.
    ComplexNumber z;
    if (!v || v->kind != kind::text || !parseComplexText(v->text, z))
      return ::testing::AssertionFailure() << "no complex text";
    // Both parts share one tolerance, taken from the larger, because a small part beside a large
    // one carries the rounding of the whole. For IMCSC of 1.5-0.5i the scale is 0.888, so the
    // imaginary part 0.0291 may also be off by 4.4e-15. If both expected parts are 0, the match
    // must be exact.
    const double scale = std::max(std::fabs(re), std::fabs(imag));
    if (std::fabs(z.real - re) <= 5e-15 * scale && std::fabs(z.imaginary - imag) <= 5e-15 * scale)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << test::narrow(v->text) << ", expected " << re << " " << imag;
  }
};

// The functions of one complex number on 1.5-0.5i.
struct UnaryCase {
  // Used just to label a failure.
  const wchar_t* name;
  // A row sets one of plain and withContext and leaves the other null; the loop calls plain if it
  // is set and withContext otherwise, so a row with both null would call through a null pointer.
  Unary plain;
  UnaryInContext withContext;
  // Python's values for the real and the imaginary part of the result.
  double re, imag;
};

}  // namespace

TEST_F(ComplexFunctionsTest, FunctionsOfOneNumberAgreeWithCmath) {
  const UnaryCase cases[] = {
      {L"IMCOS", nullptr, fnIMCOS, 0.07976510530654189, 0.5197899547729212},
      {L"IMCOSH", fnIMCOSH, nullptr, 2.064433656760715, -1.0208309495976966},
      {L"IMCOT", fnIMCOT, nullptr, 0.05571098848654155, 0.4639428601838283},
      {L"IMCSC", fnIMCSC, nullptr, 0.8880922016091115, 0.029103639571751022},
      {L"IMCSCH", fnIMCSCH, nullptr, 0.39226366590561085, 0.23675084882124314},
      {L"IMEXP", nullptr, fnIMEXP, 3.9330521759433617, -2.1486361964033964},
      {L"IMLN", nullptr, fnIMLN, 0.45814536593707755, -0.3217505543966422},
      {L"IMLOG10", nullptr, fnIMLOG10, 0.1989700043360188, -0.13973449032377375},
      {L"IMLOG2", nullptr, fnIMLOG2, 0.6609640474436812, -0.46418792923131036},
      {L"IMSEC", fnIMSEC, nullptr, 0.2884354221155405, -1.87959176434572},
      {L"IMSECH", fnIMSECH, nullptr, 0.3892233416434862, 0.19246500470204392},
      {L"IMSIN", nullptr, fnIMSIN, 1.1248012470579227, -0.03686082371280446},
      {L"IMSINH", fnIMSINH, nullptr, 1.8686185191826468, -1.1278052468056998},
      {L"IMSQRT", nullptr, fnIMSQRT, 1.2411967672541269, -0.20141850719855617},
      {L"IMTAN", fnIMTAN, nullptr, 0.2551492218136518, -2.124799127742997},
      {L"IMCONJUGATE", nullptr, fnIMCONJUGATE, 1.5, 0.5},
  };
  // The calls differ in their parameters, so the row's non-null pointer decides whether the
  // context is passed. IMCONJUGATE is in the table as well, though its result is exact.
  for (const UnaryCase& c : cases) {
    Value& z = text(L"1.5-0.5i");
    Value* r = c.plain ? c.plain(&out, &z) : im(c.withContext, z);
    EXPECT_TRUE(holdsComplex(r, c.re, c.imag)) << test::narrow(c.name);
  }
  // The examples' texts, to the last written digit.
  EXPECT_TRUE(holdsText(im(fnIMSQRT, text(L"-4")), L"1.22464679914735E-16+2i"));
  // Parts are written with 15 significant digits and trailing zeros dropped: ln 5 is
  // 1.60943791243410 to 15 digits and appears as 1.6094379124341.
  EXPECT_TRUE(holdsText(im(fnIMLN, text(L"3+4i")), L"1.6094379124341+0.927295218001612i"));
  EXPECT_TRUE(holdsText(im(fnIMEXP, text(L"i")), L"0.54030230586814+0.841470984807897i"));
  EXPECT_TRUE(holdsText(im(fnIMCOS, text(L"1+i")), L"0.833730025131149-0.988897705762865i"));
  // The suffix of the operand is carried into the result, so a j stays a j.
  EXPECT_TRUE(holdsText(im(fnIMCONJUGATE, text(L"3+4j")), L"3-4j"));
}

// These functions answer with a number, not a complex text, and their errors differ by cause: a
// malformed text is a num error, a refused kind a value error, and the angle of zero a div0 error.
TEST_F(ComplexFunctionsTest, NumberResultsAndTheirRefusals) {
  EXPECT_TRUE(holdsNumber(im(fnIMREAL, text(L"3+4j")), 3));
  EXPECT_TRUE(holdsNumber(im(fnIMAGINARY, text(L"3+4j")), 4));
  // A plain number has the imaginary part 0, but a boolean is not taken for a number.
  EXPECT_TRUE(holdsNumber(im(fnIMAGINARY, num(5)), 0));
  EXPECT_TRUE(holdsError(im(fnIMAGINARY, values.boolean(true)), errorvalue::value));
  EXPECT_TRUE(holdsNumber(im(fnIMABS, text(L"3+4i")), 5));
  EXPECT_TRUE(holdsError(im(fnIMABS, text(L"3+4I")), errorvalue::num));
  EXPECT_TRUE(holdsNumber(im(fnIMABS, text(L"0")), 0));
  EXPECT_TRUE(holdsNumber(im(fnIMABS, text(L"0i")), 0));
  EXPECT_TRUE(holdsNumber(im(fnIMABS, num(-2.5)), 2.5));
  // The angle must come from the signs of both parts, not from their quotient alone: atan(4/3) is
  // 0.9273, and the third quadrant moves it by -pi to -2.2143.
  EXPECT_TRUE(holdsNumber(im(fnIMARGUMENT, text(L"-3-4i")), -2.214297435588181));
  EXPECT_TRUE(holdsError(im(fnIMARGUMENT, text(L"0")), errorvalue::div0));
  // A negative number lies on the negative real axis, hence pi, and a positive one has the angle
  // 0.
  EXPECT_TRUE(holdsNumber(im(fnIMARGUMENT, num(-2)), std::numbers::pi));
  EXPECT_TRUE(holdsNumber(im(fnIMARGUMENT, num(2)), 0));
  EXPECT_TRUE(holdsError(im(fnIMARGUMENT, num(0)), errorvalue::div0));
  // The two booleans part ways here: TRUE is refused by its kind, while FALSE gets the same div0
  // as the number 0.
  EXPECT_TRUE(holdsError(im(fnIMARGUMENT, values.boolean(true)), errorvalue::value));
  EXPECT_TRUE(holdsError(im(fnIMARGUMENT, values.boolean(false)), errorvalue::div0));
  // The conjugate of a plain number is that number, and it comes back as a number, not as a text.
  EXPECT_TRUE(holdsNumber(im(fnIMCONJUGATE, num(5)), 5));
  EXPECT_TRUE(holdsError(im(fnIMREAL, values.boolean(false)), errorvalue::value));
}

// An argument that is a number skips the complex text altogether: the result is a number, and the
// errors are those of the real function, which can differ from the ones for the same value given
// as text.
TEST_F(ComplexFunctionsTest, NonTextArgumentsTakeTheRealFunction) {
  EXPECT_TRUE(holdsNumber(fnIMSINH(&out, &num(1)), std::sinh(1.0)));
  EXPECT_TRUE(holdsNumber(im(fnIMLOG10, num(1000)), 3, 1e-15));
  EXPECT_TRUE(holdsNumber(im(fnIMLOG2, num(8)), 3, 1e-15));
  EXPECT_TRUE(holdsNumber(fnIMSEC(&out, &num(0)), 1));
  // 1 / SIN(0) is the runtime division by 0.
  EXPECT_TRUE(holdsError(fnIMCSC(&out, &num(0)), errorvalue::div0));
  EXPECT_TRUE(holdsError(im(fnIMLN, num(0)), errorvalue::num));
  EXPECT_TRUE(holdsError(im(fnIMCOS, values.boolean(true)), errorvalue::value));
  // An error given as the argument is returned unchanged.
  EXPECT_TRUE(holdsError(im(fnIMEXP, values.error(errorvalue::na)), errorvalue::na));
}

TEST_F(ComplexFunctionsTest, ZeroAndNonFiniteResultsAreNumErrors) {
  EXPECT_TRUE(holdsError(im(fnIMLN, text(L"0")), errorvalue::num));
  // The square root of zero is zero.
  EXPECT_TRUE(holdsText(im(fnIMSQRT, text(L"0")), L"0"));
  // As a text, zero gives a num error here, while the number 0 gives div0 through the real
  // function in the test above.
  EXPECT_TRUE(holdsError(fnIMCSC(&out, &text(L"0")), errorvalue::num));
  // exp(x) leaves the range of a double just above x = 709, so 1000 overflows.
  EXPECT_TRUE(holdsError(im(fnIMEXP, text(L"1000")), errorvalue::num));
  // The cosine of a complex number grows with cosh of its imaginary part, and cosh(1000) overflows
  // although 1+1000i itself is harmless.
  EXPECT_TRUE(holdsError(im(fnIMCOS, text(L"1+1000i")), errorvalue::num));
  // Both operands are finite, but the difference 2E308 is above the largest double, about 1.8E308.
  EXPECT_TRUE(holdsError(im(fnIMSUB, text(L"1E308"), text(L"-1E308")), errorvalue::num));
  // One overflowing part is enough: the imaginary part of this sum is still 1.
  EXPECT_TRUE(holdsError(call(fnIMSUM, {&text(L"1E308+i"), &text(L"1E308")}), errorvalue::num));
  EXPECT_TRUE(holdsError(call(fnIMPRODUCT, {&text(L"1E200i"), &text(L"1E200i")}), errorvalue::num));
  // The parser refuses INF, so no infinite operand gets as far as the cosine.
  EXPECT_TRUE(holdsError(im(fnIMCOS, text(L"INF")), errorvalue::num));
}

TEST_F(ComplexFunctionsTest, DivisionSubtractionAndPower) {
  // Multiplying by the conjugate 10-24i gives 3380+8112i, and dividing by 10^2+24^2 = 676 gives
  // 5+12i.
  EXPECT_TRUE(holdsText(im(fnIMDIV, text(L"-238+240i"), text(L"10+24i")), L"5+12i"));
  // Division by zero is a num error once a text operand is involved, not div0.
  EXPECT_TRUE(holdsError(im(fnIMDIV, text(L"1+i"), num(0)), errorvalue::num));
  // Operands with i and j do not mix. IMDIV reports this as a num error, whereas IMSUM below
  // reports a value error.
  EXPECT_TRUE(holdsError(im(fnIMDIV, text(L"1+i"), text(L"1+j")), errorvalue::num));
  // The 2 has no suffix of its own, so it does not clash with j, and the result keeps the j.
  EXPECT_TRUE(holdsText(im(fnIMDIV, text(L"4j"), text(L"2")), L"2j"));
  EXPECT_TRUE(holdsNumber(im(fnIMDIV, num(6), num(3)), 2));
  EXPECT_TRUE(holdsError(im(fnIMDIV, num(6), values.ofKind(kind::missing)), errorvalue::na));
  EXPECT_TRUE(holdsError(im(fnIMDIV, text(L"1"), values.boolean(true)), errorvalue::value));
  // The imaginary parts cancel, yet the difference of two texts is still a text; IMSUM returns a
  // number in the same situation.
  EXPECT_TRUE(holdsText(im(fnIMSUB, text(L"3+i"), text(L"1+i")), L"2"));
  // The number operand counts with six significant digits, as 1.23457, which gives 3.76543. Its
  // full value would give 3.76543211.
  EXPECT_TRUE(holdsText(im(fnIMSUB, text(L"5"), num(1.23456789)), L"3.76543"));
  // Exactly, the cube is 8+36i-54-27i = -46+9i. The last digit of 9.00000000000001 is rounding
  // error and belongs to the expected text, so another way of computing the power may change it.
  EXPECT_TRUE(holdsText(im(fnIMPOWER, text(L"2+3i"), num(3)), L"-46+9.00000000000001i"));
  EXPECT_TRUE(holdsComplex(im(fnIMPOWER, text(L"1.5-0.5i"), num(0.75)), 1.3691717787041076,
                           -0.3369650758132916));
  // Zero to a positive power is zero; to 0 or a negative power it has no value.
  EXPECT_TRUE(holdsText(im(fnIMPOWER, text(L"0"), num(2)), L"0"));
  EXPECT_TRUE(holdsText(im(fnIMPOWER, text(L"0j"), num(0.5)), L"0"));
  EXPECT_TRUE(holdsError(im(fnIMPOWER, text(L"0"), num(0)), errorvalue::num));
  EXPECT_TRUE(holdsError(im(fnIMPOWER, text(L"0"), num(-1)), errorvalue::num));
  // The exponent must be a number; a text is refused even if it reads as one.
  EXPECT_TRUE(holdsError(im(fnIMPOWER, text(L"2+3i"), text(L"3")), errorvalue::value));
  EXPECT_TRUE(holdsNumber(im(fnIMPOWER, num(2), num(10)), 1024));
}

TEST_F(ComplexFunctionsTest, SumsAndProductsOfAnyNumberOfOperands) {
  EXPECT_TRUE(holdsText(call(fnIMSUM, {&text(L"1+2i"), &text(L"3-4i")}), L"4-2i"));
  // A sum without an imaginary part is returned as a number, although both operands are texts.
  EXPECT_TRUE(holdsNumber(call(fnIMSUM, {&text(L"1+i"), &text(L"1-i")}), 2));
  EXPECT_TRUE(holdsError(call(fnIMSUM, {&text(L"1+i"), &text(L"1+j")}), errorvalue::value));
  // A text without a suffix leaves the choice to the other operands, even when it comes first.
  EXPECT_TRUE(holdsText(call(fnIMSUM, {&text(L"1"), &text(L"1+j")}), L"2+j"));
  EXPECT_TRUE(holdsNumber(call(fnIMSUM, {&num(1), &num(2)}), 3));
  EXPECT_TRUE(holdsError(call(fnIMSUM, {}), errorvalue::na));
  // 3-4i+6i+8 = 11+2i. The third factor in the next check gives (11+2i)(0.5+0.25i) = 5+3.75i.
  EXPECT_TRUE(holdsText(call(fnIMPRODUCT, {&text(L"1+2i"), &text(L"3-4i")}), L"11+2i"));
  EXPECT_TRUE(holdsComplex(call(fnIMPRODUCT, {&text(L"1+2i"), &text(L"3-4i"), &text(L"0.5+0.25i")}),
                           5, 3.75));
  EXPECT_TRUE(holdsNumber(call(fnIMPRODUCT, {&text(L"2"), &text(L"3")}), 6));
  // A missing operand is skipped; counted as 0 it would make the product 0.
  EXPECT_TRUE(holdsNumber(call(fnIMPRODUCT, {&text(L"2"), &values.ofKind(kind::missing)}), 2));
  EXPECT_TRUE(
      holdsError(call(fnIMPRODUCT, {&text(L"2"), &values.boolean(true)}), errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnIMSUM, {&text(L"2"), &text(L"x")}), errorvalue::num));
  // The error value wins over the malformed text before it, which alone would give a num error.
  EXPECT_TRUE(
      holdsError(call(fnIMSUM, {&text(L"x"), &values.error(errorvalue::ref)}), errorvalue::ref));

  // A grid contributes its cells one by one, numbers and texts alike. With the second cell
  // replaced by 2i the sum is 11+2i+3 = 14+2i.
  Value& grid = values.integerGrid(1, 2);  // 11, 12
  grid.array->at(0, 1).setString(L"2i");
  EXPECT_TRUE(holdsText(call(fnIMSUM, {&grid, &text(L"3")}), L"14+2i"));
}

TEST_F(ComplexFunctionsTest, ComplexWritesItsTwoNumbers) {
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&num(3), &num(4)}), L"3+4i"));
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&num(3), &num(-4), &text(L"j")}), L"3-4j"));
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&num(3), &num(4), &text(L"")}), L"3+4i"));
  // An empty real part counts as 0 and is left out, and an imaginary part of 1 is written as the
  // bare suffix.
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&values.ofKind(kind::empty), &num(1)}), L"i"));
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&num(0.05), &num(0)}), L"5.E-02"));
  // The same 0.05 has two written forms: 5.E-02 on its own above, and all 15 digits when the other
  // part is as large as 1E+20.
  EXPECT_TRUE(holdsText(call(fnCOMPLEX, {&num(1e20), &num(0.05)}), L"1E+20+5.00000000000000E-02i"));
  EXPECT_TRUE(holdsError(call(fnCOMPLEX, {&num(3), &num(4), &text(L"I")}), errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnCOMPLEX, {&num(3), &num(4), &text(L"ij")}), errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnCOMPLEX, {&num(3), &num(4), &num(1)}), errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnCOMPLEX, {&values.boolean(true), &num(1)}), errorvalue::value));
  EXPECT_TRUE(
      holdsError(call(fnCOMPLEX, {&values.ofKind(kind::missing), &num(1)}), errorvalue::na));
  // The error is returned even though it stands behind another argument.
  EXPECT_TRUE(holdsError(call(fnCOMPLEX, {&text(L"1"), &values.error(errorvalue::div0)}),
                         errorvalue::div0));
}
