/*
 * Fits and applies two text models: tf-idf, which turns documents into weighted term columns, and
 * latent semantic analysis, which projects term columns onto a few concepts from a singular value
 * decomposition. Each estimator checks its settings and fits a model; each model can also be
 * rebuilt from its JSON or PMML document. A tf-idf fit turns the settings into term rules, counts
 * terms, picks a sorted vocabulary and keeps counts from which weights are computed on request.
 * That sorted order must hold throughout, because new documents are matched by binary search.
 * Weighting can change after the fit, so it is saved apart from the fit settings.
 */
#include "platform/vexarosdk/TextMining.h"

#include "platform/pellum/SVD.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoVocabulary.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace Vexaro::TextMining {
namespace {

// The range test is written as a negated "inside" so that NaN, for which both comparisons are
// false, is refused along with values below 0 or above top.
double checkedShare(double value, double top, const char* what) {
  if (!(value >= 0.0 && value <= top))
    throwBadModelInput(std::string("The ") + what + " is out of range.");
  return value;
}

int checkedCount(int value, int least, const char* what) {
  if (value < least) throwBadModelInput(std::string("The ") + what + " is out of range.");
  return value;
}

// JSON strings are UTF-8 here, so wide text passes through toUtf8 on its way into a document.
web::json::value jsonText(const WString& text) { return web::json::value::string(toUtf8(text)); }

// Builds an object from a map, with toJson turning each item into its value: jsonText for single
// texts, jsonTexts for lists. Passing true to object keeps the fields in insertion order, which is
// the map's key order, so equal settings give equal text.
template <typename Item, typename ToJson>
web::json::value jsonObject(const std::map<WString, Item>& entries, ToJson toJson) {
  web::json::value object = web::json::value::object(true);
  for (const auto& [key, item] : entries) object[toUtf8(key)] = toJson(item);
  return object;
}

WString wide(const std::wstring& text) { return WString(text); }

// Terms that differ only in case collapse into one entry, so {"The", "the"} gives a set of one.
std::unordered_set<std::wstring> lowerCasedSet(const StringVector& terms) {
  std::unordered_set<std::wstring> set;
  for (const WString& term : terms) set.insert(lowerCased(term));
  return set;
}

// Reads one document per row. An empty cell becomes an empty text instead of being skipped, so
// document numbers stay equal to row numbers.
std::vector<std::wstring> columnDocuments(const DataFrameColumn& column) {
  if (column.isNumeric()) throwBadModelInput("The documents must be a text column.");
  const StringVector values = column.toStringVector();
  std::vector<std::wstring> texts;
  for (std::size_t i = 0; i < values.size(); ++i)
    texts.push_back(column.isEmptyAt(i) ? std::wstring() : std::wstring(values[i]));
  return texts;
}

// The first text column of a frame.
std::vector<std::wstring> corpusOf(const DataFrame& frame) {
  // The search stops at the first column that is not numeric; text columns after it are ignored,
  // and a frame with numeric columns only is refused.
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    const DataFrameColumn& column = frame(Util::all, col);
    if (!column.isNumeric()) return columnDocuments(column);
  }
  throwBadModelInput("The corpus has no text column.");
}

DataFrame tableOf(std::initializer_list<DataFrameColumn> columns) {
  DataFrame frame;
  for (const DataFrameColumn& column : columns) frame.append(column);
  return frame;
}

// The display names of the weighting schemes, in the enums' order.
const wchar_t* const kTermSchemes[] = {L"rawCount", L"binaryCount", L"logCount",
                                       L"augmentedNormalizedCount"};
// Indexed by the enum's value, so an entry must not be moved or inserted without the same change
// to the enum and to kPmmlGlobalWeights.
const wchar_t* const kDocumentSchemes[] = {L"none",    L"inverseDocumentFrequency",
                                           L"normal",  L"globalFrequencyIdf",
                                           L"entropy", L"probabilisticIdf"};
const wchar_t* const kNormalizationSchemes[] = {L"none", L"unitLength"};

// The scheme, one of the N named.
template <typename Enum, std::size_t N>
Enum checkedScheme(Enum scheme, const wchar_t* const (&)[N]) {
  // A scheme may come from a plain integer cast to the enum, so it is compared with the table's
  // length before it is used as an index. For the two normalizations, 0 and 1 pass while -1 and 2
  // throw.
  if (static_cast<int>(scheme) < 0 || static_cast<int>(scheme) >= static_cast<int>(N))
    throwBadModelInput("Unknown weighting scheme.");
  return scheme;
}

template <typename Enum, std::size_t N>
WString schemeName(Enum scheme, const wchar_t* const (&names)[N]) {
  return names[static_cast<int>(checkedScheme(scheme, names))];
}

// The PMML names of the weighting schemes, in the enums' order; PMML has
// no entropy weighting.
const char* const kPmmlTermWeights[] = {"termFrequency", "binary", "logarithmic",
                                        "augmentedNormalizedTermFrequency"};
// The null entry holds the place of entropy, so that the later names keep their enum index. Code
// that reads this table has to test for null first.
const char* const kPmmlGlobalWeights[] = {"none",  "inverseDocumentFrequency", "normal", "GFIDF",
                                          nullptr, "probabilisticInverse"};
const char* const kPmmlNormalizations[] = {"none", "cosine"};

// The inverse of indexing the table: the position of the matching name is the enum's value, so
// "GFIDF" at index 3 gives the scheme with value 3. Null entries are passed over before strcmp,
// which must not be given one.
template <typename Enum, std::size_t N>
Enum pmmlScheme(const char* name, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] && std::strcmp(name, names[i]) == 0) return static_cast<Enum>(i);
  throwBadModelInput(std::string("Unknown PMML weighting \"") + name + "\".");
}

// The three weighting settings, each by its display name or a word of the
// model language, checked.
void readWeighting(const KelvoSettings& settings, WeightingScheme::Term& term,
                   WeightingScheme::Document& document,
                   WeightingScheme::Normalization& normalization) {
  using namespace WeightingScheme;
  // The words are read into plain integers that start from the current schemes; the caller's
  // variables are not touched yet.
  int termValue = term;
  int documentValue = document;
  int normalizationValue = normalization;
  // The model's words come from the settings table; the library's own
  // names of the schemes read too.
  settings.readWord(L"weightingSchemeTerm", termValue,
                    {{kTermSchemes[RawCount], RawCount},
                     {kTermSchemes[BinaryCount], BinaryCount},
                     {kTermSchemes[LogCount], LogCount},
                     {kTermSchemes[AugmentedNormalizedCount], AugmentedNormalizedCount}});
  settings.readWord(L"weightingSchemeDocument", documentValue,
                    {{kDocumentSchemes[NoDocumentWeight], NoDocumentWeight},
                     {kDocumentSchemes[InverseDocumentFrequency], InverseDocumentFrequency},
                     {kDocumentSchemes[Normal], Normal},
                     {kDocumentSchemes[GlobalFrequencyIdf], GlobalFrequencyIdf},
                     {kDocumentSchemes[Entropy], Entropy},
                     {kDocumentSchemes[ProbabilisticIdf], ProbabilisticIdf}});
  settings.readWord(L"weightingSchemeNormalization", normalizationValue,
                    {{kNormalizationSchemes[NoNormalization], NoNormalization},
                     {kNormalizationSchemes[UnitLength], UnitLength}});
  // Each scheme is checked before the first of the three outputs is assigned. A bad value
  // therefore throws with the caller's weighting still as it was, not half changed.
  const Term checkedTerm = checkedScheme(static_cast<Term>(termValue), kTermSchemes);
  const Document checkedDocument =
      checkedScheme(static_cast<Document>(documentValue), kDocumentSchemes);
  normalization =
      checkedScheme(static_cast<Normalization>(normalizationValue), kNormalizationSchemes);
  term = checkedTerm;
  document = checkedDocument;
}

