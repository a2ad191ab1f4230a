/*
 * Translates between the top-level keys and their state numbers through one table that is indexed
 * by the state.
 */
#include "kelvomod/model/SectionState.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <iterator>

namespace kelvo {
namespace {

// The order must follow the section constants: "dataSources" stands at index 9 because
// section::dataSources is 9. Entry 0 only fills the place of none; the lookups start at 1.
constexpr const wchar_t* kSectionKeys[] = {
    L"",
    L"comment",
    L"modelDescription",
    L"modelType",
    L"modelName",
    L"modelRecency",
    L"displayPrecision",
    L"using",
    L"inputParameters",
    L"dataSources",
    L"data",
    L"preProcessor",
    L"datasets",
    L"fittedModel",
    L"estimator",
    L"transformer",
    L"weakLearner",
    L"actions",
};

}  // namespace

SectionState sectionStateOf(std::wstring_view key) {
  for (SectionState s = section::comment; s <= section::actions; ++s)
    if (equalsIgnoringAsciiCase(key, kSectionKeys[s])) return s;
  return section::none;
}

std::vector<std::wstring_view> sectionKeyNames() {
  return {std::begin(kSectionKeys) + section::comment, std::end(kSectionKeys)};
}

const wchar_t* sectionKeyName(SectionState state) {
  return state >= section::comment && state <= section::actions ? kSectionKeys[state] : L"";
}

}  // namespace kelvo
