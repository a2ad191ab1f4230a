#pragma once
// Synthetic rows like those of a numeric frame. Fitting learns each column
// as a least-squares metalog (3 terms unless set per column; bounded by
// the column's minimum and maximum widened by a tenth of the range when
// "useMinMaxAsBounds", or by the bounds set per column) and the dependence
// between the columns as one copula (kelvomod/numeric/copula): every
// switched-on family is fitted to the columns' pseudo-observations by
// maximum pairwise pseudo-likelihood (Clayton, Frank, Gumbel: theta;
// Student: its degrees of freedom; Gauss and Student take the correlation
// 2 sin(pi rho / 6) of the Spearman rank correlation rho), and the one of
// the smallest Akaike criterion is selected. Drawing takes sample-size rows
// of the selected copula from a seeded std::mt19937, then each column's
// metalog quantile. Its JSON document holds what drawing needs
// (ofDocument). calculateExpression is the data library's
// Util::calculateExpression.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/vexarosdk/MetalogMarginal.h"
#include "platform/vexarosdk/Unsupervised.h"

#include "kelvomod/numeric/copula/Copula.h"

#include <array>
#include <limits>
#include <map>
#include <optional>

namespace Vexaro {

namespace SyntheticDataGeneration {
enum RandomGeneratorType : int { MersenneTwister = 0 };
enum RandomStreamType : int { SingleStream = 0 };
enum SamplingMethodType : int { MonteCarlo = 0 };
enum CorrelationType : int { RankCorrelation = 0 };
enum CopulaType : int {
  ClaytonCopula = 0,
  FrankCopula = 1,
  GumbelCopula = 2,
  GaussCopula = 3,
  StudentCopula = 4
};
enum GoodnessOfFitType : int { KolmogorovSmirnov = 0 };
}  // namespace SyntheticDataGeneration

class SyntheticDataGenerator : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(SyntheticDataGenerator)
  SyntheticDataGenerator();

  // Settings; a value outside an enumeration or a count below 1 throws.
  int getSampleSize() const { return sampleSize_; }
  SyntheticDataGenerator& setSampleSize(int size);
  int getRandomSeed() const { return seed_; }
  SyntheticDataGenerator& setRandomSeed(int seed);
  SyntheticDataGeneration::RandomGeneratorType getRandomGeneratorType() const;
  SyntheticDataGenerator& setRandomGeneratorType(SyntheticDataGeneration::RandomGeneratorType type);
  SyntheticDataGeneration::RandomStreamType getRandomStreamType() const;
  SyntheticDataGenerator& setRandomStreamType(SyntheticDataGeneration::RandomStreamType type);
  SyntheticDataGeneration::SamplingMethodType getSamplingMethodType() const;
  SyntheticDataGenerator& setSamplingMethodType(SyntheticDataGeneration::SamplingMethodType type);
  SyntheticDataGeneration::CorrelationType getCorrelationType() const;
  SyntheticDataGenerator& setCorrelationType(SyntheticDataGeneration::CorrelationType type);
  bool getCopula(SyntheticDataGeneration::CopulaType type) const;
  SyntheticDataGenerator& setCopula(SyntheticDataGeneration::CopulaType type, bool on);
  // The expression is kept as text.
  const WString& getExpression() const { return expression_; }
  SyntheticDataGenerator& setExpression(const WString& expression);
  bool getMetalogAuto() const { return metalogAuto_; }
  SyntheticDataGenerator& setMetalogAuto(bool on);
  bool getComputeMetalogCurves() const { return computeCurves_; }
  SyntheticDataGenerator& setComputeMetalogCurves(bool on);
  bool getUseMinMaxAsBounds() const { return useMinMax_; }
  SyntheticDataGenerator& setUseMinMaxAsBounds(bool on);
  int getNumMetalogTerms(const WString& colName) const;
  SyntheticDataGenerator& setNumMetalogTerms(const WString& colName, int terms);
  double getMetalogLowerBound(const WString& colName) const;
  SyntheticDataGenerator& setMetalogLowerBound(const WString& colName, double bound);
  double getMetalogUpperBound(const WString& colName) const;
  SyntheticDataGenerator& setMetalogUpperBound(const WString& colName, double bound);
  SyntheticDataGeneration::GoodnessOfFitType getMetalogGoodnessOfFitType(
      const WString& colName) const;
  SyntheticDataGenerator& setMetalogGoodnessOfFitType(
      const WString& colName, SyntheticDataGeneration::GoodnessOfFitType type);

