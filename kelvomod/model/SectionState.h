#pragma once
// The top-level keys of a data-science model, numbered as the reader
// handles them: 1 to 7 header keys, 8 to 17 sections.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvo {

using SectionState = std::int32_t;

namespace section {
inline constexpr SectionState none = 0;
inline constexpr SectionState comment = 1;
inline constexpr SectionState modelDescription = 2;
inline constexpr SectionState modelType = 3;
inline constexpr SectionState modelName = 4;
inline constexpr SectionState modelRecency = 5;
inline constexpr SectionState displayPrecision = 6;
inline constexpr SectionState usingText = 7;
inline constexpr SectionState inputParameters = 8;
inline constexpr SectionState dataSources = 9;
inline constexpr SectionState data = 10;
inline constexpr SectionState preProcessor = 11;
inline constexpr SectionState datasets = 12;
inline constexpr SectionState fittedModel = 13;
inline constexpr SectionState estimator = 14;
inline constexpr SectionState transformer = 15;
inline constexpr SectionState weakLearner = 16;
inline constexpr SectionState actions = 17;
}  // namespace section

// The state of a top-level key (compared without regard to case); none for
// any other key.
SectionState sectionStateOf(std::wstring_view key);
// The key of a state as it is spelled in models ("dataSources").
const wchar_t* sectionKeyName(SectionState state);
// The keys of every section, as they are written.
std::vector<std::wstring_view> sectionKeyNames();

}  // namespace kelvo
