#pragma once
// The property look-up that every model object and workflow input
// parameter shares: the key as given, then the key lower-cased (A to Z);
// a missing text reads as the shared empty text, a missing number as a
// quiet NaN. Never throws and never changes a value.

#include <string>
#include <unordered_map>

namespace Vexaro::Kelvo {

using TextPropertyTable = std::unordered_map<std::wstring, std::wstring>;
using NumberPropertyTable = std::unordered_map<std::wstring, double>;

// One empty text that lives as long as the library.
const std::wstring& emptyText();

const std::wstring& stringProperty(const TextPropertyTable& table, const std::wstring& key);
double numberProperty(const NumberPropertyTable& table, const std::wstring& key);

}  // namespace Vexaro::Kelvo
