/*
 * Evaluates the distribution functions from formula text and compares them with reference values.
 * Each table goes through one helper with a tolerance chosen for the whole table, and two tests
 * use their own loop or lambda to compare formulas with each other or to check the result's kind.
 * Besides the plain values, the tables fix the behaviour at the ends of each range, how fractional
 * arguments become whole, and which error wins.
 */
#include "kelvomod/functions/statistics/DistributionFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <limits>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowDistributionFormula(const wchar_t* s) {
  return std::string(s, s + std::wcslen(s));
}

struct DistributionCase {
  const wchar_t* formula;
  test::Outcome expected;
};

// Every case of a table shares the tolerance, and a failure names its formula without stopping the
// others.
void expectDistributionCases(std::initializer_list<DistributionCase> cases, double tolerance) {
  for (const DistributionCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, tolerance))
        << narrowDistributionFormula(c.formula);
  }
}

// Stands for an unbounded upper quantile, where the functions return a finite number instead of
// infinity.
constexpr double kLargestDouble = std::numeric_limits<double>::max();

}  // namespace

// Values from SciPy's scipy.stats (cdf, sf, pdf, ppf, isf) on the same
// arguments.
TEST(DistributionFunctions, ContinuousFamiliesAgreeWithSciPy) {
  // Older and newer names often measure opposite tails: CHIDIST(3,4) and CHISQ.DIST(3,4,TRUE) add
  // up to 1, and CHIINV takes the upper probability where CHISQ.INV takes the lower. Leaving out
  // the last flag of CHISQ.DIST, LOGNORM.DIST or T.DIST gives the density. Beta bounds rescale:
  // BETADIST(2,2,3,1,4) is taken at (2 - 1) / (4 - 1) = 1/3, and a density is divided by the
  // width, so 2 becomes 1 on the range 2 to 4. An unbounded density at an end point is #NUM!.
  expectDistributionCases(
      {
          {L"=BETA.DIST(0.4,2,3,TRUE)", num(0.5248)},
          {L"=BETA.DIST(0.4,2,3,FALSE)", num(1.728)},
          // The density at the ends of the support is its limit there.
          {L"=BETA.DIST(0,1,2,FALSE)", num(2)},
          {L"=BETA.DIST(1,2,1,FALSE)", num(2)},
          {L"=BETA.DIST(2,1,2,FALSE,2,4)", num(1)},
          {L"=BETA.DIST(0,2,3,FALSE)", num(0)},
          {L"=BETA.DIST(0,0.5,2,FALSE)", err(errorvalue::num)},
          {L"=BETADIST(2,2,3,1,4)", num(0.40740740740740744)},
          {L"=BETAINV(0.3,2,3,1,4)", num(1.8171518262253161)},
          {L"=CHIDIST(3,4)", num(0.5578254003710748)},
          {L"=CHISQ.DIST(3,4,TRUE)", num(0.4421745996289252)},
          {L"=CHISQ.DIST(3,4)", num(0.1673476201113224)},
          {L"=CHIINV(0.05,4)", num(9.487729036781158)},
          {L"=CHISQ.INV(0.05,4)", num(0.7107230213973239)},
          {L"=FDIST(1,2,5)", num(0.43120115037169215)},
          {L"=F.DIST(2,3,4,TRUE)", num(0.7436128024718239)},
          {L"=F.DIST(2,3,4,FALSE)", num(0.1394274004634672)},
          {L"=FINV(0.05,3,4)", num(6.591382116425578)},
          {L"=F.INV(0.05,3,4)", num(0.10968301084953337)},
          {L"=GAMMADIST(2,3,2,TRUE)", num(0.08030139707139418)},
          {L"=GAMMA.DIST(2,3,2,FALSE)", num(0.09196986029286058)},
          // The density at 0 is its limit there, as for BETA.DIST.
          {L"=GAMMA.DIST(0,9,2,FALSE)", num(0)},
          {L"=GAMMA.DIST(0,1,2,FALSE)", num(0.5)},
          {L"=GAMMA.DIST(0,0.5,2,FALSE)", err(errorvalue::num)},
          {L"=GAMMAINV(0.3,3,2)", num(3.8275515882541242)},
          {L"=LOGNORM.DIST(2,1,0.5,TRUE)", num(0.26970493073490953)},
          {L"=LOGNORM.DIST(2,1,0.5)", num(0.330464565983484)},
          {L"=LOGNORMDIST(2,1,0.5)", num(0.26970493073490953)},
          {L"=NORMDIST(1.5,1,2,TRUE)", num(0.5987063256829237)},
          {L"=NORM.DIST(1.5,1,2,FALSE)", num(0.19333405840142465)},
          {L"=NORMINV(0.3,1,2)", num(-0.04880102541608178)},
          {L"=NORM.S.DIST(1,FALSE)", num(0.24197072451914337)},
          {L"=TDIST(1.5,4,1)", num(0.104)},
          {L"=T.DIST.2T(1.5,4)", num(0.208)},
          {L"=T.DIST(1.5,4,TRUE)", num(0.896)},
          {L"=T.DIST(1.5,4)", num(0.12288)},
          // R's qt: SciPy's t.ppf is off in the eleventh digit here.
          {L"=TINV(0.05,4)", num(2.77644510519779342)},
          {L"=T.INV(0.3,4)", num(-0.56864906304970553)},
          {L"=GAUSS(1)", num(0.3413447460685429)},
          {L"=PHI(1)", num(0.24197072451914337)},
      },
      1e-12);
}

