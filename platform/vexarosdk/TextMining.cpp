#include "platform/vexarosdk/TextMining.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelDocument.h"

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
Enum checkedScheme(Enum scheme, int count) {
  if (static_cast<int>(scheme) < 0 || static_cast<int>(scheme) >= count)
    throwBadModelInput("Unknown weighting scheme.");
  return scheme;
}

template <typename Enum>
WString schemeName(Enum scheme, std::initializer_list<const wchar_t*> names) {
  return names.begin()[static_cast<int>(checkedScheme(scheme, static_cast<int>(names.size())))];
}

web::json::value jsonText(const WString& text) { return web::json::value::string(toUtf8(text)); }

template <typename Item, typename ToJson>
web::json::value jsonObject(const std::map<WString, Item>& entries, ToJson toJson) {
  web::json::value object = web::json::value::object(true);
  for (const auto& [key, item] : entries) object[toUtf8(key)] = toJson(item);
  return object;
}

}  // namespace

namespace TfIdf {

Model& Model::setWeightingSchemeTerm(WeightingScheme::Term scheme) {
  term_ = checkedScheme(scheme, 3);
  return *this;
}

Model& Model::setWeightingSchemeDocument(WeightingScheme::Document scheme) {
  document_ = checkedScheme(scheme, 2);
  return *this;
}

Model& Model::setWeightingSchemeNormalization(WeightingScheme::Normalization scheme) {
  normalization_ = checkedScheme(scheme, 2);
  return *this;
}

void Model::reset() {
  term_ = WeightingScheme::RawCount;
  document_ = WeightingScheme::InverseDocumentFrequency;
  normalization_ = WeightingScheme::UnitLength;
}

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
  return serializedDocument(document);
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  settings.read(L"startPhrase", read.startPhrase_);
  settings.read(L"endPhrase", read.endPhrase_);
  settings.read(L"emailToken", read.emailToken_);
  settings.read(L"urlToken", read.urlToken_);
  settings.read(L"moneyToken", read.moneyToken_);
  settings.read(L"numberToken", read.numberToken_);
  double share = read.maxDocumentFrequency_;
  settings.read(L"maxDocumentFrequency", share);
  read.setMaxDocumentFrequency(share);
  share = read.minDocumentFrequency_;
  settings.read(L"minDocumentFrequency", share);
  read.setMinDocumentFrequency(share);
  settings.readAtLeast(L"maxTermLength", 1, read.maxTermLength_);
  settings.readAtLeast(L"minStemmedTermLength", 0, read.minStemmedTermLength_);
  settings.readAtLeast(L"maxVocabulary", 0, read.maxVocabulary_);
  settings.readAtLeast(L"preprocessing", 0, read.preprocessing_);
  settings.read(L"removedDefaultStopwords", read.removedStopwords_);
  settings.read(L"stopwordsExtraTerms", read.extraStopwords_);
  settings.read(L"exclusionTerms", read.exclusionTerms_);
  settings.read(L"exclusiveInclusionTerms", read.inclusionTerms_);
  settings.read(L"phraseReplacements", read.phraseReplacements_);
  settings.read(L"synonyms", read.synonyms_);
  *this = std::move(read);
}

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

WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object(true);
  document["maxNumConcepts"] = web::json::value::number(maxConcepts_);
  document["minPercentExplained"] = web::json::value::number(minPercent_);
  return serializedDocument(document);
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int concepts = maxConcepts_;
  settings.readAtLeast(L"maxNumConcepts", 1, concepts);
  double percent = minPercent_;
  settings.read(L"minPercentExplained", percent);
  setMinPercentExplained(percent);
  maxConcepts_ = concepts;
}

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