  // Fits the columns of data (numeric, at least two rows) in place.
  SyntheticDataGenerator& fit(const DataFrame& data);
  DataFrame fitTransform(const DataFrame& data);
  // sample-size synthetic rows over the fitted columns; data is not used.
  DataFrame transform(const DataFrame& data) const override;
  static DataFrame calculateExpression(const DataFrame& data, const WString& expression);

  StringVector getColNames() const { return colNames_; }
  bool isMetalogFitted() const { return !marginals_.empty(); }
  bool isMetalogFitted(const WString& colName) const;
  bool isCorrelationFitted() const { return !rankSigma_.empty(); }
  // The number of terms of a column's metalog; "variable", "terms".
  int getBestMetalog(const WString& colName) const;
  DataFrame getBestMetalog() const;
  // "term", "coefficient" of one column; of each column.
  DataFrame getMetalogCoefficients(const WString& colName) const;
  DataFrameVector getMetalogCoefficients() const;
  // "probability" (0.01, 0.02, ..., 0.99) and "quantile" of one column's
  // metalog; of each column.
  DataFrame getMetalogCurve(const WString& colName) const;
  DataFrameVector getMetalogCurve() const;
  // "measure" ("KolmogorovSmirnov") and "value", the statistic of one
  // column's sample against its metalog; of each column.
  DataFrame getMetalogGoodnessOfFit(const WString& colName) const;
  DataFrameVector getMetalogGoodnessOfFit() const;
  // "variable", "lower", "upper" (NaN when unbounded).
  DataFrame getBounds() const;
  // The family of the smallest criterion (Gauss before a fit).
  SyntheticDataGeneration::CopulaType getSelectedCopula() const { return selected_; }
  // The selected copula's theta (NaN unless it is Clayton, Frank or Gumbel).
  double getCopulaTheta() const;
  // The fitted Student copula's degrees of freedom (NaN unless Student was
  // switched on for the fit).
  double getCopulaDegreesOfFreedom() const { return studentDegrees_; }
  // The correlation of the Gauss or Student copula (empty before a fit
  // with that family switched on); the other families throw.
  const Matrix& getCopulaSigma(SyntheticDataGeneration::CopulaType type) const;
  // The Spearman correlations, as a frame with the column names.
  DataFrame getCorrelationSigma() const;
  const Matrix& getRankCorrelationSigma() const { return rankSigma_; }
  const StringVector& getLog() const { return log_; }
  // Column "log".
  DataFrame getLogDF() const;

  DataFrame toDataFrame() const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  // The generator of its JSON document: the settings of toKelvo and the
  // fitted state (each column's metalog, the goodness of fit, the rank and
  // copula correlations, the fitted families, the selected copula with its
  // parameters, the log), so that it draws the rows it drew when fitted.
  // The per-column settings, used only by fitting, are not part of it.
  static SyntheticDataGenerator ofDocument(const WString& content);

  static WString getRandomGeneratorTypeName(SyntheticDataGeneration::RandomGeneratorType type);
  static WString getRandomStreamTypeName(SyntheticDataGeneration::RandomStreamType type);
  static WString getSamplingMethodTypeName(SyntheticDataGeneration::SamplingMethodType type);
  static WString getCorrelationTypeName(SyntheticDataGeneration::CorrelationType type);
  static WString getCopulaTypeName(SyntheticDataGeneration::CopulaType type);
  static WString getGoodnessOfFitTypeName(SyntheticDataGeneration::GoodnessOfFitType type);

 private:
  WString modelJSON() const override;
  std::size_t fittedPosition(const WString& colName) const;

  int sampleSize_ = 100;
  int seed_ = 12345;
  std::array<bool, 5> copulas_{false, false, false, true, false};
  WString expression_;
  bool metalogAuto_ = false;
  bool computeCurves_ = false;
  bool useMinMax_ = true;
  std::map<WString, int> terms_;
  std::map<WString, double> lowerBounds_;
  std::map<WString, double> upperBounds_;

  StringVector colNames_;
  std::vector<MetalogMarginal> marginals_;
  std::vector<double> goodnessOfFit_;
  Matrix rankSigma_;
  Matrix copulaSigma_;
  std::array<bool, 5> fittedFamilies_{};
  SyntheticDataGeneration::CopulaType selected_ = SyntheticDataGeneration::GaussCopula;
  std::optional<kelvo::Copula> copula_;
  double studentDegrees_ = std::numeric_limits<double>::quiet_NaN();
  StringVector log_;
};

}  // namespace Vexaro
