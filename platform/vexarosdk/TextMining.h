#pragma once
// Term-frequency / inverse-document-frequency vectorizing and latent
// semantic analysis.
//
// TfIdf: a corpus is the first text column of a frame (or one column), one
// document per row; TextTerms.h turns each document into terms. The
// vocabulary is the terms whose share of documents lies within the minimum
// and maximum document frequency, cut to the maxVocabulary (0: no limit)
// most frequent terms over the corpus (ties by term), in term order. A
// document's weights: a local weight of the term's count f in the document
// (raw: f; binary: 1; log: 1 + ln f; augmented normalized: 0.5 + 0.5 f /
// the document's largest count of a vocabulary term; 0 for an absent term)
// times a global weight of the term over the n fitted documents, df of
// them holding it, gf its count over them (none: 1; inverse:
// idf = ln((1 + n) / (1 + df)) + 1; normal: 1 / sqrt(sum of f^2); gf-idf:
// gf / df; entropy: 1 + sum of p ln p / ln n with p = f / gf, 1 when n = 1;
// probabilistic idf: ln((n - df) / df), 0 when df = n), the row scaled to
// unit Euclidean length unless the normalization is none. Preprocessing 1
// stems the terms (0, the default, does not).
//
// LatentSemanticAnalysis: a term-document table (documents in rows, terms
// in numeric columns, a tf-idf transform for instance) is decomposed by
// the thin singular value decomposition X = U S V' (LAPACK's dgesdd),
// without centering. The concepts are the first k singular directions: the
// fewest whose squared singular values reach minPercentExplained percent of
// their sum, at most maxNumConcepts. transform gives X V_k. With
// computeConceptImportance the fit reports its concepts' importance (the
// evaluation "conceptImportance": each concept's singular value and its
// percent of the sum of squared singular values), with
// computeTermImportance its terms' (the evaluation "termImportance": the
// length of each term's row of V_k S_k).

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/TextTerms.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <cpprest/json.h>

#include <map>

namespace Vexaro::TextMining {

namespace WeightingScheme {
enum Term : int { RawCount = 0, BinaryCount = 1, LogCount = 2, AugmentedNormalizedCount = 3 };
enum Document : int {
  NoDocumentWeight = 0,
  InverseDocumentFrequency = 1,
  Normal = 2,
  GlobalFrequencyIdf = 3,
  Entropy = 4,
  ProbabilisticIdf = 5
};
enum Normalization : int { NoNormalization = 0, UnitLength = 1 };
}  // namespace WeightingScheme

// A fitted text model over its vocabulary (the columns of its transform).
class TextModel : public Transformable {
 public:
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }

 protected:
  TextModel() = default;
  explicit TextModel(StringVector colNames) : colNames_(std::move(colNames)) {}
  const StringVector& colNames() const { return colNames_; }

 private:
  StringVector colNames_;
};

