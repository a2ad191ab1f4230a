#include "platform/vexarosdk/TextMining.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

namespace Vexaro::TextMining {
namespace {

double checkedShare(double value, double top, const char* what) {
  if (!(value >= 0.0 && value <= top))
    throwBadModelInput(std::string("The ") + what + " is out of range.");
  return value;
}

int checkedCount(int value, int least, const char* what) {
  if (value < least) throwBadModelInput(std::string("The ") + what + " is out of range.");
  return value;
}

template <typename Enum>
WString schemeName(Enum scheme, std::initializer_list<const wchar_t*> names) {
  if (static_cast<int>(scheme) < 0 || static_cast<std::size_t>(scheme) >= names.size()) {
    throwBadModelInput("Unknown weighting scheme.");
  }
  return names.begin()[static_cast<int>(scheme)];
}

}  // namespace

namespace TfIdf {

void Estimator::fromKelvoString(const WString& text) { readUnusedSettings(text); }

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

Estimator& Estimator::setMaxVocabulary(int value) {
  maxVocabulary_ = checkedCount(value, 0, "maximum vocabulary");
  return *this;
}

Estimator& Estimator::setPreprocessing(int value) {
  preprocessing_ = checkedCount(value, 0, "preprocessing");
  return *this;
}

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

Estimator& Estimator::setSynonyms(const WString& term, const StringVector& synonyms) {
  synonyms_[term] = synonyms;
  return *this;
}

WString Estimator::getWeightingSchemeTermString(WeightingScheme::Term scheme) {
  return schemeName(scheme, {L"rawCount", L"binaryCount", L"logCount"});
}

WString Estimator::getWeightingSchemeDocumentString(WeightingScheme::Document scheme) {
  return schemeName(scheme, {L"none", L"inverseDocumentFrequency"});
}

WString Estimator::getWeightingSchemeNormalizationString(WeightingScheme::Normalization scheme) {
  return schemeName(scheme, {L"none", L"unitLength"});
}

}  // namespace TfIdf

namespace LatentSemanticAnalysis {

void Estimator::fromKelvoString(const WString& text) { readUnusedSettings(text); }

Estimator& Estimator::setMaxNumConcepts(int count) {
  maxConcepts_ = checkedCount(count, 1, "maximum number of concepts");
  return *this;
}

Estimator& Estimator::setMinPercentExplained(double percent) {
  minPercent_ = checkedShare(percent, 100.0, "minimum percent explained");
  return *this;
}

}  // namespace LatentSemanticAnalysis

}  // namespace Vexaro::TextMining
