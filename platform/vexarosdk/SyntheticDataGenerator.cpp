/*
 * Learns the distribution of each numeric column and the dependence between columns, then draws
 * new rows from both. Fitting turns the data into one marginal per column and, for two or more
 * columns, a copula chosen among the families switched on; drawing takes a point of uniforms from
 * that copula and sends each coordinate through its column's quantile function. Column names,
 * marginals and goodness-of-fit values are parallel lists, joined by position. Settings steer the
 * next fit or draw, while fitted results stay until another fit replaces them. The JSON document
 * carries both, so a restored generator can draw without the data.
 */
#include "platform/vexarosdk/SyntheticDataGenerator.h"

#include "kelvomod/numeric/copula/CopulaFitting.h"
#include "kelvomod/numeric/copula/CopulaSampling.h"
#include "platform/pellum/UtilExpression.h"
#include "platform/pellum/UtilMatrixStatistics.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>

namespace Vexaro {
namespace {

using namespace SyntheticDataGeneration;

// Used for a column that has no entry in terms_.
constexpr int kDefaultTerms = 3;
// Keys of the copula switches in the settings text, indexed by CopulaType. toKelvo writes them and
// fromKelvoString reads them, so the order must follow the enumeration.
const wchar_t* const kCopulaWords[] = {L"claytonCopula", L"frankCopula", L"gumbelCopula",
                                       L"gaussCopula", L"studentCopula"};
// Stands for "no value" throughout: an unset bound, a theta that does not apply, degrees of
// freedom without a Student fit.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Accepts values from 0 to count - 1 and hands the value back, so that a call can sit inside an
// index expression. The enumerations have int as their underlying type, so a caller can cast a
// number such as 7 to one of them; the check stops it before it reaches an array.
template <typename Enum>
Enum checkedEnum(Enum value, int count, const char* what) {
  if (static_cast<int>(value) < 0 || static_cast<int>(value) >= count) {
    throwBadModelInput(std::string("Unknown ") + what + ".");
  }
  return value;
}

// The length of the list is also the count for the check, so names must stand in enumerator order
// with no gaps. With five names, value 3 gives the fourth and value 5 throws.
template <typename Enum>
WString enumName(Enum value, std::initializer_list<const wchar_t*> names, const char* what) {
  checkedEnum(value, static_cast<int>(names.size()), what);
  return names.begin()[static_cast<int>(value)];
}

// Looks the name up without inserting it, unlike operator[], which would turn an unset bound into
// 0.
double mapped(const std::map<WString, double>& values, const WString& colName) {
  const auto found = values.find(colName);
  return found == values.end() ? kNaN : found->second;
}

// Indexed by CopulaType, like copulas_ and kCopulaWords. A family added or moved in one of them
// has to change in all of them.
constexpr kelvo::CopulaFamily kFamilies[] = {
    kelvo::CopulaFamily::clayton, kelvo::CopulaFamily::frank, kelvo::CopulaFamily::gumbel,
    kelvo::CopulaFamily::gauss, kelvo::CopulaFamily::student};

// Uniforms in (0, 1) from a Mersenne twister: a 32-bit word and a half.
class TwisterUniforms : public kelvo::UniformSource {
 public:
  // A negative seed wraps modulo 2^32, so -1 seeds the twister with 4294967295.
  explicit TwisterUniforms(int seed) : random_(static_cast<std::uint32_t>(seed)) {}
  // The half keeps both ends out: word 0 gives 2^-33 and the largest word gives 1 - 2^-33. A
  // metalog's quantile contains ln(u / (1 - u)), which is not finite at 0 or 1.
  double next() override { return (random_() + 0.5) * 0x1p-32; }