// The three weighting settings by their display names.
void writeWeighting(web::json::value& settings, WeightingScheme::Term term,
                    WeightingScheme::Document document,
                    WeightingScheme::Normalization normalization) {
  // The schemes index the name tables directly, which relies on the setters and readWeighting
  // having let in checked values only.
  settings["weightingSchemeTerm"] = jsonText(kTermSchemes[term]);
  settings["weightingSchemeDocument"] = jsonText(kDocumentSchemes[document]);
  settings["weightingSchemeNormalization"] = jsonText(kNormalizationSchemes[normalization]);
}

}  // namespace

namespace TfIdf {

// Takes over the fitted data and derives the per-term totals from it. The document count is read
// from the fittedCounts_ member, not from the parameter that was moved from, so that member has to
// be declared before numDocuments_. The vocabulary, too, is read back through colNames() after its
// move.
Model::Model(TermRules rules, WString settingsText, StringVector vocabulary,
             std::vector<int> documentFrequencies, std::vector<TermCounts> fittedCounts,
             std::vector<int> fittedTermTotals)
    : TextModel(std::move(vocabulary)),
      rules_(std::move(rules)),
      settingsText_(std::move(settingsText)),
      documentFrequencies_(std::move(documentFrequencies)),
      fittedCounts_(std::move(fittedCounts)),
      numDocuments_(fittedCounts_.size()),
      fittedTermTotals_(std::move(fittedTermTotals)) {
  // A model rebuilt from a document has no counts. Its totals stay empty here, which
  // checkTermTotals takes as "not available", and ofVocabulary fills them in afterwards if the
  // document has them.
  if (fittedCounts_.empty()) return;
  totals_.resize(colNames().size());
  for (const TermCounts& row : fittedCounts_) {
    for (const auto& [term, count] : row) {
      // A row holds a term only if it occurred, so f is at least 1 and its logarithm is defined
      // and not negative. A term counted 2 and 1 in two documents gets the totals 3, 5 and 2 ln 2,
      // about 1.386.
      const auto f = static_cast<double>(count);
      totals_[term].count += f;
      totals_[term].squaredCount += f * f;
      totals_[term].countLogCount += f * std::log(f);
    }
  }
}

// The common path of ofDocument and ofPmml: checks the stored numbers against each other and
// builds a model without per-document counts. The weighting is not taken from settingsText; both
// callers set it afterwards.
Model Model::ofVocabulary(const WString& settingsText, StringVector vocabulary,
                         const std::vector<double>& documentFrequencies, double numDocuments,
                         const std::vector<std::vector<double>>& totals) {
  // The estimator serves to parse the settings text into term rules, so new documents are split as
  // they were at the fit. The text itself is kept in the model and written out again on saving.
  Estimator estimator;
  estimator.fromKelvoString(settingsText);
  std::vector<int> frequencies;
  for (double frequency : documentFrequencies) {
    // A document frequency is a whole number from 1 to the number of documents: with 3 documents,
    // 0, 2.5 and 4 are refused. NaN fails as well, since it is unequal to its own floor.
    if (frequency != std::floor(frequency) || frequency < 1 || frequency > numDocuments)
      throwBadModelInput("The tf-idf model document's document frequencies are inconsistent.");
    frequencies.push_back(static_cast<int>(frequency));
  }
  // Terms are looked up by binary search: the vocabulary must be in order.
  const bool ordered = std::adjacent_find(vocabulary.begin(), vocabulary.end(),
                                          std::greater_equal<>()) == vocabulary.end();
  if (!ordered || frequencies.size() != vocabulary.size() ||
      numDocuments != std::floor(numDocuments))
    throwBadModelInput("The tf-idf model document is inconsistent.");
  // A term held by df documents counts at least df in all, f^2 >= f and
  // f ln f >= 0 for every count f >= 1.
  if (!totals.empty() && totals.size() != frequencies.size())
    throwBadModelInput("The tf-idf model document's term totals are inconsistent.");
  // Totals are optional as a whole, but if present there is one row per term, holding the count,
  // the squared count and the sum of f ln f in that order. For document frequency 2, the row 3, 5,
  // 1.386 passes, while 1, 5, 1.386 fails because two documents cannot hold one occurrence.
  std::vector<TermTotals> termTotals;
  for (std::size_t term = 0; term < totals.size(); ++term) {
    const std::vector<double>& row = totals[term];
    if (row.size() != 3 ||
        !std::all_of(row.begin(), row.end(), [](double value) { return std::isfinite(value); }) ||
        row[0] < frequencies[term] || row[1] < row[0] || row[2] < 0.0)
      throwBadModelInput("The tf-idf model document's term totals are inconsistent.");
    termTotals.push_back({row[0], row[1], row[2]});
  }
  Model model(estimator.rules(), settingsText, std::move(vocabulary), std::move(frequencies), {},
              {});
  // The constructor took the document count from the empty list of counts and so set it to 0; the
  // stored count and totals replace that here.
  model.numDocuments_ = static_cast<std::size_t>(numDocuments);
  model.totals_ = std::move(termTotals);
  return model;
}

// Reads back what modelJSON writes. Term totals may be absent, which leaves them empty and
// restricts the model to the weightings that do not need them.
Model Model::ofDocument(const web::json::value& document) {
  if (!document.has_field("settings") || !document.has_field("weighting"))
    throwBadModelInput("The tf-idf model document lacks its settings.");
  Model model = ofVocabulary(
      serializedDocument(document.at("settings")), documentTexts(document, "colNames"),
      documentNumbers(document, "documentFrequencies"), documentNumber(document, "numDocuments"),
      document.has_field("termTotals") ? documentNumberLists(document, "termTotals")
                                       : std::vector<std::vector<double>>());
  // The weighting comes last because it may have been changed on the model after the fit and then
  // differs from the one in the fit settings. The totals are checked after it, as the check
  // depends on the document weighting just read.
  model.fromKelvoString(serializedDocument(document.at("weighting")));
  model.checkTermTotals();
  return model;
}

// Needs the term rules and idf weights that modelPMML puts in its extensions; PMML that lacks them
// is refused, since the text could not be split or weighted as at the fit.
Model Model::ofPmml(const PmmlTextModel& pmml) {
  if (pmml.algorithm != Kelvo::ModelAlgorithm::TF_IDF || !pmml.documentField ||
      pmml.termRules.empty() || pmml.documentFrequencies.empty() || pmml.idf.empty())
    throwBadModelInput("The PMML text model is no tf-idf model with its term rules and weights.");
  Model model = ofVocabulary(pmml.termRules, pmml.terms, pmml.documentFrequencies,
                             static_cast<double>(pmml.numDocuments), pmml.termTotals);
  model.setModelName(pmml.modelName);
  model.term_ = pmmlScheme<WeightingScheme::Term>(pmml.localTermWeights, kPmmlTermWeights);
  model.document_ =
      pmmlScheme<WeightingScheme::Document>(pmml.globalTermWeights, kPmmlGlobalWeights);
  model.normalization_ =
      pmmlScheme<WeightingScheme::Normalization>(pmml.documentNormalization, kPmmlNormalizations);
  model.checkTermTotals();
  // Recomputes each weight from the document frequency and compares it within a relative 1e-12,
  // which leaves room for rounding in the written digits. The negated comparison also refuses NaN.
  // The smoothed formula applies whichever document weighting is chosen, because modelPMML writes
  // these values in each case.
  for (std::size_t term = 0; term < pmml.idf.size(); ++term) {
    const double expected = model.inverseDocumentFrequency(term);
    if (!(std::abs(pmml.idf[term] - expected) <= 1e-12 * expected))
      throwBadModelInput("The PMML tf-idf weights do not match its document frequencies.");
  }
  return model;
}

// Another PMML consumer reads the vocabulary and the weighting by the
// standard names and computes differently: it splits the text by its own
// rules (ours, with phrases, token classes, stop words, synonyms and
// stemming, are only in the "termRules" Extension); its
// inverseDocumentFrequency is a plain log(n / df) where ours is
// ln((1 + n) / (1 + df)) + 1 (the exact weights are the "idf" Extension);
// its logarithmic local weight is a log of 1 + count where ours is
// 1 + ln count. Our other global weights are PMML's, computed from the
// "termTotals" Extension. And with no corpus in the document it has no
// documents to compare new ones with.
WString Model::modelPMML() const {
  // Entropy has the null name in the table, so this test comes before the name is handed over
  // below.
  if (!kPmmlGlobalWeights[document_])
    throwBadModelInput("PMML has no " + toUtf8(kDocumentSchemes[document_]) +
                       " weighting: write the tf-idf model as JSON.");
  PmmlTextModel pmml;
  pmml.modelName = getModelName();
  pmml.algorithm = Kelvo::ModelAlgorithm::TF_IDF;
  pmml.terms = colNames();
  pmml.numDocuments = numDocuments_;
  pmml.localTermWeights = kPmmlTermWeights[term_];
  pmml.globalTermWeights = kPmmlGlobalWeights[document_];
  pmml.documentNormalization = kPmmlNormalizations[normalization_];
  pmml.documentFrequencies.assign(documentFrequencies_.begin(), documentFrequencies_.end());
  // These are the smoothed weights even when another document weighting is set; ofPmml relies on
  // that when it verifies them. The chosen scheme travels separately in globalTermWeights.
  for (std::size_t term = 0; term < colNames().size(); ++term)
    pmml.idf.push_back(inverseDocumentFrequency(term));
  pmml.termTotals = totalRows();
  pmml.termRules = settingsText_;
  return textModelPmml(pmml);
}

// Adding 1 to both counts and to the logarithm keeps the weight at 1 or above. With 3 documents, a
// term in one of them gets ln(4 / 2) + 1, about 1.693, and a term in all three gets ln(1) + 1 = 1.
double Model::inverseDocumentFrequency(std::size_t term) const {
  const auto n = static_cast<double>(numDocuments_);
  return std::log((1.0 + n) / (1.0 + documentFrequencies_[term])) + 1.0;
}

// The document weight of a term under the current scheme, computed anew at each call so that a
// changed scheme takes effect at once. The first two schemes need no term totals and return before
// the check; the others read them.
double Model::idf(std::size_t term) const {
  using namespace WeightingScheme;
  if (document_ == NoDocumentWeight) return 1.0;
  if (document_ == InverseDocumentFrequency) return inverseDocumentFrequency(term);
  // The scheme can be switched by its setter on a model that was loaded without totals, so the
  // check is repeated here, before totals_ is indexed.
  checkTermTotals();
  const TermTotals& totals = totals_[term];
  const auto n = static_cast<double>(numDocuments_);
  const auto df = static_cast<double>(documentFrequencies_[term]);
  switch (document_) {
    // Scales the term's counts over the corpus to length 1: for counts 3 and 4 the squares sum to
    // 25 and the weight is 1 / 5 = 0.2.
    case Normal:
      return 1.0 / std::sqrt(totals.squaredCount);
    // The mean count over the documents that hold the term: counts 3 and 1 give 4 / 2 = 2.
    case GlobalFrequencyIdf:
      return totals.count / df;
    // The sum of p ln p equals (sum of f ln f) / gf - ln gf, so the stored totals suffice. One
    // occurrence in each of 2 documents gives 1 + (0 - ln 2) / ln 2 = 0, while a term found in a
    // single document gives 1. With one document ln n is 0 and would divide by zero, hence the
    // fixed 1.
    case Entropy:
      // sum of p ln p over the documents, p = f / gf.
      return n == 1.0 ? 1.0
                      : 1.0 + (totals.countLogCount / totals.count - std::log(totals.count)) /
                                  std::log(n);
    // Reached by the probabilistic scheme, the one value left. With 4 documents, a term in 1 of
    // them gets ln 3 and a term in 3 gets ln(1 / 3), which is negative. A term in all of them
    // would need the logarithm of 0, so it gets 0.
    default:
      return df == n ? 0.0 : std::log((n - df) / df);
  }
}

// Throws if the current document weighting needs the term totals and the model has none. The
// outcome depends on document_, so callers set the weighting first.
void Model::checkTermTotals() const {
  if (totals_.empty() && document_ != WeightingScheme::NoDocumentWeight &&
      document_ != WeightingScheme::InverseDocumentFrequency)
    throwBadModelInput("The tf-idf model's document holds no term totals for the " +
                       toUtf8(kDocumentSchemes[document_]) + " weighting.");
}

// The column order here is the one ofVocabulary expects when it reads the rows back; the two must
// change together.
std::vector<std::vector<double>> Model::totalRows() const {
  std::vector<std::vector<double>> rows;
  for (const TermTotals& totals : totals_)
    rows.push_back({totals.count, totals.squaredCount, totals.countLogCount});
  return rows;
}

// Splits new documents with the rules of the fit and counts the vocabulary terms in each. Terms
// outside the vocabulary are dropped, but a document without known terms still gets an empty row,
// so row i belongs to document i.
std::vector<TermCounts> Model::countsOf(const std::vector<std::wstring>& documents) const {
  const TermExtractor extractor(rules_);
  const StringVector& vocabulary = colNames();
  std::vector<TermCounts> counts;
  for (const std::wstring& document : documents) {
    TermCounts row;
    for (const std::wstring& term : extractor.terms(document)) {
      // lower_bound gives the first vocabulary term not less than the sought one, which may be a
      // different term or the end; both are tested before the position is counted.
      const auto found =
          std::lower_bound(vocabulary.begin(), vocabulary.end(), term,
                           [](const WString& a, const std::wstring& b) { return a < b; });
      if (found != vocabulary.end() && *found == term)
        ++row[static_cast<std::size_t>(found - vocabulary.begin())];
    }
    counts.push_back(std::move(row));
  }
  return counts;
}

// Turns counts into weights: local weight times document weight, then the optional scaling of each
// row. Fitted and new documents both come through here, so they are weighted alike.
std::vector<TermWeights> Model::weights(const std::vector<TermCounts>& counts) const {
  std::vector<TermWeights> rows;
  rows.reserve(counts.size());
  for (const TermCounts& row : counts) {
    TermWeights weights;
    weights.reserve(row.size());
    // The largest count among the row's vocabulary terms, used by the augmented scheme. In an
    // empty row it stays 0, but then there is no entry to divide by it.
    int largest = 0;
    for (const auto& entry : row) largest = std::max(largest, entry.second);
    double squares = 0.0;
    for (const auto& [term, count] : row) {
      const auto f = static_cast<double>(count);
      // For a count of 2 in a row whose largest count is 4, the local weight is 1 as binary, 1 +
      // ln 2 or about 1.693 as logarithmic, 0.5 + 0.5 * 2 / 4 = 0.75 as augmented, and 2 as raw
      // count.
      const double tf = term_ == WeightingScheme::BinaryCount ? 1.0
                        : term_ == WeightingScheme::LogCount  ? 1.0 + std::log(f)
                        : term_ == WeightingScheme::AugmentedNormalizedCount
                            ? 0.5 + 0.5 * f / largest
                            : f;
      weights.emplace_back(term, tf * idf(term));
      squares += weights.back().second * weights.back().second;
    }
    // Weights 3 and 4 have length 5 and become 0.6 and 0.8. A row that is empty, or whose weights
    // are all 0 as for terms found in each document under the probabilistic scheme, has length 0
    // and is left as it is instead of being divided by zero.
    if (normalization_ == WeightingScheme::UnitLength && squares > 0.0) {
      const double length = std::sqrt(squares);
      for (auto& entry : weights) entry.second /= length;
    }
    rows.push_back(std::move(weights));
  }
  return rows;
}

// Gives one column per vocabulary term and one row per document, whatever terms the documents
// contain.
DataFrame Model::transform(const DataFrame& documents) const {
  const std::vector<TermWeights> rows = weights(countsOf(corpusOf(documents)));
  // The sparse rows are spread over columns that start at 0, so a term missing from a document
  // keeps the weight 0. Memory grows with documents times vocabulary size.
  std::vector<std::vector<double>> columns(colNames().size(),
                                           std::vector<double>(rows.size(), 0.0));
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (const auto& [term, weight] : rows[row]) columns[term][row] = weight;
  DataFrame frame;
  for (std::size_t term = 0; term < columns.size(); ++term)
    frame.append(DataFrameColumn(colNames()[term], Vector(std::move(columns[term]))));
  return frame;
}

// Wraps the column in a one-column frame, so a numeric column is refused by the search for a text
// column.
DataFrame Model::transform(const DataFrameColumn& documents) const {
  return transform(tableOf({documents}));
}

// Validity is tested by running the whole transform and discarding its result, so a call costs as
// much as the transform itself.
bool Model::isValid(const DataFrame& documents) const {
  return succeeds([&] { transform(documents); });
}

bool Model::isValid(const DataFrameColumn& documents) const {
  return succeeds([&] { transform(documents); });
}

// The idf column follows the current document weighting, not the one at the fit. It throws through
// idf if that weighting needs totals the model lacks.
DataFrame Model::getVocabulary() const {
  std::vector<double> idfs;
  for (std::size_t term = 0; term < colNames().size(); ++term) idfs.push_back(idf(term));
  return tableOf({DataFrameColumn(L"term", colNames()),
                  DataFrameColumn(L"documentFrequency", IntVector(documentFrequencies_)),
                  DataFrameColumn(L"idf", Vector(std::move(idfs)))});
}

// Adds the corpus count of each term, summed over the fitted rows, and the share of documents
// holding it: a term in 3 of 12 documents has the share 0.25.
DataFrame Model::getDetailedVocabulary() const {
  std::vector<int> counts(colNames().size(), 0);
  for (const TermCounts& row : fittedCounts_)
    for (const auto& [term, count] : row) counts[term] += count;
  std::vector<double> shares;
  std::vector<double> idfs;
  for (std::size_t term = 0; term < colNames().size(); ++term) {
    shares.push_back(static_cast<double>(documentFrequencies_[term]) /
                     static_cast<double>(numDocuments_));
    idfs.push_back(idf(term));
  }
  return tableOf({DataFrameColumn(L"term", colNames()),
                  DataFrameColumn(L"count", IntVector(std::move(counts))),
                  DataFrameColumn(L"documentFrequency", IntVector(documentFrequencies_)),
                  DataFrameColumn(L"documentShare", Vector(std::move(shares))),
                  DataFrameColumn(L"idf", Vector(std::move(idfs)))});
}

// One row per fitted document, numbered from 1. The number of terms comes from the totals recorded
// at the fit and includes terms left out of the vocabulary; the other two columns count vocabulary
// terms. For a, a, b, x with x left out they read 4, 3 and 2. A model rebuilt from a document has
// no fitted rows, so the table is empty.
DataFrame Model::getDocInfo() const {
  std::vector<int> documents;
  std::vector<int> vocabularyTerms;
  std::vector<int> distinct;
  for (std::size_t d = 0; d < fittedCounts_.size(); ++d) {
    documents.push_back(static_cast<int>(d + 1));
    int total = 0;
    for (const auto& entry : fittedCounts_[d]) total += entry.second;
    vocabularyTerms.push_back(total);
    distinct.push_back(static_cast<int>(fittedCounts_[d].size()));
  }
  return tableOf({DataFrameColumn(L"document", IntVector(std::move(documents))),
                  DataFrameColumn(L"numTerms", IntVector(fittedTermTotals_)),
                  DataFrameColumn(L"numVocabularyTerms", IntVector(std::move(vocabularyTerms))),
                  DataFrameColumn(L"numDistinctTerms", IntVector(std::move(distinct)))});
}

// The dense table of fitted counts: one row per document and, after the number column, one column
// per term, with 0 where the sparse row has no entry.
DataFrame Model::getTermCountInfo() const {
  std::vector<int> documents(fittedCounts_.size());
  std::iota(documents.begin(), documents.end(), 1);
  DataFrame frame = tableOf({DataFrameColumn(L"document", IntVector(std::move(documents)))});
  for (std::size_t term = 0; term < colNames().size(); ++term) {
    std::vector<int> column;
    for (const TermCounts& row : fittedCounts_) {
      const auto found = row.find(term);
      column.push_back(found == row.end() ? 0 : found->second);
    }
    frame.append(DataFrameColumn(colNames()[term], IntVector(std::move(column))));
  }
  return frame;
}

// Ranks terms by weight, summed over the fitted documents if document is 0, or taken from one
// document, numbered from 1. The result may have fewer than numTerms rows.
DataFrame Model::getTopTermsInfo(int numTerms, int document) const {
  if (numTerms < 1) throwBadModelInput("The number of top terms must be at least 1.");
  if (document < 0 || static_cast<std::size_t>(document) > fittedCounts_.size())
    throwBadModelInput("The document must lie within 0 and " +
                       std::to_string(fittedCounts_.size()) + ".");
  const std::vector<TermWeights> rows = weights(fittedCounts_);
  std::vector<double> total(colNames().size(), 0.0);
  for (std::size_t d = 0; d < rows.size(); ++d) {
    if (document != 0 && static_cast<std::size_t>(document) != d + 1) continue;
    for (const auto& [term, weight] : rows[d]) total[term] += weight;
  }
  std::vector<std::size_t> order(total.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable and starts from vocabulary order, so terms of equal weight come out
  // alphabetically and the result can be repeated.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return total[a] > total[b]; });
  StringVector terms;
  std::vector<double> values;
  for (std::size_t i = 0; i < order.size() && terms.size() < static_cast<std::size_t>(numTerms);
       ++i) {
    // Totals descend from here on, so the first one that is not positive ends the list. Totals of
    // 0.5, 0 and 0.9 give two rows, 0.9 and 0.5, even if three were asked for.
    if (!(total[order[i]] > 0.0)) break;
    terms.push_back(colNames()[order[i]]);
    values.push_back(total[order[i]]);
  }
  return tableOf(
      {DataFrameColumn(L"term", terms), DataFrameColumn(L"weight", Vector(std::move(values)))});
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrame vocabulary = getVocabulary();
  vocabulary.setName(L"vocabulary");
  DataFrame documents = getDocInfo();
  documents.setName(L"documents");
  DataFrameVector frames;
  frames.push_back(std::move(vocabulary));
  frames.push_back(std::move(documents));
  return frames;
}

WString Model::toKelvo() const {
  web::json::value document = web::json::value::object(true);
  writeWeighting(document, term_, document_, normalization_);
  return serializedDocument(document);
}

void Model::fromKelvoString(const WString& text) {
  readWeighting(KelvoSettings(text), term_, document_, normalization_);
}

// Writes what ofDocument reads. The per-document counts are left out, so a model read back can
// transform and list its vocabulary but reports no fitted documents.
WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TEXT_MINING, Kelvo::ModelAlgorithm::TF_IDF, getName(),
                    getModelName(), colNames());
  document["documentFrequencies"] =
      jsonNumbers(std::vector<double>(documentFrequencies_.begin(), documentFrequencies_.end()));
  document["numDocuments"] = web::json::value::number(static_cast<double>(numDocuments_));
  // The field is omitted instead of written empty; ofDocument treats its absence as no totals.
  if (!totals_.empty()) document["termTotals"] = jsonNumberLists(totalRows());
  // The settings are stored as text in the model and parsed here, so that they nest as an object
  // and not as a quoted string.
  document["settings"] = web::json::value::parse(toUtf8(settingsText_));
  document["weighting"] = web::json::value::parse(toUtf8(toKelvo()));
  return serializedDocument(document);
}

