#pragma once
// A box iterator: a result formula evaluated for every item of one or two
// iteration ranges (a from..to range of integers, or the items of a list),
// giving the list of results ("for"), or their AND ("every") or OR
// ("some"). Index variables, range values and context entries are members
// of its scope. The Context keeps the box iterators of its run.

#include "kelvomod/decision/tables/LanguageFormula.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class Value;

namespace iteratortype {
inline constexpr std::int32_t forEach = 1;
inline constexpr std::int32_t every = 2;
inline constexpr std::int32_t some = 3;
}  // namespace iteratortype

class BoxIterator {
 public:
  BoxIterator(Context& context, std::wstring name, BoxLanguage language, std::int32_t iteratorType,
              Symbol* resultSymbol);
  BoxIterator(const BoxIterator&) = delete;
  BoxIterator& operator=(const BoxIterator&) = delete;

  // An index over the range formula's value (a list), or from it to the
  // to formula's value; its members are indexName, rangeName and toName.
  // False when a name is already a member.
  bool addIndex(const std::wstring& indexName, const std::wstring& rangeName, FeelExpression range,
                const std::wstring& toName, std::optional<FeelExpression> to);
  bool addEntry(const std::wstring& entryName, FeelExpression formula);
  void setResult(FeelExpression formula);

  // The iteration's result in the calling thread's scratch Value.
  Value* evaluate();

  // Evaluates the range of index i: its item count, the columns of a list
  // (0 for a scalar), and for a from..to range its truncated bounds and
  // direction. False when a from..to bound is not a number that fits 32
  // bits, or the range formula cannot be evaluated.
  bool evaluateRange(std::size_t i, std::int32_t& count, std::int32_t& columns, std::int32_t& from,
                     std::int32_t& to, bool& ascending);
  // Makes item the index's item at the position of its list.
  void setIndexItem(std::size_t i, std::int32_t position, Value& item, std::int32_t columns,
                    std::int32_t slot);
  // Shapes one result as the declared result type from the entries.
  bool typeResult(Value& result, std::int32_t slot);
  // The results as a grid of `columns` columns, or concatenated into rows.
  bool shapeGrid(const std::deque<Value>& results, Value& target, std::int32_t columns);
  bool concatenate(const std::deque<Value>& results, Value& target);

  Context& context;
  std::wstring name;
  CellLocation location;
  std::wstring resultTypeName;
  BoxLanguage language;
  std::int32_t iteratorType;
  FunctionFrame scope;
  std::vector<std::wstring> indexNames;
  std::vector<LanguageFormula> rangeCodes;
  std::vector<std::wstring> rangeNames;
  std::vector<std::optional<LanguageFormula>> toCodes;  // none: the index runs over a list
  std::vector<std::wstring> toNames;
  LanguageFormula resultCode;
  Symbol* resultSymbol;
  std::vector<LanguageFormula> entryCodes;
  std::vector<std::wstring> entryNames;
  std::vector<Symbol*> indexMembers;
  std::vector<Symbol*> rangeMembers;
  std::vector<Symbol*> toMembers;
  std::vector<Symbol*> entryMembers;

 private:
  // The AND (every) or OR (some) of the shaped results into target.
  void combineTruth(Value& shaped, Value& target);
  void fail(const wchar_t* format);
};

// A new box iterator at the end of the Context's list.
BoxIterator& addBoxIterator(Context& context, std::wstring name, BoxLanguage language,
                            std::int32_t iteratorType, Symbol* resultSymbol);

}  // namespace kelvo