 private:
  std::mt19937 random_;
};

// Copies a Matrix into a list of rows, the form that the copula fit and the JSON writers take.
kelvo::CopulaMatrix copulaMatrix(const Matrix& m) {
  kelvo::CopulaMatrix rows(static_cast<std::size_t>(m.getNumRows()));
  for (int i = 0; i < m.getNumRows(); ++i)
    for (int j = 0; j < m.getNumCols(); ++j) rows[static_cast<std::size_t>(i)].push_back(m(i, j));
  return rows;
}

}  // namespace

SyntheticDataGenerator::SyntheticDataGenerator() = default;

SyntheticDataGenerator& SyntheticDataGenerator::setSampleSize(int size) {
  if (size < 1) throwBadModelInput("The sample size must be at least 1.");
  sampleSize_ = size;
  return *this;
}

SyntheticDataGenerator& SyntheticDataGenerator::setRandomSeed(int seed) {
  seed_ = seed;
  return *this;
}

RandomGeneratorType SyntheticDataGenerator::getRandomGeneratorType() const {
  return MersenneTwister;
}

// The enumeration has a single value, so the setter checks it and stores nothing, and the getter
// returns that value as a constant. The stream, sampling, correlation and goodness-of-fit settings
// work the same way.
SyntheticDataGenerator& SyntheticDataGenerator::setRandomGeneratorType(RandomGeneratorType type) {
  checkedEnum(type, 1, "random generator type");
  return *this;
}

RandomStreamType SyntheticDataGenerator::getRandomStreamType() const { return SingleStream; }

SyntheticDataGenerator& SyntheticDataGenerator::setRandomStreamType(RandomStreamType type) {
  checkedEnum(type, 1, "random stream type");
  return *this;
}

SamplingMethodType SyntheticDataGenerator::getSamplingMethodType() const { return MonteCarlo; }

SyntheticDataGenerator& SyntheticDataGenerator::setSamplingMethodType(SamplingMethodType type) {
  checkedEnum(type, 1, "sampling method type");
  return *this;
}

CorrelationType SyntheticDataGenerator::getCorrelationType() const { return RankCorrelation; }

SyntheticDataGenerator& SyntheticDataGenerator::setCorrelationType(CorrelationType type) {
  checkedEnum(type, 1, "correlation type");
  return *this;
}

// Reports the current switch, which may differ from the families of the last fit; those are kept
// in fittedFamilies_.
bool SyntheticDataGenerator::getCopula(CopulaType type) const {
  return copulas_[static_cast<std::size_t>(checkedEnum(type, 5, "copula type"))];
}

SyntheticDataGenerator& SyntheticDataGenerator::setCopula(CopulaType type, bool on) {
  copulas_[static_cast<std::size_t>(checkedEnum(type, 5, "copula type"))] = on;
  return *this;
}

SyntheticDataGenerator& SyntheticDataGenerator::setExpression(const WString& expression) {
  expression_ = expression;
  return *this;
}

SyntheticDataGenerator& SyntheticDataGenerator::setMetalogAuto(bool on) {
  metalogAuto_ = on;
  return *this;
}

SyntheticDataGenerator& SyntheticDataGenerator::setComputeMetalogCurves(bool on) {
  computeCurves_ = on;
  return *this;
}

SyntheticDataGenerator& SyntheticDataGenerator::setUseMinMaxAsBounds(bool on) {
  useMinMax_ = on;
  return *this;
}

// The number asked for in the next fit. The number in a fitted metalog comes from getBestMetalog.
int SyntheticDataGenerator::getNumMetalogTerms(const WString& colName) const {
  const auto found = terms_.find(colName);
  return found == terms_.end() ? kDefaultTerms : found->second;
}

SyntheticDataGenerator& SyntheticDataGenerator::setNumMetalogTerms(const WString& colName,
                                                                   int terms) {
  // ofDocument holds the coefficient lists it reads to the same range, so a change here must be
  // made there too.
  if (terms < 2 || terms > 16) throwBadModelInput("A metalog has 2 to 16 terms.");
  terms_[colName] = terms;
  return *this;
}

double SyntheticDataGenerator::getMetalogLowerBound(const WString& colName) const {
  return mapped(lowerBounds_, colName);
}

// The bound takes effect at the next fit; marginals already fitted keep theirs. Setting NaN has
// the same effect as leaving the bound unset.
SyntheticDataGenerator& SyntheticDataGenerator::setMetalogLowerBound(const WString& colName,
                                                                     double bound) {
  lowerBounds_[colName] = bound;
  return *this;
}

double SyntheticDataGenerator::getMetalogUpperBound(const WString& colName) const {
  return mapped(upperBounds_, colName);
}

SyntheticDataGenerator& SyntheticDataGenerator::setMetalogUpperBound(const WString& colName,
                                                                     double bound) {
  upperBounds_[colName] = bound;
  return *this;
}

GoodnessOfFitType SyntheticDataGenerator::getMetalogGoodnessOfFitType(const WString&) const {
  return KolmogorovSmirnov;
}

SyntheticDataGenerator& SyntheticDataGenerator::setMetalogGoodnessOfFitType(
    const WString&, GoodnessOfFitType type) {
  checkedEnum(type, 1, "goodness-of-fit type");
  return *this;
}

// Works on local variables and assigns the members only at the end, so input that is refused on
// the way leaves the previous fit whole.
SyntheticDataGenerator& SyntheticDataGenerator::fit(const DataFrame& data) {
  // Checked before the number of columns is known, so a single column needs a switch on too,
  // although no copula is fitted for it.
  if (std::find(copulas_.begin(), copulas_.end(), true) == copulas_.end())
    throwBadModelInput("No copula is switched on.");
  const NumericRows rows = numericRows(data, "data to learn");
  if (rows.rows < 2) throwBadModelInput("Learning the data needs at least two rows.");
  std::vector<MetalogMarginal> marginals;
  std::vector<double> goodnessOfFit;
  StringVector log;
  // The data is gathered twice: as a matrix for the rank correlation and as separate columns for
  // the copula fit.
  Matrix values(static_cast<int>(rows.rows), static_cast<int>(rows.cols));
  kelvo::SampleColumns columns;
  for (std::size_t col = 0; col < rows.cols; ++col) {
    const WString& name = data.getColNames()[col];
    std::vector<double> sample;
    for (std::size_t row = 0; row < rows.rows; ++row) {
      sample.push_back(rows.at(row, col));
      values(static_cast<int>(row), static_cast<int>(col)) = rows.at(row, col);
    }
    double lower = getMetalogLowerBound(name);
    double upper = getMetalogUpperBound(name);
    // The automatic bounds apply only when neither side was set; with one side set, the other
    // stays NaN and the metalog is bounded on one side. A column from 0 to 50 has a margin of 5
    // and gets the bounds -5 and 55, so draws can fall slightly outside the observed range.
    if (useMinMax_ && std::isnan(lower) && std::isnan(upper)) {
      const auto [low, high] = std::minmax_element(sample.begin(), sample.end());
      const double margin = (*high - *low) / 10.0;
      lower = *low - margin;
      upper = *high + margin;
    }
    marginals.push_back(MetalogMarginal::fitted(sample, getNumMetalogTerms(name), lower, upper));
    goodnessOfFit.push_back(marginals.back().kolmogorovSmirnov(sample));
    log.push_back(L"Fitted a metalog of " + std::to_wstring(getNumMetalogTerms(name)) +
                  L" terms to " + name + L".");
    // Moves the sample away, so this has to follow the fit and the goodness-of-fit statistic,
    // which read it.
    columns.push_back(std::move(sample));
  }
  Matrix rankSigma = Util::correlation(values, true);
  Matrix copulaSigma = rankSigma;
  for (int i = 0; i < copulaSigma.getNumRows(); ++i) {
    for (int j = 0; j < copulaSigma.getNumCols(); ++j) {
      // Turns a rank correlation into the linear correlation of the normal distribution that has
      // it: 0.5 becomes 2 sin(pi / 12), about 0.518. The diagonal is written as exactly 1, because
      // the sine of a rounded pi / 6 can miss one half by a rounding error.
      copulaSigma(i, j) = i == j ? 1.0 : 2.0 * std::sin(std::numbers::pi * rankSigma(i, j) / 6.0);
    }
  }
  std::optional<kelvo::CopulaFit> best;
  // Remains the answer when there is only one column and the search below is skipped.
  CopulaType selected = GaussCopula;
  double studentDegrees = kNaN;
  // A single column has no dependence to model. copula_ then stays empty, and transform draws
  // plain uniforms.
  if (columns.size() >= 2) {
    const kelvo::SampleColumns pseudo = kelvo::pseudoObservations(columns);
    for (std::size_t family = 0; family < copulas_.size(); ++family) {
      if (!copulas_[family]) continue;
      try {
        kelvo::CopulaFit fit =
            kelvo::fitCopula(kFamilies[family], pseudo, copulaMatrix(copulaSigma));
        log.push_back(L"Fitted a " + WString(kelvo::copulaFamilyName(kFamilies[family])) +
                      L" copula: pseudo-log-likelihood " + std::to_wstring(fit.logLikelihood) +
                      L", criterion " + std::to_wstring(fit.criterion) + L".");
        // Kept even if another family wins, and read before the fit is moved into best.
        if (family == StudentCopula) studentDegrees = fit.copula.degreesOfFreedom();
        // The comparison is strict, so on a tie the family earlier in CopulaType stays. With
        // criteria -40, -52 and -52 the second one fitted is selected.
        if (!best || fit.criterion < best->criterion) {
          best = std::move(fit);
          selected = static_cast<CopulaType>(family);
        }
      } catch (const std::invalid_argument& e) {
        // One family that cannot be fitted ends the whole fit, even if an earlier family
        // succeeded.
        throwBadModelInput(std::string("The columns' copula cannot be fitted: ") + e.what() + ".");
      }
    }
    log.push_back(L"Selected the " + WString(kelvo::copulaFamilyName(kFamilies[selected])) +
                  L" copula.");
  }
  // From here on the results replace those of the previous fit together, which keeps the parallel
  // lists at the same length.
  colNames_ = data.getColNames();
  marginals_ = std::move(marginals);
  goodnessOfFit_ = std::move(goodnessOfFit);
  rankSigma_ = std::move(rankSigma);
  copulaSigma_ = std::move(copulaSigma);
  // A copy of the switches as they were for this fit, so that a later setCopula does not change
  // what getCopulaSigma reports.
  fittedFamilies_ = copulas_;
  selected_ = selected;
  // Without the reset, a refit on a single column would keep the copula of the earlier data, whose
  // dimension no longer matches.
  copula_.reset();
  if (best) copula_ = std::move(best->copula);
  studentDegrees_ = studentDegrees;
  log_ = std::move(log);
  return *this;
}

// Changes this generator through fit. The result has sampleSize_ synthetic rows, whatever the
// number of rows in data.
DataFrame SyntheticDataGenerator::fitTransform(const DataFrame& data) {
  return fit(data).transform(data);
}

DataFrame SyntheticDataGenerator::transform(const DataFrame&) const {
  if (!isMetalogFitted()) throwBadModelInput("The generator has not learnt any data.");
  const std::size_t cols = marginals_.size();
  // A new source starts from the seed on each call, so repeated calls with unchanged settings and
  // fit return the same rows. Another sample needs another seed.
  TwisterUniforms uniforms(seed_);
  // Values are collected by column, since the frame is built from columns, while point holds the
  // uniforms of one row and is overwritten for the next.
  std::vector<std::vector<double>> drawn(cols);
  std::vector<double> point(cols);
  for (int row = 0; row < sampleSize_; ++row) {
    if (copula_)
      kelvo::drawCopula(*copula_, uniforms, point.data());
    else
      for (double& u : point) u = uniforms.next();
    // Inverse transform sampling: a uniform of 0.5 becomes the median of the column's metalog. The
    // dependence between the uniforms carries over, because a quantile function keeps their order.
    for (std::size_t i = 0; i < cols; ++i) drawn[i].push_back(marginals_[i].quantile(point[i]));
  }
  DataFrame frame;
  for (std::size_t i = 0; i < cols; ++i)
    frame.append(DataFrameColumn(colNames_[i], Vector(std::move(drawn[i]))));
  return frame;
}

DataFrame SyntheticDataGenerator::calculateExpression(const DataFrame& data,
                                                      const WString& expression) {
  return Util::calculateExpression(data, expression);
}

// Turns a name into the position shared by colNames_, marginals_ and goodnessOfFit_, and throws
// for a name that was not fitted, so callers can index without a check of their own. If a name
// occurs twice, the first column is found.
std::size_t SyntheticDataGenerator::fittedPosition(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end() || marginals_.empty()) {
    throwBadModelInput("The generator has learnt no column " + quoted(colName) + ".");
  }
  return static_cast<std::size_t>(found - colNames_.begin());
}