Model& Model::setWeightingSchemeTerm(WeightingScheme::Term scheme) {
  term_ = checkedScheme(scheme, kTermSchemes);
  return *this;
}

// Accepts a scheme even if the model has no totals for it; the error then comes from idf when a
// weight is first needed.
Model& Model::setWeightingSchemeDocument(WeightingScheme::Document scheme) {
  document_ = checkedScheme(scheme, kDocumentSchemes);
  return *this;
}

Model& Model::setWeightingSchemeNormalization(WeightingScheme::Normalization scheme) {
  normalization_ = checkedScheme(scheme, kNormalizationSchemes);
  return *this;
}

// Resets the weighting and leaves the vocabulary and frequencies alone. The document weighting it
// sets works without term totals, so it also suits a model loaded without them.
void Model::reset() {
  term_ = WeightingScheme::RawCount;
  document_ = WeightingScheme::InverseDocumentFrequency;
  normalization_ = WeightingScheme::UnitLength;
}

// Translates the settings into the form the extractor uses. Phrases, stop words, term lists and
// synonyms are lower-cased here, while the class tokens are passed on as given. The settings keep
// their own spelling, so toKelvo writes them back unchanged.
TermRules Estimator::rules() const {
  TermRules rules;
  rules.startPhrase = lowerCased(startPhrase_);
  rules.endPhrase = lowerCased(endPhrase_);
  rules.emailToken = emailToken_;
  rules.urlToken = urlToken_;
  rules.moneyToken = moneyToken_;
  rules.numberToken = numberToken_;
  // Removals apply to the default stop words alone. The extra ones are merged afterwards, so a
  // word that is both removed and added ends up as a stop word.
  const std::unordered_set<std::wstring> removed = lowerCasedSet(removedStopwords_);
  for (const std::wstring& word : defaultStopwords())
    if (!removed.count(word)) rules.stopwords.insert(word);
  rules.stopwords.merge(lowerCasedSet(extraStopwords_));
  rules.exclusions = lowerCasedSet(exclusionTerms_);
  rules.inclusions = lowerCasedSet(inclusionTerms_);
  for (const auto& [phrase, replacement] : phraseReplacements_)
    rules.phraseReplacements.emplace_back(lowerCased(phrase), lowerCased(replacement));
  // Turns the map from term to synonyms around, so that a synonym leads to its term: "car" with
  // "Auto" and "automobile" gives auto to car and automobile to car. A synonym listed under two
  // terms keeps the one that comes last in the map's order.
  for (const auto& [term, synonyms] : synonyms_)
    for (const WString& synonym : synonyms)
      rules.termOfSynonym[lowerCased(synonym)] = lowerCased(term);
  rules.maxTermLength = static_cast<std::size_t>(maxTermLength_);
  rules.minStemmedTermLength = static_cast<std::size_t>(minStemmedTermLength_);
  rules.stem = preprocessing_ == 1;
  return rules;
}

