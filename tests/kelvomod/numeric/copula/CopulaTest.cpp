#include "kelvomod/numeric/copula/Copula.h"
#include "kelvomod/numeric/copula/CopulaFitting.h"
#include "kelvomod/numeric/copula/CopulaSampling.h"
#include "support/SampleChecks.h"
#include "support/SamplingDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {
namespace {

class TestUniforms : public UniformSource {
 public:
  explicit TestUniforms(std::uint64_t seed) : random_(seed) {}
  double next() override { return ((random_() >> 11) + 0.5) * 0x1p-53; }

 private:
  std::mt19937_64 random_;
};

// n draws of the copula, one column per dimension.
SampleColumns drawColumns(const Copula& copula, std::size_t n, std::uint64_t seed) {
  TestUniforms uniforms(seed);
  SampleColumns columns(copula.dimension(), std::vector<double>(n));
  std::vector<double> point(copula.dimension());
  for (std::size_t t = 0; t < n; ++t) {
    drawCopula(copula, uniforms, point.data());
    for (std::size_t k = 0; k < point.size(); ++k) columns[k][t] = point[k];
  }
  return columns;
}

CopulaMatrix equicorrelation(std::size_t n, double rho) {
  CopulaMatrix m(n, std::vector<double>(n, rho));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  return m;
}

// Kendall's tau of every pair of draws lies near the family's closed form
// (the values of copula-tau-statsmodels.py; Clayton theta / (theta + 2),
// Gumbel 1 - 1 / theta), and every marginal stays uniform
// (Kolmogorov-Smirnov at 0.1%). One case per family takes 10^5 draws and
// 0.01, the others 2 x 10^4 and 0.02: either way above four standard errors
// of tau (sanitizer builds take fewer draws and widen the bound alike).
TEST(Copula, DrawsHaveTheFamilysKendallTauAndUniformMarginals) {
  struct Case {
    const char* name;
    Copula copula;
    double tau;
    std::int32_t draws = 20000;
  };
  const Case cases[] = {
      {"clayton 2", Copula::archimedean(CopulaFamily::clayton, 2, 2), 0.5, 100000},
      {"gumbel 2", Copula::archimedean(CopulaFamily::gumbel, 2, 2), 0.5, 100000},
      {"frank 5", Copula::archimedean(CopulaFamily::frank, 2, 5), 0.456700939086631, 100000},
      {"gauss 0.6", Copula::elliptical(CopulaFamily::gauss, equicorrelation(2, 0.6)),
       0.409665529398267, 100000},
      {"student 0.6, 4", Copula::elliptical(CopulaFamily::student, equicorrelation(2, 0.6), 4),
       0.409665529398267, 100000},
      {"clayton -0.5", Copula::archimedean(CopulaFamily::clayton, 2, -0.5), -0.5 / 1.5},
      {"clayton 2, three variables", Copula::archimedean(CopulaFamily::clayton, 3, 2), 0.5},
      {"gumbel 3, three variables", Copula::archimedean(CopulaFamily::gumbel, 3, 3), 2.0 / 3},
      {"gumbel 1", Copula::archimedean(CopulaFamily::gumbel, 2, 1), 0},
      {"frank -5", Copula::archimedean(CopulaFamily::frank, 2, -5), -0.456700939086631},
      {"frank 5, three variables", Copula::archimedean(CopulaFamily::frank, 3, 5),
       0.456700939086631},
      {"student 0.6, 2.5, three variables",
       Copula::elliptical(CopulaFamily::student, equicorrelation(3, 0.6), 2.5), 0.409665529398267},
      // Parameters far out, where the frailties and ratios leave the range
      // of a double unless taken in logarithms.
      {"frank 50", Copula::archimedean(CopulaFamily::frank, 2, 50), 0.922631894316222},
      {"frank 100", Copula::archimedean(CopulaFamily::frank, 2, 100), 0.960657973579056},
      {"frank 1000, three variables", Copula::archimedean(CopulaFamily::frank, 3, 1000),
       0.996006579735791},
      {"frank -1000", Copula::archimedean(CopulaFamily::frank, 2, -1000), -0.996006579735791},
      {"frank 1e-300", Copula::archimedean(CopulaFamily::frank, 2, 1e-300), 0},
      {"clayton 1e-300", Copula::archimedean(CopulaFamily::clayton, 2, 1e-300), 0},
      {"clayton 1e-12", Copula::archimedean(CopulaFamily::clayton, 2, 1e-12), 0},
      {"clayton -1e-300", Copula::archimedean(CopulaFamily::clayton, 2, -1e-300), 0},
      {"clayton -0.999", Copula::archimedean(CopulaFamily::clayton, 2, -0.999), -0.999 / 1.001},
      {"clayton 1000, three variables", Copula::archimedean(CopulaFamily::clayton, 3, 1000),
       1000.0 / 1002},
      {"gumbel 1000", Copula::archimedean(CopulaFamily::gumbel, 2, 1000), 0.999},
      {"gumbel 1e10", Copula::archimedean(CopulaFamily::gumbel, 2, 1e10), 1},
      {"clayton 1e300", Copula::archimedean(CopulaFamily::clayton, 2, 1e300), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t n = test::samplingDraws(c.draws);
    const double tolerance = test::widenedTolerance(c.draws == 100000 ? 0.01 : 0.02, c.draws, n);
    const SampleColumns columns = drawColumns(c.copula, n, 98);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_LT(test::kolmogorovSmirnovDistance(columns[i], [](double u) { return u; }),
                test::kolmogorovSmirnovCritical(n))
          << "marginal " << i;
      for (std::size_t j = i + 1; j < columns.size(); ++j)
        EXPECT_NEAR(test::kendallTau(columns[i], columns[j]), c.tau, tolerance) << i << ", " << j;
    }
  }
}

// A block of draws takes the uniforms of single draws in their order: the
// same numbers, at most rounding apart where the block forms its normals
// by one matrix product (above 32 dimensions), identical below.
TEST(Copula, ABlockOfDrawsEqualsItsSingleDraws) {
  for (const std::size_t dimension : {std::size_t{3}, std::size_t{40}})
    for (const CopulaFamily family : {CopulaFamily::gauss, CopulaFamily::student}) {
      const Copula copula = Copula::elliptical(family, equicorrelation(dimension, 0.3), 4);
      constexpr std::size_t kDraws = 50;
      const SampleColumns single = drawColumns(copula, kDraws, 11);
      TestUniforms uniforms(11);
      std::vector<double> block(kDraws * dimension);
      CopulaBlockDraws(copula).draw(uniforms, kDraws, block.data());
      for (std::size_t t = 0; t < kDraws; ++t)
        for (std::size_t k = 0; k < dimension; ++k) {
          if (dimension <= 32)
            ASSERT_EQ(block[t * dimension + k], single[k][t]);
          else
            ASSERT_NEAR(block[t * dimension + k], single[k][t], 1e-13);
        }
    }
}

// A draw next to 1 is the largest double below it, never 1 itself (where
// the quantile of an unbounded marginal is infinite): uniforms at the top
// make Gauss normals near 8 and 11, whose distribution function rounds to 1
// at the second.
TEST(Copula, DrawsStayBelowOne) {
  class TopUniforms : public UniformSource {
   public:
    double next() override { return 1 - 0x1p-53; }
  } uniforms;
  const Copula copula = Copula::elliptical(CopulaFamily::gauss, equicorrelation(2, 0.9));
  double point[2];
  drawCopula(copula, uniforms, point);
  EXPECT_LT(point[0], 1);
  EXPECT_EQ(point[1], 1 - 0x1p-53);
}

TEST(Copula, ClaytonAtMinusOneIsCountermonotonic) {
  const SampleColumns columns =
      drawColumns(Copula::archimedean(CopulaFamily::clayton, 2, -1), 1000, 3);
  for (std::size_t t = 0; t < 1000; ++t) EXPECT_NEAR(columns[0][t] + columns[1][t], 1, 1e-12);
}

TEST(Copula, ParametersOutOfRangeAreRefusedNamingTheFamily) {
  struct Case {
    const char* name;
    CopulaFamily family;
    std::size_t dimension;
    double theta;
  };
  const Case archimedean[] = {
      {"clayton 0", CopulaFamily::clayton, 2, 0},
      {"clayton below -1", CopulaFamily::clayton, 2, -1.5},
      {"clayton below 0 in three dimensions", CopulaFamily::clayton, 3, -0.5},
      {"frank 0", CopulaFamily::frank, 2, 0},
      {"frank below 0 in three dimensions", CopulaFamily::frank, 3, -1},
      {"gumbel below 1", CopulaFamily::gumbel, 2, 0.9},
      {"gumbel NaN", CopulaFamily::gumbel, 2, NAN},
      {"one variable", CopulaFamily::clayton, 1, 2},
  };
  for (const Case& c : archimedean) {
    SCOPED_TRACE(c.name);
    try {
      Copula::archimedean(c.family, c.dimension, c.theta);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::wstring family = copulaFamilyName(c.family);
      EXPECT_EQ(std::string(e.what()).rfind(std::string(family.begin(), family.end()), 0), 0u)
          << e.what();
    }
  }
  EXPECT_THROW(Copula::elliptical(CopulaFamily::student, equicorrelation(2, 0.5), 0),
               std::invalid_argument);
  EXPECT_THROW(Copula::elliptical(CopulaFamily::student, equicorrelation(2, 0.5), -3),
               std::invalid_argument);
  CopulaMatrix notDefinite = equicorrelation(3, 0.9);
  notDefinite[0][2] = notDefinite[2][0] = -0.9;
  EXPECT_THROW(Copula::elliptical(CopulaFamily::gauss, notDefinite), std::invalid_argument);
  EXPECT_THROW(Copula::elliptical(CopulaFamily::gauss, {{1, 0.5}}), std::invalid_argument);
}

TEST(CopulaFitting, PseudoObservationsAreRanksOverNPlusOneWithTiesAveraged) {
  EXPECT_EQ(pseudoObservations({{3, 1, 3, 2}}),
            (SampleColumns{{3.5 / 5, 1.0 / 5, 3.5 / 5, 2.0 / 5}}));
}

// Each family fitted to 2000 draws of itself recovers its parameter, and of
// the Archimedean families and Gauss the true one has the smallest criterion.
TEST(CopulaFitting, FittedParametersRecoverTheDrawnOnes) {
  struct Case {
    const char* name;
    Copula copula;
    double tolerance;
  };
  const Case cases[] = {
      {"clayton 3", Copula::archimedean(CopulaFamily::clayton, 2, 3), 0.4},
      {"clayton -0.4", Copula::archimedean(CopulaFamily::clayton, 2, -0.4), 0.1},
      {"frank -5", Copula::archimedean(CopulaFamily::frank, 2, -5), 0.8},
      {"gumbel 2, three variables", Copula::archimedean(CopulaFamily::gumbel, 3, 2), 0.2},
  };
  const CopulaFamily rivals[] = {CopulaFamily::clayton, CopulaFamily::frank, CopulaFamily::gumbel,
                                 CopulaFamily::gauss};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SampleColumns pseudo = pseudoObservations(drawColumns(c.copula, 2000, 5));
    const CopulaMatrix identity = equicorrelation(c.copula.dimension(), 0);
    const CopulaFit own = fitCopula(c.copula.family(), pseudo, identity);
    EXPECT_NEAR(own.copula.theta(), c.copula.theta(), c.tolerance);
    for (CopulaFamily rival : rivals) {
      if (rival == c.copula.family() || (c.copula.theta() < 0 && rival == CopulaFamily::gumbel))
        continue;
      EXPECT_LT(own.criterion, fitCopula(rival, pseudo, identity).criterion)
          << "rival " << static_cast<int>(rival);
    }
  }
}

// Student draws of 4 degrees of freedom fit a few degrees of freedom and beat
// the Gauss copula of the same correlation; Gauss draws fit many.
TEST(CopulaFitting, StudentDegreesOfFreedomSeparateHeavyTailsFromGauss) {
  const CopulaMatrix correlation = equicorrelation(2, 0.6);
  const SampleColumns heavy = pseudoObservations(
      drawColumns(Copula::elliptical(CopulaFamily::student, correlation, 4), 2000, 11));
  const CopulaFit student = fitCopula(CopulaFamily::student, heavy, correlation);
  EXPECT_GT(student.copula.degreesOfFreedom(), 2.5);
  EXPECT_LT(student.copula.degreesOfFreedom(), 7);
  EXPECT_LT(student.criterion, fitCopula(CopulaFamily::gauss, heavy, correlation).criterion);
  const SampleColumns light = pseudoObservations(
      drawColumns(Copula::elliptical(CopulaFamily::gauss, correlation), 2000, 11));
  EXPECT_GT(fitCopula(CopulaFamily::student, light, correlation).copula.degreesOfFreedom(), 20);
}

}  // namespace
}  // namespace kelvo