bool SyntheticDataGenerator::isMetalogFitted(const WString& colName) const {
  return !marginals_.empty() &&
         std::find(colNames_.begin(), colNames_.end(), colName) != colNames_.end();
}

// The fitted metalog has one coefficient per term, so the length of the list is the number of
// terms.
int SyntheticDataGenerator::getBestMetalog(const WString& colName) const {
  return static_cast<int>(marginals_[fittedPosition(colName)].coefficients.size());
}

DataFrame SyntheticDataGenerator::getBestMetalog() const {
  std::vector<int> terms;
  for (const MetalogMarginal& marginal : marginals_)
    terms.push_back(static_cast<int>(marginal.coefficients.size()));
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  frame.append(DataFrameColumn(L"terms", IntVector(std::move(terms))));
  return frame;
}

DataFrame SyntheticDataGenerator::getMetalogCoefficients(const WString& colName) const {
  const std::vector<double>& coefficients = marginals_[fittedPosition(colName)].coefficients;
  std::vector<int> terms;
  // Terms are numbered from 1, so the coefficient at index 0 is term 1.
  for (std::size_t j = 0; j < coefficients.size(); ++j) terms.push_back(static_cast<int>(j + 1));
  DataFrame frame;
  frame.append(DataFrameColumn(L"term", IntVector(std::move(terms))));
  frame.append(DataFrameColumn(L"coefficient", Vector(coefficients)));
  return frame;
}

