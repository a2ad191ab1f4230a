#pragma once
// The vocabulary of the data-science sections: membership tests of the
// keyword lists (property names by parameter kind, the values of "type",
// "algorithm" and "action", data-source and data types) and the check of
// enumerated text parameters. Every test compares without regard to the
// case of A to Z and accepts the empty text.

#include "platform/vexarosdk/KelvoVocabulary.h"

#include <cstdint>
#include <string_view>

namespace kelvo {

// The text equals a member of the list (A to Z folded); the empty text is
// always a member.
bool inKeywordList(std::wstring_view text, ModelKeywordList list);

bool isActionName(std::wstring_view text);
bool isAlgorithmName(std::wstring_view text);
bool isListParameterName(std::wstring_view text);
bool isBooleanParameterName(std::wstring_view text);
bool isResultOptionName(std::wstring_view text);
bool isEstimatorFamily(std::wstring_view text);
bool isNumberParameterName(std::wstring_view text);
bool isJsonConstant(std::wstring_view text);
bool isTextParameterName(std::wstring_view text);
bool isDataSourceType(std::wstring_view text);
bool isDataTypeName(std::wstring_view text);
bool isImputationStrategy(std::wstring_view text);
// The values of the top-level "modelType" key.
bool isModelType(std::wstring_view text);

inline constexpr std::int32_t kListParameterCount = 37;
// The 0-based position of a list parameter among the list parameters
// (found without regard to case); -1 for any other name.
std::int32_t listParameterSlot(std::wstring_view name);
// The name of the list parameter at a position from listParameterSlot.
std::wstring_view listParameterName(std::int32_t slot);
// The scalar forms of the list parameter at a position from
// listParameterSlot.
ListParameterForms listParameterForms(std::int32_t slot);

// True when the parameter has no list of allowed values or the value is
// in its list; the parameter name is found without regard to case.
bool checkParameterEnumeration(std::wstring_view parameter, std::wstring_view value);
// The allowed values of an enumerated parameter (found without regard to
// case); null for a parameter without a list.
ModelKeywordList parameterEnumerationWords(std::wstring_view parameter);

// The algorithms of an estimator family (found without regard to case);
// null for a text that is no family.
ModelKeywordList familyAlgorithms(std::wstring_view family);

}  // namespace kelvo