// The standard normal quantile is computed out to the tails (no clamp at
// +-5,000,000 standard deviations): SciPy's norm.ppf of the same p.
TEST(DistributionFunctions, NormalQuantilesReachTheTails) {
  // The two values near 5.19933758 differ in the eleventh digit on purpose: 0.9999999 is rounded
  // as a double, and so far out a tiny change in p moves the quantile visibly. The shifted case is
  // 10 - 2 * 5.1993. Probabilities of exactly 0 or 1 and a deviation of 0 are #NUM!.
  expectDistributionCases(
      {
          {L"=NORMSINV(0.0000001)", num(-5.1993375821928165)},
          {L"=NORM.S.INV(0.9999999)", num(5.199337582290661)},
          {L"=NORMINV(0.0000001,10,2)", num(10 - 2 * 5.1993375821928165)},
          {L"=NORMSINV(1E-300)", num(-37.0470962993612)},
          {L"=NORMSINV(0)", err(errorvalue::num)},
          {L"=NORMSINV(1)", err(errorvalue::num)},
          {L"=NORMINV(0.5,0,0)", err(errorvalue::num)},
      },
      1e-14);
}

// The families differ at their limits, so one cannot be inferred from another. CHISQ.DIST is 0
// below its support where GAMMADIST is #NUM!. FINV(0,3,4) gives the largest double, but
// CHIINV(0,5) is an error although both ask for the upper end. Chi-square and F refuse 1E+11
// degrees of freedom, and T.DIST refuses fewer than one.
TEST(DistributionFunctions, EndPointsAndRangeChecks) {
  expectDistributionCases(
      {
          // BETADIST with A absent and B missing: 0 and 1; the bounds
          // themselves.
          {L"=BETADIST(0.4,2,3,,)", num(0.5248)},
          {L"=BETADIST(1,2,3,1,4)", num(0)},
          {L"=BETADIST(4,2,3,1,4)", num(1)},
          {L"=BETADIST(5,2,3,1,4)", err(errorvalue::num)},
          {L"=BETAINV(0,2,3,1,4)", num(1)},
          {L"=BETAINV(1,2,3,1,4)", num(4)},
          // p = 1 is the upper bound (not the spreadsheets' #NUM!: see
          // docs/formulas.md).
          {L"=BETA.INV(1,1,2,0,1)", num(1)},
          {L"=CHISQ.DIST(-1,4,TRUE)", num(0)},
          {L"=CHIINV(1,5)", num(0)},
          {L"=CHISQ.INV(1,5)", num(kLargestDouble)},
          {L"=CHIINV(0,5)", err(errorvalue::num)},
          {L"=CHISQ.INV(0,5)", err(errorvalue::num)},
          {L"=CHIDIST(3,1E+11)", err(errorvalue::num)},
          {L"=FDIST(1,1E+11,5)", err(errorvalue::num)},
          {L"=FINV(0,3,4)", num(kLargestDouble)},
          {L"=FINV(1,3,4)", num(0)},
          {L"=F.INV(1,3,4)", num(kLargestDouble)},
          {L"=GAMMADIST(-1,3,2,TRUE)", err(errorvalue::num)},
          {L"=LOGNORM.DIST(0,1,0.5,TRUE)", err(errorvalue::num)},
          {L"=T.DIST(1,0.9,TRUE)", err(errorvalue::num)},
          {L"=TINV(1,4)", num(0)},
          {L"=TINV(0,4)", err(errorvalue::num)},
      },
      1e-15);
}

