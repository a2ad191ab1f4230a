#pragma once
// An assignment of a statement body: a target symbol, the index symbols
// that address one element of it (none: the whole target), and what is
// assigned: a fixed value, a formula of its own, or else the target's own
// formula.

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class CodeBlock;
class Symbol;

class CAssign : public CJCodeObj {
 public:
  // With a formula text the assignment gets a formula of its own; otherwise
  // a given value is copied.
  CAssign(Symbol* target, const std::vector<Symbol*>& indices, std::int32_t line,
          const wchar_t* formulaText, const Value* value);
  ~CAssign() override;

  // Stores v into the target (its value for the slot): the whole of a
  // non-array target, every element without indices; in a table keyed by
  // index sets, the element at the position of the index symbols' values in
  // those sets (counted row by row); else the element that the index
  // symbols' numbers give (row, then column; 1 for one index). An array v
  // gives its first element to array targets. False when the element lies
  // outside the array.
  bool store(const Value& v, std::int32_t pos);

  Symbol* target;
  std::vector<Symbol*> indices;
  Value value;
  std::unique_ptr<CodeBlock> ownFormula;
};

}  // namespace kelvo
