#pragma once
// Input entries of decision tables written as FEEL unary-test texts, for
// the test builders: a comma-separated list of tests, optionally wrapped in
// not(...). A test is the dash, a literal (a number, "text", true, false,
// null, date("..."), time("..."), date and time("..."), duration("...")),
// a name of the symbol table, a comparison (< <= > >=) with a literal or a
// name, or a range [a..b], (a..b], [a..b), (a..b).

#include "kelvomod/decision/tables/DecisionRule.h"

#include <optional>
#include <string>

namespace kelvo {
class SymbolTable;
}  // namespace kelvo

namespace kelvo::test {

// The entry of the text; none when a test cannot be read. Names are looked
// up in the symbol table.
std::optional<InputEntry> parseInputEntry(const std::wstring& text, SymbolTable& symbols);
// One test (no list, no not).
std::optional<UnaryTest> parseUnaryTest(const std::wstring& text, SymbolTable& symbols);

}  // namespace kelvo::test