DataFrameVector SyntheticDataGenerator::getMetalogCoefficients() const {
  DataFrameVector frames;
  for (const WString& name : colNames_) frames.push_back(getMetalogCoefficients(name));
  return frames;
}

DataFrame SyntheticDataGenerator::getMetalogCurve(const WString& colName) const {
  const MetalogMarginal& marginal = marginals_[fittedPosition(colName)];
  std::vector<double> probabilities;
  std::vector<double> quantiles;
  // Counts whole percents and divides, which avoids the rounding error that repeated addition of
  // 0.01 would build up. Probabilities 0 and 1 are left out because an unbounded metalog has no
  // finite quantile there.
  for (int percent = 1; percent < 100; ++percent) {
    probabilities.push_back(percent / 100.0);
    quantiles.push_back(marginal.quantile(probabilities.back()));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"probability", Vector(std::move(probabilities))));
  frame.append(DataFrameColumn(L"quantile", Vector(std::move(quantiles))));
  return frame;
}

DataFrameVector SyntheticDataGenerator::getMetalogCurve() const {
  DataFrameVector frames;
  for (const WString& name : colNames_) frames.push_back(getMetalogCurve(name));
  return frames;
}

DataFrame SyntheticDataGenerator::getMetalogGoodnessOfFit(const WString& colName) const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"measure", StringVector{WString(L"KolmogorovSmirnov")}));
  frame.append(DataFrameColumn(L"value", Vector({goodnessOfFit_[fittedPosition(colName)]})));
  return frame;
}