// Degrees of freedom and tails are cut toward zero before use.
TEST(DistributionFunctions, CutDegreesOfFreedom) {
  // Evaluates both formulas and requires the first to give the second's number, so no reference
  // values are needed here.
  const auto same = [](const wchar_t* cut, const wchar_t* whole) {
    FormulaEvaluation a(cut), b(whole);
    EXPECT_TRUE(test::holdsNumber(&a.value(), b.value().number)) << narrowDistributionFormula(cut);
  };
  same(L"=FDIST(1,2.9,5)", L"=FDIST(1,2,5)");
  same(L"=CHIDIST(3,4.9)", L"=CHIDIST(3,4)");
  same(L"=TDIST(1.5,4,1.9)", L"=TDIST(1.5,4,1)");
  same(L"=TINV(0.05,4.5)", L"=TINV(0.05,4)");
  // A df of 1E+300 is the normal limit of the Student distribution.
  same(L"=T.DIST.RT(1.5,1E+300)", L"=1-NORMSDIST(1.5)");
}

// A two-tailed probability exists only for x >= 0; the right tail of a
// negative x is above one half.
TEST(DistributionFunctions, TailsOfANegativeT) {
  // By symmetry the right tail at -1.5 is 1 - 0.104 = 0.896. The number of tails must be 1 or 2,
  // so 3 is #NUM!.
  expectDistributionCases(
      {
          {L"=T.DIST.2T(-1.5,4)", err(errorvalue::num)},
          {L"=TDIST(-1.5,4,2)", err(errorvalue::num)},
          {L"=T.DIST.RT(-1.5,4)", num(0.896)},
          {L"=TDIST(-1.5,4,1)", num(0.896)},
          {L"=TDIST(1.5,4,3)", err(errorvalue::num)},
      },
      1e-12);
}

// Binomial and hypergeometric values from scipy.stats.binom and hypergeom.
TEST(DistributionFunctions, CountingFamilies) {
  // A count outside 0 to n has probability 0 for the single term, but is #NUM! above n in the
  // cumulative form. A count of 2.5 is taken as 3, not cut to 2: the expected 0.2668 is the
  // probability of 3. The range form includes both ends, 2 to 5 giving 0.8033. CRITBINOM returns
  // the smallest count whose cumulative probability reaches the target: 3 gives 0.65, 4 gives
  // 0.85, so 0.75 yields 4. HYPGEOMDIST(2,5,6,20) is 15 * 364 / 15504.
  expectDistributionCases(
      {
          {L"=BINOMDIST(11,10,0.3,FALSE)", num(0)},
          {L"=BINOMDIST(-1,10,0.3,FALSE)", num(0)},
          {L"=BINOMDIST(11,10,0.3,TRUE)", err(errorvalue::num)},
          {L"=BINOMDIST(2.5,10,0.3,FALSE)", num(0.26682793199999977)},
          {L"=BINOMDIST(3,10,0,TRUE)", num(1)},
          // Counts of 2^31 - 1 or more.
          {L"=BINOMDIST(3,2147483647,0.3,FALSE)", err(errorvalue::num)},
          {L"=BINOMDIST(2147483647,10,0.3,FALSE)", err(errorvalue::num)},
          {L"=BINOM.DIST.RANGE(10,0.3,3)", num(0.26682793199999977)},
          {L"=BINOM.DIST.RANGE(10,0.3,2,5)", num(0.8033426667000001)},
          {L"=BINOM.DIST.RANGE(10,0.3,0,10)", num(1)},
          {L"=BINOM.DIST.RANGE(10,0.3,5,3)", err(errorvalue::num)},
          {L"=BINOM.DIST.RANGE(2147483648,0.3,5)", err(errorvalue::num)},
          {L"=CRITBINOM(10,0.3,0.75)", num(4)},
          {L"=CRITBINOM(2147483647,0.3,0.75)", err(errorvalue::num)},
          {L"=HYPGEOMDIST(2,5,6,20)", num(0.3521671826625387)},
          {L"=HYPGEOM.DIST(2,5,6,20,TRUE)", num(0.8686790505675954)},
          {L"=HYPGEOMDIST(6,5,6,20)", err(errorvalue::num)},
          {L"=HYPGEOMDIST(2,5,6,2147483647)", err(errorvalue::num)},
      },
      1e-12);
}

