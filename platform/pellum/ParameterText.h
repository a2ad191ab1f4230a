#pragma once
// The parameter text of a data source: name=value pairs each ended by ";"
// (a=1;b=2;), the value running to the ";" (it may hold "=").

#include <string>
#include <utility>
#include <vector>

namespace Vexaro {

using ParameterPair = std::pair<std::wstring, std::wstring>;

// The pairs in the order written; empty pieces are skipped, a piece without
// "=" or with an empty name throws InvalidData.
std::vector<ParameterPair> parameterPairs(const std::wstring& parameters);

}  // namespace Vexaro
