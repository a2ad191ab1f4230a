#pragma once
// Turns uniform random numbers into variates: one draw function and, for
// most families, one sum function per family, plus multivariate and
// table-based draws. Every distribution owns one, as do the metalog engine
// and the interpreter context (whose generator the uncertainty worksheet
// functions draw from directly).
//
// A uniform u with 0 <= u <= 1 given to a draw is used unchanged; any other
// value (-1 by convention) takes a fresh uniform: from the selected trial's
// stream while a simulation sets trial streams, else from mainGenerator.
//
// Draw functions (inverse transform): (parameters..., lower, upper, shift,
// u, boundShift). lower and upper are truncation bounds; a bound at or beyond
// +-1e30 is not in force. With boundShift set the bounds limit the shifted
// result instead of the variate. Bad parameters and impossible bounds give
// NaN. A draw never leaves its support or the bounds in force.
//
// Sum functions: (parameters..., lower, upper, shift, u, [closedForm,]
// count, deductible, limit, boundShift): the sum over count draws of
// min(limit, x - deductible). Above sumThreshold draws, with no bound and no
// limit (the exact infinities), one normal draw with the sum's mean and
// spread stands for the loop.

#include "kelvomod/distributions/base/DrawWindow.h"
#include "kelvomod/numeric/random/CRandomGenerator.h"
#include "kelvomod/numeric/random/SamplingWorkspace.h"
#include "kelvomod/numeric/random/SobolSequenceState.h"
#include "kelvomod/numeric/random/TrialSelection.h"
#include "kelvomod/numeric/random/TrialStreams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

// The columns of a custom table, by role; rows are read 1..rows (0..rows-1
// when zero-based). A column that the table lacks is null.
struct CustomTableColumns {
  const double* x = nullptr;     // value of a point row, or lower end of a range row
  const double* x2 = nullptr;    // upper end of a range row
  const double* w1 = nullptr;    // weight of a point row, or density at the lower end
  const double* w2 = nullptr;    // density at the upper end of a range
  const double* step = nullptr;  // discretisation step of a range
};

class CVariateGenerator {
 public:
  // reset(seed 0, MRG32k3a, no streams, threshold 100).
  CVariateGenerator();
  ~CVariateGenerator();
  CVariateGenerator(const CVariateGenerator&) = delete;
  CVariateGenerator& operator=(const CVariateGenerator&) = delete;

  // New auxiliary (MT19937, time seed) and main generators; streamCount
  // numbered streams seeded apart (MRG32k3a streams one stream jump apart);
  // a new quasi-random state unless one exists and the seed is 0; the sum
  // threshold; the sampling workspace when missing.
  void reset(std::int32_t seed, GeneratorKind kind, std::int32_t streamCount,
             std::int32_t threshold);

  // A fresh uniform: of the selected trial's stream, else of the main
  // generator.
  double freshUniform() {
    return trialStreams && trialStreams->hasSelection() ? trialStreams->next()
                                                        : mainGenerator->nextUniform();
  }
  // The selection of the trials of the block being evaluated for a loop
  // over them; it selects nothing without trial streams.
  TrialSelection trialSelection() { return TrialSelection(trialStreams.get()); }
  // u itself when 0 <= u <= 1, else a fresh uniform.
  double uniformOrGiven(double u) { return (u >= 0.0 && u <= 1.0) ? u : freshUniform(); }
  // The same from stream e when 0 < e <= streamCount, else freshUniform.
  double streamUniformOrGiven(double u, std::int32_t stream);