namespace TfIdf {

// The counts of one fitted document: term position in the vocabulary, count.
using TermCounts = std::map<std::size_t, int>;
// The weights of one document's terms: term position, weight.
using TermWeights = std::vector<std::pair<std::size_t, double>>;
// A vocabulary term's totals over the fitted documents, which its global
// weights need: sum of f, of f^2 and of f ln f (f its count in a document).
struct TermTotals {
  double count = 0.0;
  double squaredCount = 0.0;
  double countLogCount = 0.0;
};

class Model : public TextModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Columns "term", "documentFrequency", "idf" (the global weight).
  DataFrame getVocabulary() const;
  // The frames "vocabulary" and "documents".
  DataFrameVector toDataFrameVector() const;
  // One row per document, one column per vocabulary term.
  DataFrame transform(const DataFrame& documents) const override;
  DataFrame transform(const DataFrameColumn& documents) const;
  // Columns "term", "count" (over the fitted corpus), "documentFrequency",
  // "documentShare", "idf".
  DataFrame getDetailedVocabulary() const;
  // Per fitted document: "document" (from 1), "numTerms" (before the
  // vocabulary cut), "numVocabularyTerms", "numDistinctTerms".
  DataFrame getDocInfo() const;
  // Column "document", then one count column per vocabulary term.
  DataFrame getTermCountInfo() const;
  // Columns "term", "weight": the numTerms largest weights of the fitted
  // document (from 1), or of their sum over the corpus for document 0.
  DataFrame getTopTermsInfo(int numTerms, int document) const;
  // "weightingSchemeTerm", "weightingSchemeDocument",
  // "weightingSchemeNormalization" by their display names. They read back
  // by those names or by the model language's words: raw_frequency,
  // boolean, logarithmic, augnorm; binary (no global weight), inverse,
  // normal, gf_idf, entropy, prob_idf; cosine, none.
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  WeightingScheme::Term getWeightingSchemeTerm() const { return term_; }
  Model& setWeightingSchemeTerm(WeightingScheme::Term scheme);
  WeightingScheme::Document getWeightingSchemeDocument() const { return document_; }
  Model& setWeightingSchemeDocument(WeightingScheme::Document scheme);
  WeightingScheme::Normalization getWeightingSchemeNormalization() const { return normalization_; }
  Model& setWeightingSchemeNormalization(WeightingScheme::Normalization scheme);
  // A fitted model is valid; documents are when they transform.
  bool isValid() const { return true; }
  bool isValid(const DataFrame& documents) const;
  bool isValid(const DataFrameColumn& documents) const;
  // Back to the default weighting.
  void reset();
  // The model of its JSON document. The document holds no corpus: the
  // tables of the fitted documents come back empty.
  static Model ofDocument(const web::json::value& document);
  // The model of its PMML text model (no corpus either); idf weights in
  // the document that differ from the vocabulary's throw, and so does a
  // document weighting other than none or inverse without term totals.
  static Model ofPmml(const PmmlTextModel& pmml);
  // PMML names no entropy weighting: toPMML of such a model throws.

 private:
  friend class Estimator;
  Model(TermRules rules, WString settingsText, StringVector vocabulary,
        std::vector<int> documentFrequencies, std::vector<TermCounts> fittedCounts,
        std::vector<int> fittedTermTotals);
  // The model read from a document: its settings, vocabulary, document
  // frequencies, number of fitted documents and term totals (none in a
  // document written before they were kept), checked.
  static Model ofVocabulary(const WString& settingsText, StringVector vocabulary,
                            const std::vector<double>& documentFrequencies, double numDocuments,
                            const std::vector<std::vector<double>>& totals);
  WString modelJSON() const override;
  WString modelPMML() const override;
  // ln((1 + n) / (1 + df)) + 1 of the term.
  double inverseDocumentFrequency(std::size_t term) const;
  // The term's global weight under the document weighting.
  double idf(std::size_t term) const;
  // A global weight from the term totals when the model has none throws.
  void checkTermTotals() const;
  // Per term: its totals as the numbers count, squaredCount, countLogCount.
  std::vector<std::vector<double>> totalRows() const;
  // The weights of documents given their counts, one row each.
  std::vector<TermWeights> weights(const std::vector<TermCounts>& counts) const;
  std::vector<TermCounts> countsOf(const std::vector<std::wstring>& documents) const;

