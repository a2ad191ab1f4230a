#pragma once
// Turns a captured piece of model text ("parameters : {...}") into strict
// JSON for the host: names become quoted texts, single-quoted strings
// double-quoted, every text is escaped, comments and layout go, numbers are
// written as their values. Strings that equal a symbol name given as a
// parameter value are replaced by that symbol's value as JSON.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

// Pairs of a string (compared exactly) and the JSON text that replaces it.
using JsonSubstitutions = std::vector<std::pair<std::wstring, std::wstring>>;

// captured is model text (UTF-8, see ModelTextUtf8.h), as the model-text
// lexer captures it, or a wide text.
std::wstring strictJsonText(const std::string& captured,
                            const JsonSubstitutions& substitutions = {});
std::wstring strictJsonText(const std::wstring& captured,
                            const JsonSubstitutions& substitutions = {});

// Appends text as a JSON string: in double quotes, with quotes,
// backslashes and control characters escaped.
void appendJsonString(std::wstring& out, std::wstring_view text);

}  // namespace kelvo
