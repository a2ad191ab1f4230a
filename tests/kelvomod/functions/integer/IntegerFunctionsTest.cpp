/*
 * Checks factorials, combinations, divisors, number bases and Roman numerals through whole
 * formulas, compiled and evaluated one at a time. Two helpers take lists of formula and expected
 * result, one for numbers and errors, the other for texts. The cases sit mostly at the edges:
 * fractions, signs, omitted arguments, digits given as text, and the last value accepted before an
 * error.
 */
#include "kelvomod/functions/integer/IntegerFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowInteger(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

void expectIntegerResults(std::initializer_list<std::pair<const wchar_t*, test::Outcome>> cases) {
  for (const auto& [formula, expected] : cases) {
    FormulaEvaluation f(formula);
    // The tolerance is tight enough to be nearly exact; the one looser check is made outside this
    // helper.
    EXPECT_TRUE(test::matches(&f.value(), expected, 1e-15)) << narrowInteger(formula);
  }
}

void expectTexts(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> cases) {
  for (const auto& [formula, text] : cases) {
    FormulaEvaluation f(formula);
    // The kind is settled before the text is read; a result of another kind ends the helper and
    // skips the cases after it.
    ASSERT_EQ(f.value().kind, kind::text) << narrowInteger(formula);
    EXPECT_EQ(f.value().text, text) << narrowInteger(formula);
  }
}

}  // namespace

// Fractions are cut before the range test: FACT(-0.5) is 0! = 1 and COMBIN(5.9,5.5) is 5 over 5.
// COMBINA(4,3) is 6 over 3 = 20, and MULTINOMIAL(2,3,4) is 9!/(2! 3! 4!) = 362880/288 = 1260. FACT
// converts a text, COMBIN refuses it.
TEST(IntegerFunctions, FactorialsAndCombinations) {
  expectIntegerResults({
      {L"FACT(5)", num(120)},
      {L"FACT(-0.5)", num(1)},
      {L"FACT(\"4\")", num(24)},
      {L"FACT(-1)", err(errorvalue::num)},
      {L"FACT(171)", err(errorvalue::num)},
      {L"FACTDOUBLE(5)", num(15)},
      {L"FACTDOUBLE(6)", num(48)},
      {L"FACTDOUBLE(0)", num(1)},
      {L"FACTDOUBLE(301)", err(errorvalue::num)},
      {L"FACTDOUBLE(-1)", err(errorvalue::num)},
      {L"COMBIN(10,3)", num(120)},
      {L"COMBIN(5.9,5.5)", num(1)},
      {L"COMBIN(3,5)", err(errorvalue::num)},
      {L"COMBIN(\"4\",2)", err(errorvalue::value)},
      {L"COMBIN(50,25)", num(126410606437752)},
      {L"COMBINA(4,3)", num(20)},
      {L"COMBINA(2,3)", err(errorvalue::num)},
      // k above n is refused, as in COMBIN (not the spreadsheets' 66: see
      // docs/formulas.md).
      {L"COMBINA(3,10)", err(errorvalue::num)},
      {L"COMBINA(0,0)", num(1)},
      {L"MULTINOMIAL(2,3,4)", num(1260)},
      {L"MULTINOMIAL()", err(errorvalue::na)},
      {L"MULTINOMIAL(TRUE)", err(errorvalue::value)},
      {L"MULTINOMIAL(1,#N/A)", err(errorvalue::na)},
  });
  // Above 32 the factorial comes from the log-gamma function.
  FormulaEvaluation largest(L"FACT(170)");
  EXPECT_TRUE(test::holdsNumber(&largest.value(), 7.257415615307994e306, 1e-12));
}

