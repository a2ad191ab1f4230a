#pragma once
// Term-frequency / inverse-document-frequency vectorizing and latent
// semantic analysis. The library keeps their settings but has no engine
// for them: fitting throws "Unsupported algorithm: tfIdf." (or
// "latentSemanticAnalysis."), so a model is only ever a copy of another.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>

namespace Vexaro::TextMining {

namespace WeightingScheme {
enum Term : int { RawCount = 0, BinaryCount = 1, LogCount = 2 };
enum Document : int { NoDocumentWeight = 0, InverseDocumentFrequency = 1 };
enum Normalization : int { NoNormalization = 0, UnitLength = 1 };
}  // namespace WeightingScheme

// A fitted text model. None can be made here but by copying another, and
// every member that would read a fitted vocabulary throws the algorithm's
// "Unsupported algorithm: WORD.".
class TextModel : public Transformable {
 public:
  StringVector getColNames() const { refuse(); }
  StringVector getIndexColNames() const { refuse(); }
  DataFrame getVocabulary() const { refuse(); }
  DataFrameVector toDataFrameVector() const { refuse(); }
  DataFrame transform(const DataFrame&) const override { refuse(); }
  WString toKelvo() const override { refuse(); }
  void fromKelvoString(const WString&) override { refuse(); }

 protected:
  explicit TextModel(const WString& algorithm) : algorithm_(&algorithm) {}
  [[noreturn]] void refuse() const { throwUnsupportedAlgorithm(*algorithm_); }

 private:
  WString modelJSON() const override { refuse(); }
  const WString* algorithm_;
};

namespace TfIdf {

class Model : public TextModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  using TextModel::transform;
  DataFrame transform(const DataFrameColumn&) const { refuse(); }
  DataFrame getDetailedVocabulary() const { refuse(); }
  DataFrame getDocInfo() const { refuse(); }
  DataFrame getTermCountInfo() const { refuse(); }
  DataFrame getTopTermsInfo(int, int) const { refuse(); }
  // The weighting the model's transform would apply.
  WeightingScheme::Term getWeightingSchemeTerm() const { return term_; }
  Model& setWeightingSchemeTerm(WeightingScheme::Term scheme);
  WeightingScheme::Document getWeightingSchemeDocument() const { return document_; }
  Model& setWeightingSchemeDocument(WeightingScheme::Document scheme);
  WeightingScheme::Normalization getWeightingSchemeNormalization() const { return normalization_; }
  Model& setWeightingSchemeNormalization(WeightingScheme::Normalization scheme);
  // Nothing fitted is ever valid.
  bool isValid() const { return false; }
  bool isValid(const DataFrame&) const { return false; }
  bool isValid(const DataFrameColumn&) const { return false; }
  // Back to the default weighting.
  void reset();

 private:
  Model() : TextModel(Kelvo::ModelAlgorithm::TF_IDF) {}
  friend class Estimator;

  WeightingScheme::Term term_ = WeightingScheme::RawCount;
  WeightingScheme::Document document_ = WeightingScheme::InverseDocumentFrequency;
  WeightingScheme::Normalization normalization_ = WeightingScheme::UnitLength;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame&) { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::TF_IDF); }
  Model fit(const DataFrameColumn&) const {
    throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::TF_IDF);
  }
  using Unsupervised::Estimatable::fit;
  bool isValid(const DataFrameColumn&) const { return isValid(); }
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
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override {
    throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::TF_IDF);
  }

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
};

}  // namespace TfIdf

namespace LatentSemanticAnalysis {

class Model : public TextModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  int getNumConcepts() const { refuse(); }
  DataFrame getConceptImportance() const { refuse(); }
  DataFrame getTermImportance(const DataFrame&) const { refuse(); }
  DataFrame getTermConceptMatrix(const DataFrame&) const { refuse(); }
  DataFrame getDocumentConceptMatrix(const DataFrame&) const { refuse(); }

 private:
  Model() : TextModel(Kelvo::ModelAlgorithm::LSA) {}
  friend class Estimator;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame&) { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::LSA); }
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  int getMaxNumConcepts() const { return maxConcepts_; }
  // Below 1 throws.
  Estimator& setMaxNumConcepts(int count);
  double getMinPercentExplained() const { return minPercent_; }
  // Outside 0..100 throws.
  Estimator& setMinPercentExplained(double percent);

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override {
    throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::LSA);
  }

  int maxConcepts_ = 10;
  double minPercent_ = 80.0;
};

}  // namespace LatentSemanticAnalysis

}  // namespace Vexaro::TextMining
