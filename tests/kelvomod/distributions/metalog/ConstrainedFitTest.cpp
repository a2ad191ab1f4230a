#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/ConstrainedFit.h"
#include "kelvomod/distributions/metalog/FeasibilityAnalysis.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "tests/kelvomod/distributions/metalog/ActiveSetQuadraticProgram.h"

namespace kelvo {
namespace {

// Records every program handed over and answers with the reference solver,
// or with a fixed outcome.
struct RecordingQuadraticSolver {
  static inline std::vector<MetalogQuadraticProgram> programs;
  static void reset() { programs.clear(); }
  static bool solve(const MetalogQuadraticProgram &program, double *a) {
    programs.push_back(program);
    return solveByActiveSets(program, a);
  }
  static bool fail(const MetalogQuadraticProgram &program, double *) {
    programs.push_back(program);
    return false;
  }
  // Answers Q = 2, without a logit part.
  static bool flatten(const MetalogQuadraticProgram &program, double *a) {
    programs.push_back(program);
    a[0] = 2;
    a[1] = 0;
    return true;
  }
  // Leaves the coefficients as they are: the fit never gets feasible.
  static bool stall(const MetalogQuadraticProgram &program, double *) {
    programs.push_back(program);
    return true;
  }
};

// The cut coefficients lie at most 1e-6 below the solver's values.
void expectCutCoefficients(const std::vector<double> &got, const std::vector<double> &expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t t = 0; t < got.size(); ++t) {
    EXPECT_LE(got[t], expected[t] + 1e-12) << t;
    EXPECT_GE(got[t], expected[t] - 1e-6 - 1e-12) << t;
  }
}

TEST(QuadraticProgramPieces, HalvedObjectiveDropsTinyEntries) {
  DoubleMatrixOwner H(2, 2);
  H[0][0] = 6;
  H[0][1] = 5e-7;
  H[1][0] = -2e-6;
  H[1][1] = -4;
  EXPECT_EQ(halvedObjectiveMatrix(2, H.get()), (std::vector<double>{3, 0, -1e-6, -2}));
}

TEST(QuadraticProgramPieces, ConstraintsColumnAfterColumnNegated) {
  MetalogQuadraticProgram program;
  program.variableCount = 3;
  setSlopeConstraints({{1, 2, 3}, {4, 5, 6}}, program);
  EXPECT_EQ(program.constraintCount, 2);
  EXPECT_EQ(program.constraintsByColumn, (std::vector<double>{-1, -4, -2, -5, -3, -6}));
  EXPECT_EQ(program.rightHandSides, (std::vector<double>{-1e-5, -1e-5}));
}

TEST(ConstrainedFit, FeasibleLeastSquaresNeedsNoProgram) {
  RecordingQuadraticSolver::reset();
  const double y[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  std::vector<double> x;
  for (double p : y) x.push_back(2.7182818 + 0.5 * std::log(p / (1 - p)));
  std::vector<double> out{42};
  ASSERT_TRUE(fitMetalogConstrainedBy(2, 5, x.data(), y, out, RecordingQuadraticSolver::solve));
  EXPECT_TRUE(RecordingQuadraticSolver::programs.empty());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], 2.718281);
  EXPECT_EQ(out[1], 0.5);
}

TEST(ConstrainedFit, DecreasingDataTakeOneProgram) {
  RecordingQuadraticSolver::reset();
  const double x[] = {3, 2, 1};
  const double y[] = {0.25, 0.5, 0.75};
  std::vector<double> out;
  ASSERT_TRUE(fitMetalogConstrainedBy(2, 3, x, y, out, RecordingQuadraticSolver::solve));
  expectCutCoefficients(out, {2, 1e-5});
  ASSERT_EQ(RecordingQuadraticSolver::programs.size(), 1u);
  // What the engine gets: with X = [1, L(y)] and ln 3 = 1.0986122886681098,
  // Q = X^T X = diag(3, 2 ln^2 3), c = -2 X^T x = (-12, 4 ln 3), and the one
  // point 1/2 (where s = a_2) held at s >= 1e-5.
  const double ln3 = 1.0986122886681098;
  const MetalogQuadraticProgram &program = RecordingQuadraticSolver::programs[0];
  EXPECT_EQ(program.variableCount, 2);
  ASSERT_EQ(program.quadratic.size(), 4u);
  EXPECT_NEAR(program.quadratic[0], 3, 1e-14);
  EXPECT_EQ(program.quadratic[1], 0.0);
  EXPECT_EQ(program.quadratic[2], 0.0);
  EXPECT_NEAR(program.quadratic[3], 2 * ln3 * ln3, 1e-14);
  ASSERT_EQ(program.linear.size(), 2u);
  EXPECT_NEAR(program.linear[0], -12, 1e-14);
  EXPECT_NEAR(program.linear[1], 4 * ln3, 1e-14);
  EXPECT_EQ(program.constraintCount, 1);
  EXPECT_EQ(program.constraintsByColumn, (std::vector<double>{-0.0, -1.0}));
  EXPECT_EQ(program.rightHandSides, (std::vector<double>{-1e-5}));
}