DataFrameVector SyntheticDataGenerator::getMetalogGoodnessOfFit() const {
  DataFrameVector frames;
  for (const WString& name : colNames_) frames.push_back(getMetalogGoodnessOfFit(name));
  return frames;
}

DataFrame SyntheticDataGenerator::getBounds() const {
  std::vector<double> lower;
  std::vector<double> upper;
  for (const MetalogMarginal& marginal : marginals_) {
    lower.push_back(marginal.lower);
    upper.push_back(marginal.upper);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  frame.append(DataFrameColumn(L"lower", Vector(std::move(lower))));
  frame.append(DataFrameColumn(L"upper", Vector(std::move(upper))));
  return frame;
}

double SyntheticDataGenerator::getCopulaTheta() const {
  // copula_ is tested first, as it is empty before a fit and after a fit of one column; both cases
  // give NaN.
  return copula_ && kelvo::isArchimedean(copula_->family()) ? copula_->theta() : kNaN;
}

const Matrix& SyntheticDataGenerator::getCopulaSigma(CopulaType type) const {
  // The range check runs first, since the message below uses type as an index into kFamilies.
  if (checkedEnum(type, 5, "copula type") != GaussCopula && type != StudentCopula)
    throwBadModelInput("The " + toUtf8(kelvo::copulaFamilyName(kFamilies[type])) +
                       " copula has no correlation matrix.");
  // Static because the method returns a reference, which must outlive the call.
  static const Matrix kNone;
  // Gauss and Student share one matrix, available if the family was switched on for the fit, even
  // when another family was selected. The reference is to the member, so a later fit changes what
  // the caller sees.
  return fittedFamilies_[type] ? copulaSigma_ : kNone;
}

DataFrame SyntheticDataGenerator::getCorrelationSigma() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  // Entry row of each column belongs to colNames_[row], which lines the values up with the
  // "variable" column.
  for (int col = 0; col < rankSigma_.getNumCols(); ++col) {
    std::vector<double> values;
    for (int row = 0; row < rankSigma_.getNumRows(); ++row) values.push_back(rankSigma_(row, col));
    frame.append(
        DataFrameColumn(colNames_[static_cast<std::size_t>(col)], Vector(std::move(values))));
  }
  return frame;
}