// PERMUT and PERMUTATIONA: integers below 2^31 - 1, numbers above.
TEST(DistributionFunctions, Selections) {
  // Both arguments are cut to whole numbers, so PERMUT(10.9,3.9) is 10 * 9 * 8 = 720 and
  // PERMUT(0.5,0.3) is PERMUT(0,0). 50 to the power 10 no longer fits an integer and comes back
  // with the number kind, which is why the table holds the kind as well.
  const struct {
    const wchar_t* formula;
    ValueKind kind;
    double number;
  } counted[] = {
      {L"=PERMUT(0,0)", kind::integer, 1},
      {L"=PERMUT(0.5,0.3)", kind::integer, 1},
      {L"=PERMUT(10,3)", kind::integer, 720},
      {L"=PERMUT(10.9,3.9)", kind::integer, 720},
      {L"=PERMUTATIONA(3,2)", kind::integer, 9},
      {L"=PERMUTATIONA(50,10)", kind::number, 9.765625e16},
  };
  for (const auto& c : counted) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::holds(&f.value(), c.kind, c.number)) << narrowDistributionFormula(c.formula);
  }
  // Choosing more than there are is an error for both functions, even where repetition would allow
  // it. The factorial of 200 exceeds the range of a double, hence #NUM!.
  expectDistributionCases(
      {
          {L"=PERMUT(3,4)", err(errorvalue::num)},
          {L"=PERMUTATIONA(3,4)", err(errorvalue::num)},
          {L"=PERMUT(2147483647,1)", err(errorvalue::num)},
          {L"=PERMUT(200,200)", err(errorvalue::num)},
      },
      0);
}

// The argument handling of the three shapes: errors first, then kinds; a
// text never reads as a number.
TEST(DistributionFunctions, ArgumentErrorsAndKinds) {
  // NORM.DIST and CHIDIST look for errors in all arguments before judging kinds, so #N/A in second
  // place beats a text in first. PERMUT goes from left to right, so there the text wins with
  // #VALUE!. A boolean does read as a number: TRUE is 1 success in 1 trial, whose cumulative
  // probability is 1.
  expectDistributionCases(
      {
          {L"=NORM.DIST(\"1\",0,1,TRUE)", err(errorvalue::value)},
          {L"=NORM.DIST(\"1\",#N/A,1,TRUE)", err(errorvalue::na)},
          {L"=NORM.DIST(1,0,1,TRUE)", num(0.8413447460685429)},
          {L"=CHIDIST(\"a\",#N/A)", err(errorvalue::na)},
          {L"=PERMUT(\"a\",#N/A)", err(errorvalue::value)},
          {L"=PERMUT(#DIV/0!,\"a\")", err(errorvalue::div0)},
          {L"=NORMSINV(\"0.5\")", err(errorvalue::value)},
          {L"=GAUSS(#NUM!)", err(errorvalue::num)},
          {L"=BINOMDIST(TRUE,1,0.5,TRUE)", num(1)},
      },
      1e-15);
}