TEST(ConstrainedFit, ThreeTermsTakeNinePrograms) {
  RecordingQuadraticSolver::reset();
  const double x[] = {0.1, 0.2, 0.3, 0.5, 1, 3};
  std::vector<double> y;
  for (int r = 1; r <= 6; ++r) y.push_back((r - 0.5) / 6);
  std::vector<double> out;
  ASSERT_TRUE(fitMetalogConstrainedBy(3, 6, x, y.data(), out, RecordingQuadraticSolver::solve));
  expectCutCoefficients(out, {0.425436, 0.58689, 0.978396});
  EXPECT_EQ(RecordingQuadraticSolver::programs.size(), 9u);
  // Each pass keeps every earlier point and adds at least one.
  for (std::size_t m = 0; m < RecordingQuadraticSolver::programs.size(); ++m)
    EXPECT_GE(RecordingQuadraticSolver::programs[m].constraintCount, static_cast<int>(m + 1));
}

TEST(ConstrainedFit, ScanOfFiveOrMoreTermsEndsFeasible) {
  // Heavy right tail: the least-squares fit of six terms has a negative
  // slope; the passes end with coefficients that the analysis accepts.
  const double x[] = {0.1, 0.2, 0.3, 0.5, 1, 3, 3.1, 3.2, 8, 20};
  std::vector<double> y;
  for (int r = 1; r <= 10; ++r) y.push_back((r - 0.5) / 10);
  RecordingQuadraticSolver::reset();
  std::vector<double> out;
  ASSERT_TRUE(fitMetalogConstrainedBy(6, 10, x, y.data(), out, RecordingQuadraticSolver::solve));
  EXPECT_FALSE(RecordingQuadraticSolver::programs.empty());
  std::vector<double> a = out;
  bool feasible = false;
  ASSERT_TRUE(
      analyseFeasibility(6, a.data(), feasible, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(feasible);
  EXPECT_EQ(a, out);  // already cut to six decimals
}

TEST(ConstrainedFit, FailuresLeaveNoCoefficients) {
  const double x[] = {3, 2, 1};
  const double y[] = {0.25, 0.5, 0.75};
  const double sameY[] = {0.5, 0.5, 0.5};
  struct Case {
    const char *what;
    const double *y;
    QuadraticProgramSolver solver;
    std::size_t programs;
  } cases[] = {
      {"engine reports no solution", y, RecordingQuadraticSolver::fail, 1},
      {"singular normal matrix", sameY, RecordingQuadraticSolver::solve, 0},
      {"never feasible: 100 passes", y, RecordingQuadraticSolver::stall, 99},
  };
  for (const Case &c : cases) {
    RecordingQuadraticSolver::reset();
    std::vector<double> out{42};
    EXPECT_FALSE(fitMetalogConstrainedBy(2, 3, x, c.y, out, c.solver)) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    EXPECT_EQ(RecordingQuadraticSolver::programs.size(), c.programs) << c.what;
  }
}

TEST(ConstrainedFit, TheOptimisationEngineSolvesThePrograms) {
  // The same fits through the engine's quadratic programs: the same
  // coefficients as the reference solver's.
  const double decreasing[] = {3, 2, 1};
  const double y[] = {0.25, 0.5, 0.75};
  std::vector<double> out;
  ASSERT_TRUE(fitMetalogConstrained(2, 3, decreasing, y, out));
  expectCutCoefficients(out, {2, 1e-5});
  const double x[] = {0.1, 0.2, 0.3, 0.5, 1, 3};
  std::vector<double> positions;
  for (int r = 1; r <= 6; ++r) positions.push_back((r - 0.5) / 6);
  ASSERT_TRUE(fitMetalogConstrained(3, 6, x, positions.data(), out));
  expectCutCoefficients(out, {0.425436, 0.58689, 0.978396});
  // A program the engine cannot solve (no constraint can hold) fails.
  MetalogQuadraticProgram impossible;
  impossible.variableCount = 1;
  impossible.linear = {0};
  impossible.quadratic = {1};
  impossible.constraintCount = 2;
  impossible.constraintsByColumn = {1, -1};
  impossible.rightHandSides = {-1, -1};
  double a[1] = {};
  EXPECT_FALSE(solveQuadraticProgram(impossible, a));
}

TEST(ConstrainedFit, ZeroLogitCoefficientFailsForFewTerms) {
  // A program answered with the coefficient of L exactly 0: the closed-form
  // search of up to four terms has no root, and the fit fails.
  const double x[] = {3, 2, 1};
  const double y[] = {0.25, 0.5, 0.75};
  RecordingQuadraticSolver::reset();
  std::vector<double> out{42};
  EXPECT_FALSE(fitMetalogConstrainedBy(2, 3, x, y, out, RecordingQuadraticSolver::flatten));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(RecordingQuadraticSolver::programs.size(), 1u);
}

}  // namespace
}  // namespace kelvo