DataFrame SyntheticDataGenerator::getLogDF() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"log", log_));
  return frame;
}

DataFrame SyntheticDataGenerator::toDataFrame() const { return settingsFrame(toKelvo()); }

// The text is put together by hand, which works without escaping because the values are only
// integers and booleans. A new setting needs a key here and a read in fromKelvoString.
WString SyntheticDataGenerator::toKelvo() const {
  WString text =
      L"{\"sampleSize\":" + std::to_wstring(sampleSize_) + L",\"seed\":" + std::to_wstring(seed_);
  for (std::size_t family = 0; family < copulas_.size(); ++family) {
    text +=
        L",\"" + WString(kCopulaWords[family]) + L"\":" + (copulas_[family] ? L"true" : L"false");
  }
  return text + L",\"metalogAuto\":" + (metalogAuto_ ? L"true" : L"false") +
         L",\"useMinMaxAsBounds\":" + (useMinMax_ ? L"true" : L"false") +
         L",\"computeMetalogCurves\":" + (computeCurves_ ? L"true" : L"false") + L"}";
}

void SyntheticDataGenerator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int size = sampleSize_;
  // The same lower limit as in setSampleSize.
  settings.readAtLeast(L"sampleSize", 1, size);
  settings.read(L"seed", seed_);
  for (std::size_t family = 0; family < copulas_.size(); ++family)
    settings.read(kCopulaWords[family], copulas_[family]);
  settings.read(L"metalogAuto", metalogAuto_);
  settings.read(L"useMinMaxAsBounds", useMinMax_);
  settings.read(L"computeMetalogCurves", computeCurves_);
  sampleSize_ = size;
}