// Array elements join the scalars: 24 and 36 give 12, and with 8 that gives 4. LCM(,) has two
// omitted arguments and stays at 1, while GCD() with no argument at all is #N/A.
TEST(IntegerFunctions, DivisorsAndMultiples) {
  expectIntegerResults({
      {L"GCD(24,36)", num(12)},
      {L"GCD(0,5)", num(5)},
      {L"GCD({24,36},8)", num(4)},
      {L"GCD(-1,2)", err(errorvalue::num)},
      {L"GCD(TRUE)", err(errorvalue::value)},
      {L"GCD(\"4\")", err(errorvalue::value)},
      {L"GCD()", err(errorvalue::na)},
      {L"LCM(4,6)", num(12)},
      {L"LCM(4,0)", num(0)},
      {L"LCM(,)", num(1)},
      {L"LCM(2,{3,\"x\"})", err(errorvalue::value)},
      {L"LCM({4,\"8\",12})", err(errorvalue::value)},  // a text element, digits or not
  });
}

// 1295 is 35 * 36 + 35, two digits Z; the third argument of BASE pads with zeros on the left.
TEST(IntegerFunctions, NumberBases) {
  expectTexts({
      {L"BASE(255,16)", L"FF"},
      {L"BASE(1295,36)", L"ZZ"},
      {L"BASE(7,2,5)", L"00111"},
      {L"BASE(0,2)", L"0"},
  });
  // DECIMAL reads a number by its written digits, so 11 in base 2 is 3. A digit outside the base
  // gives #VALUE!, a minus sign #NUM!.
  expectIntegerResults({
      {L"BASE(-1,2)", err(errorvalue::num)},
      {L"BASE(5,37)", err(errorvalue::num)},
      {L"BASE(5,2,256)", err(errorvalue::num)},
      {L"BASE(1,1E10)", err(errorvalue::num)},
      {L"BASE(\"5\",2)", err(errorvalue::value)},
      {L"DECIMAL(\"ff\",16)", num(255)},
      {L"DECIMAL(\"FF\",16)", num(255)},
      {L"DECIMAL(\"1G\",16)", err(errorvalue::value)},
      {L"DECIMAL(\"-1\",10)", err(errorvalue::num)},
      {L"DECIMAL(11,2)", num(3)},
      {L"DECIMAL(1.5,10)", err(errorvalue::num)},
      {L"DECIMAL(TRUE,10)", err(errorvalue::value)},
      {L"DECIMAL(\"\",10)", num(0)},
  });
}

// FALSE asks for the shortest form, where 499 is ID, 500 less 1. Zero gives a single blank, not an
// empty text.
TEST(IntegerFunctions, RomanNumeralsBothWays) {
  expectTexts({
      {L"ROMAN(1999)", L"MCMXCIX"},
      {L"ROMAN(0)", L" "},
      {L"ROMAN(499,FALSE)", L"ID"},
  });
  FormulaEvaluation classic(L"ROMAN(499,TRUE)");
  FormulaEvaluation formZero(L"ROMAN(499,0)");
  // The two results are compared with each other, so this shows that TRUE means form 0, not what
  // that form looks like.
  EXPECT_EQ(classic.value().text, formZero.value().text);
  // ARABIC ignores case and accepts the short forms too: ID is 499 and -XL is -(50 - 10). Four
  // equal numerals in a row are refused.
  expectIntegerResults({
      {L"ROMAN(4000)", err(errorvalue::value)},
      {L"ROMAN(-1)", err(errorvalue::value)},
      // Beyond 3999 before the fraction is cut (not the spreadsheets'
      // MMMCMXCIX: see docs/formulas.md).
      {L"ROMAN(3999.9999999)", err(errorvalue::value)},
      {L"ARABIC(\"MCMXCIX\")", num(1999)},
      {L"ARABIC(\"xiv\")", num(14)},
      {L"ARABIC(\"ID\")", num(499)},
      {L"ARABIC(\"-XL\")", num(-40)},
      {L"ARABIC(\"\")", num(0)},
      {L"ARABIC(\"IIII\")", err(errorvalue::value)},
      {L"ARABIC(\"ABC\")", err(errorvalue::value)},
  });
}
