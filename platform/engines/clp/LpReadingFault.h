#pragma once
// What CoinLpIO could not read in an LP text, told from its messages with
// the line and the word where they can be found: a word it could not keep
// as a name (it then renames every column x0, x1, …), a row name given
// twice (it renames every row cons0, cons1, …), or else its own account.

#include <string>
#include <vector>

namespace Corvane::ClpEngine {

// The sentence for the text and the reader's warnings (at least one).
std::wstring lpReadingFault(const std::string& text, const std::vector<std::string>& problems);

}  // namespace Corvane::ClpEngine