WString SyntheticDataGenerator::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::TRANSFORMATION,
                                            Kelvo::ModelAlgorithm::SDG_TRANSFORMER, getName(),
                                            getModelName(), colNames_);
  const web::json::value settings = web::json::value::parse(toUtf8(toKelvo()));
  // Puts the settings at the top level of the document, beside the fitted state. A setting would
  // replace an entry of the same name, so keys have to stay distinct.
  for (const auto& [key, value] : settings.as_object()) document[key] = value;
  std::vector<std::vector<double>> coefficients;
  std::vector<double> lowerBounds, upperBounds;
  for (const MetalogMarginal& marginal : marginals_) {
    coefficients.push_back(marginal.coefficients);
    lowerBounds.push_back(marginal.lower);
    upperBounds.push_back(marginal.upper);
  }
  document["coefficients"] = jsonNumberLists(coefficients);
  // An unset bound is NaN, which JSON has no number for; hence the variant with gaps here and for
  // the degrees of freedom.
  document["lowerBounds"] = jsonNumbersWithGaps(lowerBounds);
  document["upperBounds"] = jsonNumbersWithGaps(upperBounds);
  document["goodnessOfFit"] = jsonNumbers(goodnessOfFit_);
  document["rankCorrelation"] = jsonNumberLists(copulaMatrix(rankSigma_));
  document["copulaCorrelation"] = jsonNumberLists(copulaMatrix(copulaSigma_));
  // The flags become numbers, so a fit with only Gauss switched on is written as 0, 0, 0, 1, 0.
  document["fittedCopulas"] =
      jsonNumbers(std::vector<double>(fittedFamilies_.begin(), fittedFamilies_.end()));
  document["selectedCopula"] = web::json::value::number(static_cast<int>(selected_));
  // Written as a list of one so that the same helper can express NaN; ofDocument insists on
  // exactly one entry.
  document["studentDegreesOfFreedom"] = jsonNumbersWithGaps({studentDegrees_});
  // These keys appear only when there is a copula, and ofDocument takes the presence of
  // "copulaTheta" as the sign of one.
  if (copula_) {
    document["copulaTheta"] = web::json::value::number(copula_->theta());
    document["copulaDegreesOfFreedom"] = web::json::value::number(copula_->degreesOfFreedom());
    document["copulaMatrix"] = jsonNumberLists(copula_->correlation());
  }
  document["log"] = jsonTexts(log_);
  return serializedDocument(document);
}