  // --- Shared steps of the sum functions -----------------------------------
  // Rule 1 applies: count above the threshold, no bound, no limit, and a
  // positive spread s of one draw.
  bool approximatesSum(std::int32_t count, double lower, double upper, double limit,
                       double s) const;
  // Rule 1: one normal draw for the sum of count draws of mean m and spread s.
  double normalApproximation(std::int32_t count, double m, double s, double shift,
                             double deductible, double u);
  // Rule 2: count draws, each with a fresh uniform; draw(u) gives one variate.
  template <typename Draw>
  double sumOfDraws(std::int32_t count, double deductible, double limit, Draw draw) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
      const double x = draw(freshUniform());
      const double term = x - deductible;
      sum += limit < term ? limit : term;
    }
    return sum;
  }

  // --- Normal and uniform ------------------------------------------------------
  double drawNormal(double mean, double stdev, double lower, double upper, double shift, double u,
                    bool boundShift);
  double sumNormal(double mean, double stdev, double lower, double upper, double shift, double u,
                   bool closedForm, std::int32_t count, double deductible, double limit,
                   bool boundShift);
  // Continuous: a + (b - a) u; integer: intUniformFromU.
  double drawUniform(double a, double b, bool integer, double u, std::int32_t stream);
  double sumUniform(double a, double b, bool integer, double u, std::int32_t count,
                    double deductible, double limit, std::int32_t stream);

  // --- Vectors, permutations and tables ----------------------------------------
  // values[i] := mean + stdev * Phi^-1(u_i), u_i = values[i] when useGiven.
  void drawNormalVector(std::int32_t n, double* values, double mean, double stdev, bool useGiven,
                        bool zeroBased);
  // Correlated normal variates: out = L z (+ means), L the Cholesky factor of
  // the n x n matrix. False when the matrix cannot be copied or factorised.
  bool drawMultiNormal(std::int32_t n, double* out, const double* means, double** matrix,
                       bool useGiven, bool zeroBased);
  // The same with exp of each element: means and matrix describe the logs.
  bool drawMultiLogNormal(std::int32_t n, double* out, const double* means, double** matrix,
                          bool useGiven, bool zeroBased);
  // out[1..n]: 1..n in the order of n uniform keys. False when the sort fails.
  bool randomPermutation(std::int32_t n, std::int32_t* out, std::int32_t stream);
  // The weight of row j and, with value, the value inside it at weight b.
  double customTableRow(std::int32_t j, const CustomTableColumns& table, bool zeroBased, double b,
                        double* value) const;
  double drawCustomTable(std::int32_t rows, const CustomTableColumns& table, double lower,
                         double upper, double shift, double u, bool cumulative, bool zeroBased,
                         bool boundShift);

  // --- Discrete count families --------------------------------------------------
  // Truncated draws keep whole numbers inside the bounds: a lower bound of
  // 1.5 or 2 keeps 2. closedForm (sampleSum true, sampleCompound false)
  // allows the exact one-draw form of a sum when there is no bound and no
  // limit: the family of the whole sum drawn once.
  double drawBinomial(double prob, double trials, double lower, double upper, double shift,
                      double u, bool boundShift);
  double sumBinomial(double prob, double trials, double lower, double upper, double shift,
                     double u, bool closedForm, std::int32_t count, double deductible,
                     double limit, bool boundShift);
  double drawGeometric(double prob, double lower, double upper, double shift, double u,
                       bool boundShift);
  double sumGeometric(double prob, double lower, double upper, double shift, double u,
                      bool closedForm, std::int32_t count, double deductible, double limit,
                      bool boundShift);
  double drawNegBinomial(double prob, std::int32_t successes, double lower, double upper,
                         double shift, double u, bool boundShift);
  double sumNegBinomial(double prob, std::int32_t successes, double lower, double upper,
                        double shift, double u, bool closedForm, std::int32_t count,
                        double deductible, double limit, bool boundShift);
  double drawHyperGeometric(std::int32_t trials, std::int32_t successes, std::int32_t population,
                            double lower, double upper, double shift, double u, bool boundShift);
  double sumHyperGeometric(std::int32_t trials, std::int32_t successes, std::int32_t population,
                           double lower, double upper, double shift, double u,
                           std::int32_t count, double deductible, double limit, bool boundShift);
  double drawLogarithmic(double theta, double lower, double upper, double shift, double u,
                         bool boundShift);
  double sumLogarithmic(double theta, double lower, double upper, double shift, double u,
                        std::int32_t count, double deductible, double limit, bool boundShift);
  double drawPoisson(double lambda, double lower, double upper, double shift, double u,
                     bool boundShift);
  double sumPoisson(double lambda, double lower, double upper, double shift, double u,
                    bool closedForm, std::int32_t count, double deductible, double limit,
                    bool boundShift);

  // --- Value lists and samples ---------------------------------------------------
  // A list of n values values[1..n] with weights[1..n] (null: weight 1
  // each), walked in the order of index[1..n] (null: the given order when it
  // never decreases, else a sort). The draw is the first value whose running
  // weight exceeds m u (m the total weight); truncation keeps the values v
  // with lower <= v < upper, and u = 1 gives the last of them. NaN for no
  // values, a negative or zero total weight, a failed sort, crossed bounds
  // or a window without weight.
  double drawDiscrete(std::int32_t n, const double* values, const double* weights,
                      const std::int32_t* index, double lower, double upper, double shift,
                      double u, bool boundShift);
  // count draws with fresh uniforms; no normal approximation.
  double sumDiscrete(std::int32_t n, const double* values, const double* weights,
                     const std::int32_t* index, double lower, double upper, double shift,
                     std::int32_t count, double deductible, double limit, bool boundShift);
  // The plotting-position quantile at u of the ascending values[1..n].
  double drawEmpirical(std::int32_t n, const double* values, double u);
  double sumEmpirical(std::int32_t n, const double* values, double u, std::int32_t count,
                      double deductible, double limit);
  // The element at floor(n u) + 1 (n for u = 1) of values[1..n] as given.
  double drawResample(std::int32_t n, const double* values, double u);
  double sumResample(std::int32_t n, const double* values, double u, std::int32_t count,
                     double deductible, double limit);

  // --- Table-defined continuous kinds ------------------------------------------
  // Tables hold entry i at element i (element 0 unused). Cumulative tables
  // give the cumulative probability p_i at v_i, descending ones the
  // probability q_i of exceeding it; general tables the heights w_i of a
  // density polygon through (min, 0), (v_i, w_i), (max, 0); histograms n
  // equal bins on [min, max]; steps the right ends v_k from min. Histogram
  // and step weights are the bins' masses. NaN for a table out of order (the
  // weights are not tested), crossed bounds or a window without mass.
  double drawCumulative(double min, double max, std::int32_t n, const double* values,
                        const double* probs, double lower, double upper, double shift, double u,
                        bool boundShift);
  double drawCumulativeDesc(double min, double max, std::int32_t n, const double* values,
                            const double* probs, double lower, double upper, double shift, double u,
                            bool boundShift);
  double drawGeneral(double min, double max, std::int32_t n, const double* values,
                     const double* weights, double lower, double upper, double shift, double u,
                     bool boundShift);
  double drawHistogram(double min, double max, std::int32_t n, const double* weights, double lower,
                       double upper, double shift, double u, bool boundShift);
  double drawStep(double min, std::int32_t n, const double* values, const double* weights,
                  double lower, double upper, double shift, double u, bool boundShift);
  // count draws with fresh uniforms; no normal approximation.
  double sumCumulative(double min, double max, std::int32_t n, const double* values,
                       const double* probs, double lower, double upper, double shift,
                       std::int32_t count, double deductible, double limit, bool boundShift);
  double sumCumulativeDesc(double min, double max, std::int32_t n, const double* values,
                           const double* probs, double lower, double upper, double shift,
                           std::int32_t count, double deductible, double limit, bool boundShift);
  double sumGeneral(double min, double max, std::int32_t n, const double* values,
                    const double* weights, double lower, double upper, double shift,
                    std::int32_t count, double deductible, double limit, bool boundShift);
  double sumHistogram(double min, double max, std::int32_t n, const double* weights, double lower,
                      double upper, double shift, std::int32_t count, double deductible,
                      double limit, bool boundShift);
  double sumStep(double min, std::int32_t n, const double* values, const double* weights,
                 double lower, double upper, double shift, std::int32_t count, double deductible,
                 double limit, bool boundShift);

  // --- Triangular families -------------------------------------------------------
  double drawTriangular(double min, double likely, double max, double lower, double upper,
                        double shift, double u, bool boundShift);
  double sumTriangular(double min, double likely, double max, double lower, double upper,
                       double shift, double u, std::int32_t count, double deductible,
                       double limit, bool boundShift);
  double drawTriangGen(double bottom, double likely, double top, double botperc, double topperc,
                       double lower, double upper, double shift, double u, bool boundShift);
  double sumTriangGen(double bottom, double likely, double top, double botperc, double topperc,
                      double lower, double upper, double shift, double u, std::int32_t count,
                      double deductible, double limit, bool boundShift);

  // --- Gamma family (integer df for chi-square; Erlang draws with floor(m)) ---
  double drawGamma(double alpha, double beta, double lower, double upper, double shift, double u,
                   bool boundShift);
  double drawErlang(double m, double beta, double lower, double upper, double shift, double u,
                    bool boundShift);
  double drawChiSquare(std::int32_t df, double lower, double upper, double shift, double u,
                       bool boundShift);
  double drawExponential(double beta, double lower, double upper, double shift, double u,
                         bool boundShift);
  // closedForm: one draw of the distribution of the whole sum when there is
  // no bound and no limit.
  double sumGamma(double alpha, double beta, double lower, double upper, double shift, double u,
                  bool closedForm, std::int32_t count, double deductible, double limit,
                  bool boundShift);
  double sumErlang(double m, double beta, double lower, double upper, double shift, double u,
                   bool closedForm, std::int32_t count, double deductible, double limit,
                   bool boundShift);
  double sumChiSquare(std::int32_t df, double lower, double upper, double shift, double u,
                      bool closedForm, std::int32_t count, double deductible, double limit,
                      bool boundShift);
  double sumExponential(double beta, double lower, double upper, double shift, double u,
                        bool closedForm, std::int32_t count, double deductible, double limit,
                        bool boundShift);

  // --- Beta family ---------------------------------------------------------------
  double drawBeta(double alpha1, double alpha2, double lower, double upper, double shift,
                  double u, bool boundShift);
  double sumBeta(double alpha1, double alpha2, double lower, double upper, double shift, double u,
                 std::int32_t count, double deductible, double limit, bool boundShift);
  double drawBetaGeneral(double alpha1, double alpha2, double min, double max, double lower,
                         double upper, double shift, double u, bool boundShift);
  double sumBetaGeneral(double alpha1, double alpha2, double min, double max, double lower,
                        double upper, double shift, double u, std::int32_t count,
                        double deductible, double limit, bool boundShift);

  // --- Pearson V and VI, F and Student (integer df) --------------------------------
  double drawPearson5(double alpha, double beta, double lower, double upper, double shift,
                      double u, bool boundShift);
  double drawPearson6(double alpha1, double alpha2, double beta, double lower, double upper,
                      double shift, double u, bool boundShift);
  double drawF(double df1, double df2, double lower, double upper, double shift, double u,
               bool boundShift);
  double drawStudent(std::int32_t df, double lower, double upper, double shift, double u,
                     bool boundShift);
  double sumPearson5(double alpha, double beta, double lower, double upper, double shift,
                     double u, std::int32_t count, double deductible, double limit,
                     bool boundShift);
  double sumPearson6(double alpha1, double alpha2, double beta, double lower, double upper,
                     double shift, double u, std::int32_t count, double deductible, double limit,
                     bool boundShift);
  double sumF(double df1, double df2, double lower, double upper, double shift, double u,
              std::int32_t count, double deductible, double limit, bool boundShift);
  // closedForm changes nothing here.
  double sumStudent(std::int32_t df, double lower, double upper, double shift, double u,
                    bool closedForm, std::int32_t count, double deductible, double limit,
                    bool boundShift);

  // --- Double triangular, Kumaraswamy and reciprocal ---------------------------------
  double drawDblTriang(double min, double likely, double max, double prob, double lower,
                       double upper, double shift, double u, bool boundShift);
  double sumDblTriang(double min, double likely, double max, double prob, double lower,
                      double upper, double shift, double u, std::int32_t count,
                      double deductible, double limit, bool boundShift);
  double drawKumaraswamy(double alpha1, double alpha2, double min, double max, double lower,
                         double upper, double shift, double u, bool boundShift);
  double sumKumaraswamy(double alpha1, double alpha2, double min, double max, double lower,
                        double upper, double shift, double u, std::int32_t count,
                        double deductible, double limit, bool boundShift);
  double drawReciprocal(double min, double max, double lower, double upper, double shift,
                        double u, bool boundShift);
  double sumReciprocal(double min, double max, double lower, double upper, double shift,
                       double u, std::int32_t count, double deductible, double limit,
                       bool boundShift);

  // --- Lognormal, error-function, Johnson, inverse Gaussian, fatigue-life
  // and Levy families ----------------------------------------------------------
  double drawLogNormal(double mean, double stdev, double lower, double upper, double shift,
                       double u, bool boundShift);
  double sumLogNormal(double mean, double stdev, double lower, double upper, double shift,
                      double u, std::int32_t count, double deductible, double limit,
                      bool boundShift);
  double drawLogNorm2(double mu, double sigma, double lower, double upper, double shift, double u,
                      bool boundShift);
  double sumLogNorm2(double mu, double sigma, double lower, double upper, double shift, double u,
                     std::int32_t count, double deductible, double limit, bool boundShift);
  double drawErf(double h, double lower, double upper, double shift, double u, bool boundShift);
  double sumErf(double h, double lower, double upper, double shift, double u, std::int32_t count,
                double deductible, double limit, bool boundShift);
  double drawJohnsonSU(double gamma, double delta, double xi, double lambda, double lower,
                       double upper, double shift, double u, bool boundShift);
  double sumJohnsonSU(double gamma, double delta, double xi, double lambda, double lower,
                      double upper, double shift, double u, std::int32_t count, double deductible,
                      double limit, bool boundShift);
  double drawJohnsonSB(double gamma, double delta, double min, double max, double lower,
                       double upper, double shift, double u, bool boundShift);
  double sumJohnsonSB(double gamma, double delta, double min, double max, double lower,
                      double upper, double shift, double u, std::int32_t count, double deductible,
                      double limit, bool boundShift);
  double drawInvGaussian(double mu, double lambda, double lower, double upper, double shift,
                         double u, bool boundShift);
  double sumInvGaussian(double mu, double lambda, double lower, double upper, double shift,
                        double u, std::int32_t count, double deductible, double limit,
                        bool boundShift);
  double drawFatigueLife(double loc, double beta, double alpha, double lower, double upper,
                         double shift, double u, bool boundShift);
  double sumFatigueLife(double loc, double beta, double alpha, double lower, double upper,
                        double shift, double u, std::int32_t count, double deductible,
                        double limit, bool boundShift);
  double drawLevy(double loc, double c, double lower, double upper, double shift, double u,
                  bool boundShift);
  double sumLevy(double loc, double c, double lower, double upper, double shift, double u,
                 std::int32_t count, double deductible, double limit, bool boundShift);

  // --- Location-scale and extreme-value families ---------------------------------
  double drawLogistic(double mu, double s, double lower, double upper, double shift, double u,
                      bool boundShift);
  double sumLogistic(double mu, double s, double lower, double upper, double shift, double u,
                     std::int32_t count, double deductible, double limit, bool boundShift);
  double drawLaplace(double mu, double s, double lower, double upper, double shift, double u,
                     bool boundShift);
  double sumLaplace(double mu, double s, double lower, double upper, double shift, double u,
                    std::int32_t count, double deductible, double limit, bool boundShift);
  double drawCauchy(double mu, double s, double lower, double upper, double shift, double u,
                    bool boundShift);
  // With shortcut, no bound and no limit: count times one draw (a sum of
  // Cauchy variates is distributed as count times one of them).
  double sumCauchy(double mu, double s, double lower, double upper, double shift, double u,
                   std::int32_t count, double deductible, double limit, bool boundShift,
                   bool shortcut);
  double drawHypSecant(double mu, double s, double lower, double upper, double shift, double u,
                       bool boundShift);
  double sumHypSecant(double mu, double s, double lower, double upper, double shift, double u,
                      std::int32_t count, double deductible, double limit, bool boundShift);
  // minimum: the minimum form of the extreme value distribution.
  double drawExtremeValue(double m, double s, bool minimum, double lower, double upper,
                          double shift, double u, bool boundShift);
  double sumExtremeValue(double m, double s, bool minimum, double lower, double upper,
                         double shift, double u, std::int32_t count, double deductible,
                         double limit, bool boundShift);
  double drawWeibull(double alpha, double beta, double lower, double upper, double shift,
                     double u, bool boundShift);
  double sumWeibull(double alpha, double beta, double lower, double upper, double shift, double u,
                    std::int32_t count, double deductible, double limit, bool boundShift);
  double drawRayleigh(double b, double lower, double upper, double shift, double u,
                      bool boundShift);
  double sumRayleigh(double b, double lower, double upper, double shift, double u,
                     std::int32_t count, double deductible, double limit, bool boundShift);
  double drawLogLogistic(double gamma, double beta, double alpha, double lower, double upper,
                         double shift, double u, bool boundShift);
  double sumLogLogistic(double gamma, double beta, double alpha, double lower, double upper,
                        double shift, double u, std::int32_t count, double deductible,
                        double limit, bool boundShift);

  // --- Power-law and heavy-tailed families ----------------------------------------
  // A lower bound takes part only above the lower end of the support.
  double drawFrechet(double m, double beta, double alpha, double lower, double upper,
                     double shift, double u, bool boundShift);
  double sumFrechet(double m, double beta, double alpha, double lower, double upper, double shift,
                    double u, std::int32_t count, double deductible, double limit,
                    bool boundShift);
  double drawDagum(double m, double beta, double a, double p, double lower, double upper,
                   double shift, double u, bool boundShift);
  double sumDagum(double m, double beta, double a, double p, double lower, double upper,
                  double shift, double u, std::int32_t count, double deductible, double limit,
                  bool boundShift);
  double drawBurr(double m, double beta, double c, double k, double lower, double upper,
                  double shift, double u, bool boundShift);
  double sumBurr(double m, double beta, double c, double k, double lower, double upper,
                 double shift, double u, std::int32_t count, double deductible, double limit,
                 bool boundShift);
  double drawPareto(double theta, double a, double lower, double upper, double shift, double u,
                    bool boundShift);
  double sumPareto(double theta, double a, double lower, double upper, double shift, double u,
                   std::int32_t count, double deductible, double limit, bool boundShift);
  double drawPareto2(double b, double q, double lower, double upper, double shift, double u,
                     bool boundShift);
  double sumPareto2(double b, double q, double lower, double upper, double shift, double u,
                    std::int32_t count, double deductible, double limit, bool boundShift);
  double drawMyerson(double bottom, double median, double top, double tail, double lower,
                     double upper, double shift, double u, bool boundShift);
  // The sum takes no uniform of its own: it always draws count variates.
  double sumMyerson(double bottom, double median, double top, double tail, double lower,
                    double upper, double shift, double u, std::int32_t count, double deductible,
                    double limit, bool boundShift);

  std::unique_ptr<SamplingWorkspace> ownerRecord;
  std::unique_ptr<CRandomGenerator> auxGenerator;   // MT19937; no draw reads it
  std::unique_ptr<CRandomGenerator> mainGenerator;  // fresh uniforms outside trial streams
  // Set by a simulation for its trials; reset leaves it as it is.
  std::unique_ptr<TrialStreams> trialStreams;
  std::vector<CRandomGenerator> streams;            // entries 1..streamCount; 0 is no stream
  std::int32_t streamCount = 0;
  std::unique_ptr<SobolSequenceState> quasiGenerator;  // no draw reads it
  std::int32_t sumThreshold = 100;

 private:
  double weightBelow(std::int32_t rows, const CustomTableColumns& table, bool zeroBased, double x,
                     bool inclusive) const;
};

// The integer drawn by a uniform between a and b: from lo (a rounded up to a
// whole number) to hi (b truncated toward zero, one more when below lo), hi
// for u = 1.
double intUniformFromU(double a, double b, double u);

// Clamps x into [lower, upper] when lower <= upper; otherwise leaves it.
// Inline: it runs once a trial.
inline void clampToBounds(double lower, double upper, double& x) {
  if (!(lower <= upper)) return;
  if (x < lower) x = lower;
  if (x > upper) x = upper;
}

}  // namespace kelvo
