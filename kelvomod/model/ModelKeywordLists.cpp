/*
 * Answers whether a word belongs to one of the model language's keyword lists, and finds the slot,
 * allowed values or algorithms that go with a word. All comparisons pass through one case-folding
 * helper. Lists are walked up to an empty member that closes them, and a null list stands for no
 * list at all.
 */
#include "kelvomod/model/ModelKeywordLists.h"

#include "platform/vexarosdk/KelvoVocabulary.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <iterator>

namespace kelvo {
namespace {

using namespace keywordtables;

// A slot number indexes both tables. The names have one member more, which closes the list for
// inKeywordList; the forms are read only by slot and need none.
static_assert(std::size(kListParameterNames) == kListParameterCount + 1);
static_assert(std::size(kListParameterForms) == kListParameterCount);

// The text equals the member (A to Z folded), compared without measuring
// the member first: most members differ in their first characters.
bool equalsMember(std::wstring_view text, const wchar_t* member) {
  for (const wchar_t c : text) {
    if (*member == 0 || platform::ole::foldAscii(c) != platform::ole::foldAscii(*member))
      return false;
    ++member;
  }
  // The member must end where the text does, so "regress" does not match "regression".
  return *member == 0;
}

}  // namespace

bool inKeywordList(std::wstring_view text, ModelKeywordList list) {
  // A null list skips the loop and gives false. The match is tried before the end test, so an
  // empty text equals the closing member and counts as found.
  for (; list; ++list) {
    if (equalsMember(text, *list)) return true;
    if (**list == 0) return false;
  }
  return false;
}

bool isActionName(std::wstring_view text) { return inKeywordList(text, kActionNames); }
bool isAlgorithmName(std::wstring_view text) { return inKeywordList(text, kAlgorithmNames); }
bool isListParameterName(std::wstring_view text) {
  return inKeywordList(text, kListParameterNames);
}
bool isBooleanParameterName(std::wstring_view text) {
  return inKeywordList(text, kBooleanParameterNames);
}
bool isResultOptionName(std::wstring_view text) { return inKeywordList(text, kResultOptionNames); }
bool isEstimatorFamily(std::wstring_view text) { return inKeywordList(text, kEstimatorFamilies); }
bool isNumberParameterName(std::wstring_view text) {
  return inKeywordList(text, kNumberParameterNames);
}
bool isJsonConstant(std::wstring_view text) { return inKeywordList(text, kJsonConstants); }
bool isTextParameterName(std::wstring_view text) {
  return inKeywordList(text, kTextParameterNames);
}
bool isDataSourceType(std::wstring_view text) { return inKeywordList(text, kDataSourceTypes); }
bool isDataTypeName(std::wstring_view text) { return inKeywordList(text, kDataTypeNames); }
bool isImputationStrategy(std::wstring_view text) {
  return inKeywordList(text, kImputationStrategies);
}
bool isModelType(std::wstring_view text) { return inKeywordList(text, kModelTypes); }

std::int32_t listParameterSlot(std::wstring_view name) {
  // Bounded by the count, so the closing member never becomes a slot.
  for (std::int32_t i = 0; i < kListParameterCount; ++i)
    if (equalsMember(name, kListParameterNames[i])) return i;
  return -1;
}

// The slot must come from a successful listParameterSlot; its -1 for an unknown name is not tested
// here or in listParameterForms.
std::wstring_view listParameterName(std::int32_t slot) { return kListParameterNames[slot]; }

ListParameterForms listParameterForms(std::int32_t slot) { return kListParameterForms[slot]; }

bool checkParameterEnumeration(std::wstring_view parameter, std::wstring_view value) {
  const ModelKeywordList words = parameterEnumerationWords(parameter);
  // A parameter without a list of allowed words accepts any value.
  return !words || inKeywordList(value, words);
}

ModelKeywordList parameterEnumerationWords(std::wstring_view parameter) {
  for (const ParameterEnumeration& e : kParameterEnumerations)
    if (equalsMember(parameter, e.parameter)) return e.values;
  return nullptr;
}

ModelKeywordList familyAlgorithms(std::wstring_view family) {
  static constexpr struct {
    const wchar_t* family;
    ModelKeywordList algorithms;
  } kFamilies[] = {
      {L"affinityAnalysis", kAffinityAlgorithms},
      {L"bigData", kBigDataAlgorithms},
      {L"classification", kClassificationAlgorithms},
      {L"clustering", kClusteringAlgorithms},
      {L"featureSelection", kFeatureSelectionAlgorithms},
      {L"regression", kRegressionAlgorithms},
      {L"textMining", kTextMiningAlgorithms},
      {L"timeSeries", kTimeSeriesAlgorithms},
      {L"transformation", kTransformationAlgorithms},
  };
  // The result points to a shared constant list that the caller must not free; an unknown family
  // gives null, which inKeywordList takes as a list without words.
  for (const auto& f : kFamilies)
    if (equalsMember(family, f.family)) return f.algorithms;
  return nullptr;
}

}  // namespace kelvo