// Splits and counts the documents, selects the vocabulary, then renumbers the counts by vocabulary
// position. Two passes are needed because a term's document frequency is not known until the last
// document is read.
Model Estimator::fitted(const std::vector<std::wstring>& documents) const {
  if (documents.empty()) throwBadModelInput("The corpus has no documents.");
  const TermRules termRules = rules();
  const TermExtractor extractor(termRules);
  // Per term: documents holding it, count over the corpus.
  std::unordered_map<std::wstring, std::pair<int, int>> seen;
  std::vector<std::unordered_map<std::wstring, int>> documentTerms;
  std::vector<int> totals;
  for (const std::wstring& document : documents) {
    const std::vector<std::wstring> terms = extractor.terms(document);
    // The total is taken before the vocabulary is chosen, so it counts each extracted term,
    // including those dropped later.
    totals.push_back(static_cast<int>(terms.size()));
    std::unordered_map<std::wstring, int> counts;
    for (const std::wstring& term : terms) ++counts[term];
    // counts holds a term once per document, so adding 1 here counts documents, while adding count
    // sums the occurrences.
    for (const auto& [term, count] : counts) {
      ++seen[term].first;
      seen[term].second += count;
    }
    documentTerms.push_back(std::move(counts));
  }
  const auto n = static_cast<double>(documents.size());
  std::vector<std::wstring> candidates;
  for (const auto& [term, stats] : seen) {
    // The limits are shares of the corpus, and both ends are included. With 10 documents, a
    // minimum of 0.15 and a maximum of 0.85 keep the terms found in 2 to 8 documents.
    if (stats.first <= maxDocumentFrequency_ * n && stats.first >= minDocumentFrequency_ * n)
      candidates.push_back(term);
  }
  // The hash map gives its terms in no fixed order. Sorting them first makes the vocabulary
  // independent of that order and settles ties in the cut below.
  std::sort(candidates.begin(), candidates.end());
  // A limit of 0 means no limit. Otherwise the most frequent terms stay, ties going to the
  // alphabetically first: with b counted 5 times, a and c 3 times each and a limit of 2, b and a
  // remain. The second sort restores the alphabetical order that the binary search in countsOf
  // needs.
  if (maxVocabulary_ > 0 && candidates.size() > static_cast<std::size_t>(maxVocabulary_)) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const std::wstring& a, const std::wstring& b) {
                       return seen[a].second > seen[b].second;
                     });
    candidates.resize(static_cast<std::size_t>(maxVocabulary_));
    std::sort(candidates.begin(), candidates.end());
  }
  if (candidates.empty()) throwBadModelInput("No term of the corpus is left for the vocabulary.");
  StringVector vocabulary;
  std::vector<int> frequencies;
  std::unordered_map<std::wstring, std::size_t> position;
  for (const std::wstring& term : candidates) {
    // The position is the vocabulary's size before the term is appended, which makes it the term's
    // index.
    position[term] = vocabulary.size();
    vocabulary.push_back(wide(term));
    frequencies.push_back(seen[term].first);
  }
  std::vector<TermCounts> counts;
  for (const auto& terms : documentTerms) {
    TermCounts row;
    for (const auto& [term, count] : terms) {
      // Terms dropped from the vocabulary have no position and are left out of the row. A document
      // may lose all its terms this way and still keeps its row.
      const auto found = position.find(term);
      if (found != position.end()) row[found->second] = count;
    }
    counts.push_back(std::move(row));
  }
  // The complete settings text goes into the model so that a saved model can rebuild the same term
  // rules. The weighting is copied separately below, because it can be changed on the model.
  Model model(termRules, toKelvo(), std::move(vocabulary), std::move(frequencies),
              std::move(counts), std::move(totals));
  model.setName(getName());
  model.term_ = term_;
  model.document_ = document_;
  model.normalization_ = normalization_;
  return model;
}

