#pragma once
// The condition table of a collection subscript Tbl[col = X and ...]: an
// array of four rows and one column per condition, holding the 0-based
// column position in the collection, the operator text ("=", "<", "<=",
// ">", ">=", "<>"), the comparison value and the connector ("and" or "or",
// read from the second condition on). An unquoted comparison text names a
// variable; a text in single or double quotes is a literal.

#include "kelvomod/runtime/ErrorCode.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class FunctionFrame;
class SymbolTable;
struct ValueArray;

// The 0-based rows of items that every condition, combined by the
// connectors, accepts, in order. Returns error 212 for a variable that
// neither the scope (when given) nor the symbol table knows, 210 for a
// connector other than "and" or "or"; kept then holds nothing.
ErrorCode rowsMatchingConditions(const ValueArray& items, const ValueArray& conditions,
                                 SymbolTable& symbols, const FunctionFrame* scope,
                                 std::vector<std::int32_t>& kept);

}  // namespace kelvo
