#include "kelvomod/formula/ConstantSymbol.h"

#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstring>

namespace kelvo {
namespace {

bool sameNumberBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A symbol that nothing has given a value or a formula yet.
bool isUnclaimed(const Symbol& s) { return s.value.kind == kind::empty && !s.definesFormula(); }

}  // namespace

bool isSameConstant(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  if (isScalarNumberKind(a.kind) || a.kind == kind::error) return sameNumberBits(a.number, b.number);
  if (a.kind == kind::text) return a.text == b.text;
  if (a.kind != kind::array || !a.array || !b.array) return false;
  const ValueArray& x = *a.array;
  const ValueArray& y = *b.array;
  if (x.rows != y.rows || x.columns != y.columns) return false;
  for (std::int32_t r = 0; r < x.rows; ++r)
    for (std::int32_t c = 0; c < x.columns; ++c)
      if (!isSameConstant(x.at(r, c), y.at(r, c))) return false;
  return true;
}

Symbol* constantSymbol(SymbolTable& symbols, const std::wstring& text, const Value& value) {
  std::wstring suffixed;  // the name of the n-th constant of the same text, n > 1
  for (std::int32_t n = 1;; ++n) {
    if (n > 1) suffixed = text + L'#' + std::to_wstring(n);
    const std::wstring& name = n == 1 ? text : suffixed;
    // One search: a symbol made here is unclaimed, one found is marked used
    // as a plain look-up marks it.
    Symbol* s = SymbolTable::noteUse(symbols.findOrInsert(name));
    if (!s) return nullptr;
    if (!isUnclaimed(*s) && !isSameConstant(s->value, value)) continue;
    s->value.assign(value);
    return s;
  }
}

}  // namespace kelvo