Model Estimator::fit(const DataFrame& documents) { return fitted(corpusOf(documents)); }

Model Estimator::fit(const DataFrameColumn& documents) const {
  return fitted(columnDocuments(documents));
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& documents) const {
  return std::make_shared<Model>(fitted(corpusOf(documents)));
}

// Writes each setting that fromKelvoString reads, including those never changed, so the saved text
// does not depend on the defaults in force when it is read.
WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object(true);
  document["startPhrase"] = jsonText(startPhrase_);
  document["endPhrase"] = jsonText(endPhrase_);
  document["emailToken"] = jsonText(emailToken_);
  document["urlToken"] = jsonText(urlToken_);
  document["moneyToken"] = jsonText(moneyToken_);
  document["numberToken"] = jsonText(numberToken_);
  document["maxDocumentFrequency"] = web::json::value::number(maxDocumentFrequency_);
  document["minDocumentFrequency"] = web::json::value::number(minDocumentFrequency_);
  document["maxTermLength"] = web::json::value::number(maxTermLength_);
  document["minStemmedTermLength"] = web::json::value::number(minStemmedTermLength_);
  document["maxVocabulary"] = web::json::value::number(maxVocabulary_);
  document["preprocessing"] = web::json::value::number(preprocessing_);
  document["removedDefaultStopwords"] = jsonTexts(removedStopwords_);
  document["stopwordsExtraTerms"] = jsonTexts(extraStopwords_);
  document["exclusionTerms"] = jsonTexts(exclusionTerms_);
  document["exclusiveInclusionTerms"] = jsonTexts(inclusionTerms_);
  document["phraseReplacements"] = jsonObject(phraseReplacements_, jsonText);
  document["synonyms"] = jsonObject(synonyms_, jsonTexts);
  writeWeighting(document, term_, document_, normalization_);
  return serializedDocument(document);
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Values are read into a copy, which replaces this estimator at the very end. If a setting is
  // refused halfway, the estimator stays as it was.
  Estimator read = *this;
  settings.read(L"startPhrase", read.startPhrase_);
  settings.read(L"endPhrase", read.endPhrase_);
  settings.read(L"emailToken", read.emailToken_);
  settings.read(L"urlToken", read.urlToken_);
  settings.read(L"moneyToken", read.moneyToken_);
  settings.read(L"numberToken", read.numberToken_);
  // The shares pass through a local and the setter, so text is held to the same range from 0 to 1
  // as a direct call.
  double share = read.maxDocumentFrequency_;
  settings.read(L"maxDocumentFrequency", share);
  read.setMaxDocumentFrequency(share);
  share = read.minDocumentFrequency_;
  settings.read(L"minDocumentFrequency", share);
  read.setMinDocumentFrequency(share);
  settings.readAtLeast(L"maxTermLength", 1, read.maxTermLength_);
  settings.readAtLeast(L"minStemmedTermLength", 0, read.minStemmedTermLength_);
  settings.readAtLeast(L"maxVocabulary", 0, read.maxVocabulary_);
  int preprocessing = read.preprocessing_;
  settings.read(L"preprocessing", preprocessing);
  read.setPreprocessing(preprocessing);
  settings.read(L"removedDefaultStopwords", read.removedStopwords_);
  settings.read(L"stopwordsExtraTerms", read.extraStopwords_);
  settings.read(L"exclusionTerms", read.exclusionTerms_);
  settings.read(L"exclusiveInclusionTerms", read.inclusionTerms_);
  // Two spellings of the key feed the same map of replacements.
  settings.read(L"phraseReplacements", read.phraseReplacements_);
  settings.read(L"phraseReplacement", read.phraseReplacements_);
  settings.read(L"synonyms", read.synonyms_);
  readWeighting(settings, read.term_, read.document_, read.normalization_);
  *this = std::move(read);
}