  TermRules rules_;
  WString settingsText_;
  std::vector<int> documentFrequencies_;
  std::vector<TermCounts> fittedCounts_;
  std::size_t numDocuments_ = 0;
  // Per fitted document: its terms before the vocabulary cut.
  std::vector<int> fittedTermTotals_;
  // Per vocabulary term; empty for a model read from an older document.
  std::vector<TermTotals> totals_;
  WeightingScheme::Term term_ = WeightingScheme::RawCount;
  WeightingScheme::Document document_ = WeightingScheme::InverseDocumentFrequency;
  WeightingScheme::Normalization normalization_ = WeightingScheme::UnitLength;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  // The corpus is the first text column; a frame without one throws.
  Model fit(const DataFrame& documents);
  Model fit(const DataFrameColumn& documents) const;
  using Unsupervised::Estimatable::fit;
  bool isValid(const DataFrameColumn&) const { return isValid(); }
  // The settings, the weighting of the models fitted among them (read as
  // Model reads it). The phrase replacements are written as the object
  // "phraseReplacements" and read from it or from the model language's
  // "phraseReplacement", rows of [phrase, replacement].
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

#define VEXARO_TEXT_SETTING(Name, Type, member)    \
  const Type& get##Name() const { return member; } \
  Estimator& set##Name(const Type& value) {        \
    member = value;                                \
    return *this;                                  \
  }
  VEXARO_TEXT_SETTING(StartPhrase, WString, startPhrase_)
  VEXARO_TEXT_SETTING(EndPhrase, WString, endPhrase_)
  VEXARO_TEXT_SETTING(EmailToken, WString, emailToken_)
  VEXARO_TEXT_SETTING(UrlToken, WString, urlToken_)
  VEXARO_TEXT_SETTING(MoneyToken, WString, moneyToken_)
  VEXARO_TEXT_SETTING(NumberToken, WString, numberToken_)
  VEXARO_TEXT_SETTING(RemovedDefaultStopwords, StringVector, removedStopwords_)
  VEXARO_TEXT_SETTING(StopwordsExtraTerms, StringVector, extraStopwords_)
  VEXARO_TEXT_SETTING(ExclusionTerms, StringVector, exclusionTerms_)
  VEXARO_TEXT_SETTING(ExclusiveInclusionTerms, StringVector, inclusionTerms_)
#undef VEXARO_TEXT_SETTING
  double getMaxDocumentFrequency() const { return maxDocumentFrequency_; }
  // Frequencies outside 0..1 and negative lengths throw.
  Estimator& setMaxDocumentFrequency(double value);
  double getMinDocumentFrequency() const { return minDocumentFrequency_; }
  Estimator& setMinDocumentFrequency(double value);
  int getMaxTermLength() const { return maxTermLength_; }
  Estimator& setMaxTermLength(int value);
  int getMinStemmedTermLength() const { return minStemmedTermLength_; }
  Estimator& setMinStemmedTermLength(int value);
  int getMaxVocabulary() const { return maxVocabulary_; }
  Estimator& setMaxVocabulary(int value);
  int getPreprocessing() const { return preprocessing_; }
  Estimator& setPreprocessing(int value);
  // The replacement of a phrase, the synonyms of a term; an unknown phrase
  // or term throws.
  const WString& getPhraseReplacement(const WString& phrase) const;
  Estimator& setPhraseReplacement(const WString& phrase, const WString& replacement);
  const StringVector& getSynonyms(const WString& term) const;
  Estimator& setSynonyms(const WString& term, const StringVector& synonyms);

  static WString getWeightingSchemeTermString(WeightingScheme::Term scheme);
  static WString getWeightingSchemeDocumentString(WeightingScheme::Document scheme);
  static WString getWeightingSchemeNormalizationString(WeightingScheme::Normalization scheme);

 private:
  friend class Model;
  std::shared_ptr<Transformable> internal_fit(const DataFrame& documents) const override;
  Model fitted(const std::vector<std::wstring>& documents) const;
  TermRules rules() const;

  WString startPhrase_;
  WString endPhrase_;
  WString emailToken_ = L"_email_";
  WString urlToken_ = L"_url_";
  WString moneyToken_ = L"_money_";
  WString numberToken_ = L"_number_";
  StringVector removedStopwords_;
  StringVector extraStopwords_;
  StringVector exclusionTerms_;
  StringVector inclusionTerms_;
  double maxDocumentFrequency_ = 1.0;
  double minDocumentFrequency_ = 0.0;
  int maxTermLength_ = 30;
  int minStemmedTermLength_ = 2;
  int maxVocabulary_ = 0;
  int preprocessing_ = 0;
  std::map<WString, WString> phraseReplacements_;
  std::map<WString, StringVector> synonyms_;
  // The weighting of the models fitted.
  WeightingScheme::Term term_ = WeightingScheme::RawCount;
  WeightingScheme::Document document_ = WeightingScheme::InverseDocumentFrequency;
  WeightingScheme::Normalization normalization_ = WeightingScheme::UnitLength;
};

}  // namespace TfIdf

