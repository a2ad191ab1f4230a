#include "kelvomod/functions/aggregate/NestedAggregateCall.h"

#include "kelvomod/runtime/TextCase.h"

namespace kelvo {
namespace {

bool isNameCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
         c == L'_' || c == L'.';
}

// The call of name starting at position at: the name, blanks, then "(".
bool callAt(std::wstring_view formula, std::size_t at, std::wstring_view name) {
  if (at > 0 && isNameCharacter(formula[at - 1])) return false;
  if (formula.size() - at < name.size() ||
      !equalsFoldedAtoZ(formula.substr(at, name.size()), name))
    return false;
  std::size_t next = at + name.size();
  while (next < formula.size() && formula[next] == L' ') ++next;
  return next < formula.size() && formula[next] == L'(';
}

}  // namespace

bool formulaCallsFunction(std::wstring_view formula, std::wstring_view name) {
  bool quoted = false;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    // A doubled quote inside a text closes and reopens it: the state is
    // right after either quote.
    if (formula[i] == L'"') quoted = !quoted;
    else if (!quoted && callAt(formula, i, name)) return true;
  }
  return false;
}

}  // namespace kelvo
