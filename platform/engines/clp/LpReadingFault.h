#pragma once
// What CoinLpIO could not read in an LP text, told from its messages with
// the line and the word where they can be found: a word it could not keep
// as a name (it then renames every column x0, x1, …), a row name given
// twice (it renames every row cons0, cons1, …), a row it could not read
// (it then throws), or else its own account.

#include <string>
#include <vector>

namespace Corvane::ClpEngine {

// The sentence for the text and the reader's warnings (at least one).
std::wstring lpReadingFault(const std::string& text, const std::vector<std::string>& problems);

// The sentence for the text and the message the reader threw on it: the
// line and the word of the first row of the constraints that it cannot
// read (one without a sense, <=, >= or =, or with a number that no
// variable follows), else the reader's own.
std::wstring lpThrownFault(const std::string& text, const std::string& message);

}  // namespace Corvane::ClpEngine