SyntheticDataGenerator SyntheticDataGenerator::ofDocument(const WString& content) {
  const web::json::value document = parsedModelDocument(content);
  SyntheticDataGenerator generator;
  // Reads the settings from the whole document, as modelJSON placed them at its top level.
  generator.fromKelvoString(content);
  generator.colNames_ = documentTexts(document, "colNames");
  const std::size_t cols = generator.colNames_.size();
  const std::vector<std::vector<double>> coefficients =
      documentNumberLists(document, "coefficients");
  const std::vector<double> lowerBounds = documentNumbersWithGaps(document, "lowerBounds");
  const std::vector<double> upperBounds = documentNumbersWithGaps(document, "upperBounds");
  generator.goodnessOfFit_ = documentNumbers(document, "goodnessOfFit");
  const std::vector<double> fitted = documentNumbers(document, "fittedCopulas");
  const double selected = documentNumber(document, "selectedCopula");
  // The lists must match the column names in length, because later code indexes them by one
  // position. The selected family is checked while still a double: 3 passes as Gauss, while 2.5
  // and 5 are refused before any cast to the enumeration.
  if (coefficients.size() != cols || lowerBounds.size() != cols || upperBounds.size() != cols ||
      generator.goodnessOfFit_.size() != cols ||
      fitted.size() != generator.fittedFamilies_.size() || selected != std::floor(selected) ||
      selected < 0 || selected > static_cast<int>(StudentCopula))
    throwBadModelInput("The synthetic-data generator's document is inconsistent.");
  for (std::size_t col = 0; col < cols; ++col) {
    // Bounds are compared only when both are finite. An unset side is NaN, and any comparison with
    // NaN is false, so a metalog open on one side would otherwise be refused. Two equal bounds are
    // refused.
    if (coefficients[col].size() < 2 || coefficients[col].size() > 16 ||
        (std::isfinite(lowerBounds[col]) && std::isfinite(upperBounds[col]) &&
         !(lowerBounds[col] < upperBounds[col])))
      throwBadModelInput("The synthetic-data generator's document holds a bad metalog.");
    generator.marginals_.push_back({coefficients[col], lowerBounds[col], upperBounds[col]});
  }
  // Takes the size from the number of rows and checks each row's length before copying it, so no
  // read goes past a short row.
  const auto squareMatrix = [&](const char* key) {
    const std::vector<std::vector<double>> rows = documentNumberLists(document, key);
    Matrix matrix(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].size() != rows.size())
        throwBadModelInput(
            "The synthetic-data generator's document holds a matrix that is not square.");
      for (std::size_t j = 0; j < rows.size(); ++j)
        matrix(static_cast<int>(i), static_cast<int>(j)) = rows[i][j];
    }
    return matrix;
  };
  generator.rankSigma_ = squareMatrix("rankCorrelation");
  generator.copulaSigma_ = squareMatrix("copulaCorrelation");
  for (std::size_t family = 0; family < fitted.size(); ++family)
    generator.fittedFamilies_[family] = fitted[family] != 0;
  // The cast relies on the range check above; kFamilies is indexed with the result below.
  generator.selected_ = static_cast<CopulaType>(static_cast<int>(selected));
  const std::vector<double> studentDegrees =
      documentNumbersWithGaps(document, "studentDegreesOfFreedom");
  if (studentDegrees.size() != 1)
    throwBadModelInput("The synthetic-data generator's document is inconsistent.");
  generator.studentDegrees_ = studentDegrees.front();
  if (document.has_field("copulaTheta")) {
    const kelvo::CopulaFamily family = kFamilies[generator.selected_];
    try {
      // An Archimedean copula is rebuilt from its dimension and theta, an elliptical one from its
      // correlation matrix and degrees of freedom.
      generator.copula_ =
          kelvo::isArchimedean(family)
              ? kelvo::Copula::archimedean(family, cols, documentNumber(document, "copulaTheta"))
              : kelvo::Copula::elliptical(family, documentNumberLists(document, "copulaMatrix"),
                                          documentNumber(document, "copulaDegreesOfFreedom"));
    } catch (const std::invalid_argument& e) {
      throwBadModelInput(std::string("The synthetic-data generator's copula is invalid: ") +
                         e.what());
    }
    // An elliptical copula takes its size from the matrix in the document, which may disagree with
    // the columns. transform hands drawCopula a buffer with one place per column, so the two must
    // be equal.
    if (generator.copula_->dimension() != cols)
      throwBadModelInput("The synthetic-data generator's copula does not match its columns.");
  }
  generator.log_ = documentTexts(document, "log");
  return generator;
}

WString SyntheticDataGenerator::getRandomGeneratorTypeName(RandomGeneratorType type) {
  return enumName(type, {L"mersenneTwister"}, "random generator type");
}

WString SyntheticDataGenerator::getRandomStreamTypeName(RandomStreamType type) {
  return enumName(type, {L"singleStream"}, "random stream type");
}

WString SyntheticDataGenerator::getSamplingMethodTypeName(SamplingMethodType type) {
  return enumName(type, {L"monteCarlo"}, "sampling method type");
}

WString SyntheticDataGenerator::getCorrelationTypeName(CorrelationType type) {
  return enumName(type, {L"rankCorrelation"}, "correlation type");
}

// These are display names and differ from the settings keys in kCopulaWords: "clayton" here,
// "claytonCopula" there.
WString SyntheticDataGenerator::getCopulaTypeName(CopulaType type) {
  return enumName(type, {L"clayton", L"frank", L"gumbel", L"gauss", L"student"}, "copula type");
}

WString SyntheticDataGenerator::getGoodnessOfFitTypeName(GoodnessOfFitType type) {
  return enumName(type, {L"kolmogorovSmirnov"}, "goodness-of-fit type");
}

}  // namespace Vexaro