namespace LatentSemanticAnalysis {

class Model : public TextModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Columns "term", then "concept1".. of the term loadings V_k.
  DataFrame getVocabulary() const { return getTermConceptMatrix(DataFrame()); }
  // The frames "concepts" and "terms".
  DataFrameVector toDataFrameVector() const;
  // The documents (holding the model's term columns) as X V_k: columns
  // "concept1"...
  DataFrame transform(const DataFrame& documents) const override;
  int getNumConcepts() const { return static_cast<int>(concepts_); }
  // Every singular direction: "concept", "singularValue",
  // "percentExplained", "cumulativePercent".
  DataFrame getConceptImportance() const;
  // Columns "term", "importance": the length of the term's row of V_k S_k.
  // The frame, when not empty, must hold the model's terms; its values
  // are not read.
  DataFrame getTermImportance(const DataFrame& terms) const;
  // Columns "term", "concept1"..: V_k (same frame rule).
  DataFrame getTermConceptMatrix(const DataFrame& terms) const;
  // Column "document" (from 1), then "concept1"..: the transform.
  DataFrame getDocumentConceptMatrix(const DataFrame& documents) const;
  // The fit's evaluations "conceptImportance" (getConceptImportance of the
  // model's concepts) and "termImportance" (getTermImportance), each when
  // its estimator setting was on; otherwise they throw naming the setting.
  DataFrame reportedConceptImportance() const;
  DataFrame reportedTermImportance() const;
  // "numConcepts".
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  // The model of its JSON document (which holds the two importance
  // settings when they are on).
  static Model ofDocument(const web::json::value& document);
  // The model of its PMML text model.
  static Model ofPmml(const PmmlTextModel& pmml);

 private:
  friend class Estimator;
  Model(StringVector terms, std::vector<double> singularValues, std::size_t concepts,
        std::vector<std::vector<double>> loadings);
  // The model of a document's terms, singular values and loadings, checked.
  static Model ofLoadings(StringVector terms, std::vector<double> singularValues,
                          std::vector<std::vector<double>> loadings);
  WString modelJSON() const override;
  WString modelPMML() const override;
  void checkTerms(const DataFrame& terms) const;
  StringVector conceptNames() const;

  std::vector<double> singularValues_;
  std::size_t concepts_ = 0;
  // Per term: its loadings on the concepts.
  std::vector<std::vector<double>> loadings_;
  bool computeConceptImportance_ = false;
  bool computeTermImportance_ = false;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  // A table without numeric columns or rows throws.
  Model fit(const DataFrame& table);
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  int getMaxNumConcepts() const { return maxConcepts_; }
  // Below 1 throws.
  Estimator& setMaxNumConcepts(int count);
  double getMinPercentExplained() const { return minPercent_; }
  // Outside 0..100 throws.
  Estimator& setMinPercentExplained(double percent);
  // Whether the fit reports its concepts' and its terms' importance.
  bool getComputeConceptImportance() const { return computeConceptImportance_; }
  Estimator& setComputeConceptImportance(bool on);
  bool getComputeTermImportance() const { return computeTermImportance_; }
  Estimator& setComputeTermImportance(bool on);

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& table) const override;

  int maxConcepts_ = 10;
  double minPercent_ = 80.0;
  bool computeConceptImportance_ = false;
  bool computeTermImportance_ = false;
};

}  // namespace LatentSemanticAnalysis

}  // namespace Vexaro::TextMining