// A fraction of the documents, not a percentage or a count: 0.5 keeps terms found in at most half
// of them.
Estimator& Estimator::setMaxDocumentFrequency(double value) {
  maxDocumentFrequency_ = checkedShare(value, 1.0, "maximum document frequency");
  return *this;
}

Estimator& Estimator::setMinDocumentFrequency(double value) {
  minDocumentFrequency_ = checkedShare(value, 1.0, "minimum document frequency");
  return *this;
}

Estimator& Estimator::setMaxTermLength(int value) {
  maxTermLength_ = checkedCount(value, 1, "maximum term length");
  return *this;
}

Estimator& Estimator::setMinStemmedTermLength(int value) {
  minStemmedTermLength_ = checkedCount(value, 0, "minimum stemmed term length");
  return *this;
}

// 0 is allowed and stands for a vocabulary without a size limit.
Estimator& Estimator::setMaxVocabulary(int value) {
  maxVocabulary_ = checkedCount(value, 0, "maximum vocabulary");
  return *this;
}

Estimator& Estimator::setPreprocessing(int value) {
  if (value != 0 && value != 1)
    throwBadModelInput("The preprocessing is 0 (none) or 1 (stemming).");
  preprocessing_ = value;
  return *this;
}

// Looks the phrase up exactly as it was set. The lower-casing happens in rules(), so a phrase set
// as "New York" is not found as "new york". The reference returned points into the estimator's own
// map.
const WString& Estimator::getPhraseReplacement(const WString& phrase) const {
  const auto found = phraseReplacements_.find(phrase);
  if (found == phraseReplacements_.end())
    throwBadModelInput("No replacement of the phrase " + quoted(phrase) + ".");
  return found->second;
}

Estimator& Estimator::setPhraseReplacement(const WString& phrase, const WString& replacement) {
  phraseReplacements_[phrase] = replacement;
  return *this;
}

const StringVector& Estimator::getSynonyms(const WString& term) const {
  const auto found = synonyms_.find(term);
  if (found == synonyms_.end()) throwBadModelInput("No synonyms of the term " + quoted(term) + ".");
  return found->second;
}

// Replaces the list kept for the term; synonyms given earlier for it are not added to.
Estimator& Estimator::setSynonyms(const WString& term, const StringVector& synonyms) {
  synonyms_[term] = synonyms;
  return *this;
}

WString Estimator::getWeightingSchemeTermString(WeightingScheme::Term scheme) {
  return schemeName(scheme, kTermSchemes);
}

WString Estimator::getWeightingSchemeDocumentString(WeightingScheme::Document scheme) {
  return schemeName(scheme, kDocumentSchemes);
}

WString Estimator::getWeightingSchemeNormalizationString(WeightingScheme::Normalization scheme) {
  return schemeName(scheme, kNormalizationSchemes);
}

}  // namespace TfIdf

namespace LatentSemanticAnalysis {
namespace {

namespace words = kelvo::keywordtables;

// The settings that turn on the fit's importance evaluations, as the
// estimator reads them and the model document keeps them.
constexpr const wchar_t* kConceptImportanceKey =
    words::listedWord(words::kBooleanParameterNames, L"computeConceptImportance");
constexpr const wchar_t* kTermImportanceKey =
    words::listedWord(words::kBooleanParameterNames, L"computeTermImportance");

// The importance setting of a model document; absent is off.
bool documentSetting(const web::json::value& document, const wchar_t* key) {
  const std::string name = toUtf8(key);
  if (!document.has_field(name)) return false;
  // The value must be a JSON boolean: a number such as 1 or a text such as "true" is refused
  // instead of being converted.
  if (!document.at(name).is_boolean())
    throwBadModelInput("The model document's " + quoted(key) + " is not true or false.");
  return document.at(name).as_bool();
}

}  // namespace

// singularValues_ may be longer than concepts_: the values beyond the kept concepts are held so
// that percentages can refer to the whole decomposition. Each row of loadings_ belongs to one term
// and has concepts_ entries.
Model::Model(StringVector terms, std::vector<double> singularValues, std::size_t concepts,
             std::vector<std::vector<double>> loadings)
    : TextModel(std::move(terms)),
      singularValues_(std::move(singularValues)),
      concepts_(concepts),
      loadings_(std::move(loadings)) {}

// Takes the number of concepts from the first row, then requires one row per term, all rows of
// equal length, and at least as many singular values as concepts. Three terms with two loadings
// each thus need two or more singular values. The later loops index these tables without further
// checks.
Model Model::ofLoadings(StringVector terms, std::vector<double> singularValues,
                       std::vector<std::vector<double>> loadings) {
  const std::size_t concepts = loadings.empty() ? 0 : loadings.front().size();
  const bool consistent =
      loadings.size() == terms.size() && concepts >= 1 && concepts <= singularValues.size() &&
      std::all_of(loadings.begin(), loadings.end(),
                  [&](const std::vector<double>& row) { return row.size() == concepts; });
  if (!consistent)
    throwBadModelInput("The latent semantic analysis model document is inconsistent.");
  return Model(std::move(terms), std::move(singularValues), concepts, std::move(loadings));
}

Model Model::ofDocument(const web::json::value& document) {
  Model model =
      ofLoadings(documentTexts(document, "colNames"), documentNumbers(document, "singularValues"),
                 documentNumberLists(document, "loadings"));
  model.computeConceptImportance_ = documentSetting(document, kConceptImportanceKey);
  model.computeTermImportance_ = documentSetting(document, kTermImportanceKey);
  return model;
}

// Accepts a model over term columns only. Any weighting or normalization named in the document is
// refused, since transform would not apply it.
Model Model::ofPmml(const PmmlTextModel& pmml) {
  // The table's values are taken as they are: no weighting applies.
  const bool unweighted = std::strcmp(pmml.localTermWeights, "termFrequency") == 0 &&
                          std::strcmp(pmml.globalTermWeights, "none") == 0 &&
                          std::strcmp(pmml.documentNormalization, "none") == 0;
  if (pmml.algorithm != Kelvo::ModelAlgorithm::LSA || pmml.documentField || !unweighted)
    throwBadModelInput("The PMML text model is no latent semantic analysis of term columns.");
  Model model = ofLoadings(pmml.terms, pmml.singularValues, pmml.termConcepts);
  model.setModelName(pmml.modelName);
  return model;
}

// Another PMML consumer reads a text model over the term columns, taken
// as they are (no local or global weight, no normalization); the
// projection onto the concepts, the transform, is only in the
// "termConceptMatrix" Extension (V_k, one row per term), with the
// "singularValues".
WString Model::modelPMML() const {
  PmmlTextModel pmml;
  pmml.modelName = getModelName();
  pmml.algorithm = Kelvo::ModelAlgorithm::LSA;
  pmml.documentField = false;
  pmml.terms = colNames();
  pmml.singularValues = singularValues_;
  pmml.termConcepts = loadings_;
  return textModelPmml(pmml);
}

StringVector Model::conceptNames() const {
  StringVector names;
  // Names count from 1 while the loadings' columns count from 0, so concept1 is column 0.
  for (std::size_t k = 1; k <= concepts_; ++k) names.push_back(L"concept" + std::to_wstring(k));
  return names;
}

// A frame without columns passes unchecked, which lets the reports below ask for a table without
// having the training data. Otherwise each model term must be present as a column; extra columns
// do no harm, and the values are not read.
void Model::checkTerms(const DataFrame& terms) const {
  if (terms.getNumCols() == 0) return;
  for (const WString& name : colNames()) {
    if (!terms.isColumn(name))
      throwBadModelInput("The frame lacks the model's term " + quoted(name) + ".");
  }
}

// Multiplies the documents by the loadings, without centring the columns or dividing by the
// singular values. A document with the values 1 and 2 and loadings 0.6 and 0.8 for a concept
// scores 0.6 + 1.6 = 2.2. The columns of x must be in the order of the model's terms, because the
// term index is shared with loadings_.
DataFrame Model::transform(const DataFrame& documents) const {
  const NumericRows x = numericRows(modelColumns(documents, colNames()), "documents");
  const StringVector names = conceptNames();
  DataFrame frame;
  for (std::size_t k = 0; k < concepts_; ++k) {
    std::vector<double> column(x.rows, 0.0);
    for (std::size_t row = 0; row < x.rows; ++row)
      for (std::size_t term = 0; term < x.cols; ++term)
        column[row] += x.at(row, term) * loadings_[term][k];
    frame.append(DataFrameColumn(names[k], Vector(std::move(column))));
  }
  return frame;
}

// Covers each singular value, not just those of the kept concepts. A concept's share is its
// squared value over the sum of squares: the values 3 and 1 sum to 10 and give 90 and 10 percent,
// cumulating to 90 and 100.
DataFrame Model::getConceptImportance() const {
  double total = 0.0;
  for (double value : singularValues_) total += value * value;
  std::vector<int> concepts;
  std::vector<double> percents;
  std::vector<double> cumulative;
  double sum = 0.0;
  for (std::size_t k = 0; k < singularValues_.size(); ++k) {
    concepts.push_back(static_cast<int>(k + 1));
    percents.push_back(100.0 * singularValues_[k] * singularValues_[k] / total);
    sum += percents.back();
    cumulative.push_back(sum);
  }
  return tableOf({DataFrameColumn(L"concept", IntVector(std::move(concepts))),
                  DataFrameColumn(L"singularValue", Vector(singularValues_)),
                  DataFrameColumn(L"percentExplained", Vector(std::move(percents))),
                  DataFrameColumn(L"cumulativePercent", Vector(std::move(cumulative)))});
}

// A term's importance is the length of its loadings after each is scaled by its singular value.
// Loadings 0.6 and 0.8 with singular values 5 and 2 give 3 and 1.6, so the importance is the root
// of 11.56, or 3.4. The frame serves to check the names and does not affect the numbers.
DataFrame Model::getTermImportance(const DataFrame& terms) const {
  checkTerms(terms);
  std::vector<double> importance;
  for (const auto& loadings : loadings_) {
    double squares = 0.0;
    for (std::size_t k = 0; k < concepts_; ++k)
      squares += std::pow(loadings[k] * singularValues_[k], 2);
    importance.push_back(std::sqrt(squares));
  }
  return tableOf({DataFrameColumn(L"term", colNames()),
                  DataFrameColumn(L"importance", Vector(std::move(importance)))});
}

DataFrame Model::getTermConceptMatrix(const DataFrame& terms) const {
  checkTerms(terms);
  DataFrame frame = tableOf({DataFrameColumn(L"term", colNames())});
  const StringVector names = conceptNames();
  for (std::size_t k = 0; k < concepts_; ++k) {
    std::vector<double> column;
    for (const auto& loadings : loadings_) column.push_back(loadings[k]);
    frame.append(DataFrameColumn(names[k], Vector(std::move(column))));
  }
  return frame;
}

// Available if the setting was on at the fit or in the model document. It lists the kept concepts
// only, but their percentages still refer to the whole decomposition, so the last cumulative value
// can stay below 100.
DataFrame Model::reportedConceptImportance() const {
  if (!computeConceptImportance_)
    throwBadModelInput("The evaluation 'conceptImportance' needs the setting " +
                       quoted(kConceptImportanceKey) + ".");
  const DataFrame all = getConceptImportance();
  std::vector<std::size_t> concepts(concepts_);
  std::iota(concepts.begin(), concepts.end(), std::size_t{0});
  return frameRows(all, concepts);
}

DataFrame Model::reportedTermImportance() const {
  if (!computeTermImportance_)
    throwBadModelInput("The evaluation 'termImportance' needs the setting " +
                       quoted(kTermImportanceKey) + ".");
  // The empty frame skips the name check, as the training table is no longer at hand.
  return getTermImportance(DataFrame());
}

// The transform with a leading column of document numbers from 1, in the order of the rows given.
DataFrame Model::getDocumentConceptMatrix(const DataFrame& documents) const {
  const DataFrame concepts = transform(documents);
  std::vector<int> numbers(concepts.getNumRows());
  std::iota(numbers.begin(), numbers.end(), 1);
  DataFrame frame = tableOf({DataFrameColumn(L"document", IntVector(std::move(numbers)))});
  for (std::size_t k = 0; k < concepts.getNumCols(); ++k) frame.append(concepts(Util::all, k));
  return frame;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrame concepts = getConceptImportance();
  concepts.setName(L"concepts");
  DataFrame terms = getTermConceptMatrix(DataFrame());
  terms.setName(L"terms");
  DataFrameVector frames;
  frames.push_back(std::move(concepts));
  frames.push_back(std::move(terms));
  return frames;
}

WString Model::toKelvo() const {
  web::json::value document = web::json::value::object(true);
  document["numConcepts"] = web::json::value::number(static_cast<int>(concepts_));
  return serializedDocument(document);
}

// A fitted decomposition has no settings to change: the text goes to KelvoSettings, and nothing
// from it is stored in the model.
void Model::fromKelvoString(const WString& text) { KelvoSettings{text}; }

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TEXT_MINING, Kelvo::ModelAlgorithm::LSA, getName(),
                    getModelName(), colNames());
  document["singularValues"] = jsonNumbers(singularValues_);
  document["loadings"] = jsonNumberLists(loadings_);
  // The flags are written only when on, which matches documentSetting reading an absent flag as
  // off.
  if (computeConceptImportance_)
    document[toUtf8(kConceptImportanceKey)] = web::json::value::boolean(true);
  if (computeTermImportance_)
    document[toUtf8(kTermImportanceKey)] = web::json::value::boolean(true);
  return serializedDocument(document);
}

// Decomposes a table with one row per document and one column per term, keeps the leading concepts
// and stores their right singular vectors as loadings. The singular values are all passed on to
// the model.
Model Estimator::fit(const DataFrame& table) {
  const NumericRows x = numericRows(table, "term-document table");
  const SVD svd(
      Matrix(static_cast<int>(x.rows), static_cast<int>(x.cols), Vector(x.values), ColumnMajor));
  std::vector<double> values = svd.getSingularValues().items();
  double total = 0.0;
  for (double value : values) total += value * value;
  // A table of zeros would make the percentages divide by zero. Written as a negation, the test
  // catches a NaN total too.
  if (!(total > 0.0)) throwBadModelInput("The term-document table has no values to decompose.");
  std::size_t concepts = 0;
  // Adds concepts from the largest singular value down until the values or the allowed number run
  // out, a value is 0, or the wanted percentage is reached. Singular values 3 and 1 explain 90 and
  // 10 percent, so a minimum of 80 keeps one concept and 95 keeps two. The factor just under 1
  // stops rounding at, say, 100 percent from pulling in one more concept.
  for (double explained = 0.0; concepts < values.size() &&
                               concepts < static_cast<std::size_t>(maxConcepts_) &&
                               values[concepts] > 0.0 && explained < minPercent_ * (1.0 - 1e-12);) {
    explained += 100.0 * values[concepts] * values[concepts] / total;
    ++concepts;
  }
  // A minimum of 0 percent ends the loop before its first step; a model still needs one concept,
  // and ofLoadings would refuse one without.
  concepts = std::max<std::size_t>(concepts, 1);
  const Matrix& v = svd.getRightSingular();
  std::vector<std::vector<double>> loadings(x.cols, std::vector<double>(concepts));
  for (std::size_t k = 0; k < concepts; ++k) {
    // Each concept's sign: its largest loading positive.
    std::size_t largest = 0;
    for (std::size_t term = 0; term < x.cols; ++term) {
      if (std::abs(v(static_cast<int>(term), static_cast<int>(k))) >
          std::abs(v(static_cast<int>(largest), static_cast<int>(k))))
        largest = term;
    }
    const double sign = v(static_cast<int>(largest), static_cast<int>(k)) < 0.0 ? -1.0 : 1.0;
    for (std::size_t term = 0; term < x.cols; ++term)
      loadings[term][k] = sign * v(static_cast<int>(term), static_cast<int>(k));
  }
  Model model(table.getColNames(), std::move(values), concepts, std::move(loadings));
  model.setName(getName());
  model.computeConceptImportance_ = computeConceptImportance_;
  model.computeTermImportance_ = computeTermImportance_;
  return model;
}

// fit is not a const method, so a copy of the estimator does the fitting.
std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& table) const {
  return std::make_shared<Model>(Estimator(*this).fit(table));
}

WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object(true);
  document["maxNumConcepts"] = web::json::value::number(maxConcepts_);
  document["minPercentExplained"] = web::json::value::number(minPercent_);
  document[toUtf8(kConceptImportanceKey)] = web::json::value::boolean(computeConceptImportance_);
  document[toUtf8(kTermImportanceKey)] = web::json::value::boolean(computeTermImportance_);
  return serializedDocument(document);
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Values are read into locals first. The percentage is the one still to be checked at the end,
  // and its setter runs before the other assignments, so a refused value leaves the estimator
  // unchanged.
  int concepts = maxConcepts_;
  settings.readAtLeast(L"maxNumConcepts", 1, concepts);
  double percent = minPercent_;
  settings.read(L"minPercentExplained", percent);
  bool conceptImportance = computeConceptImportance_;
  settings.read(kConceptImportanceKey, conceptImportance);
  bool termImportance = computeTermImportance_;
  settings.read(kTermImportanceKey, termImportance);
  setMinPercentExplained(percent);
  maxConcepts_ = concepts;
  computeConceptImportance_ = conceptImportance;
  computeTermImportance_ = termImportance;
}

Estimator& Estimator::setComputeConceptImportance(bool on) {
  computeConceptImportance_ = on;
  return *this;
}

Estimator& Estimator::setComputeTermImportance(bool on) {
  computeTermImportance_ = on;
  return *this;
}

Estimator& Estimator::setMaxNumConcepts(int count) {
  maxConcepts_ = checkedCount(count, 1, "maximum number of concepts");
  return *this;
}

// Given in percent from 0 to 100, unlike the document frequency shares of the tf-idf estimator: 80
// asks for four fifths of the squared singular values, 0.8 for less than one percent.
Estimator& Estimator::setMinPercentExplained(double percent) {
  minPercent_ = checkedShare(percent, 100.0, "minimum percent explained");
  return *this;
}

}  // namespace LatentSemanticAnalysis

}  // namespace Vexaro::TextMining
