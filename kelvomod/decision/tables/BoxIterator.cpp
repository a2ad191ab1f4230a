/*
 * Runs a set of entry formulas and a result formula once per item of one index, or per pair of
 * items of two, and collects the results. The range of the first index is evaluated once and that
 * of the second again for each outer item. Each pass writes the index items into scope members,
 * evaluates the entries and the result formula, and copies the result into a list. At the end the
 * list is shaped into a grid or a single list, and for the some and every types an array is
 * reduced to one truth value.
 */
#include "kelvomod/decision/tables/BoxIterator.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/BoxDefinition.h"
#include "kelvomod/decision/tables/DecisionDetail.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace kelvo {
namespace {

// One index's range as evaluated.
struct IteratorRange {
  // The count of 1 matters for an iterator with one index: its second range keeps these defaults,
  // so the inner loop runs once and the row equals the outer position.
  std::int32_t count = 1;
  std::int32_t columns = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  bool ascending = true;
};

// The format with its "%ls" replaced by the name, cut to the limit.
std::wstring iteratorDetail(const wchar_t* format, const std::wstring& name) {
  std::wstring detail(format);
  // The name is put in as plain text, so a percent sign inside it is not read as a format. The 3
  // is the length of the marker.
  const std::size_t at = detail.find(L"%ls");
  if (at != std::wstring::npos) detail.replace(at, 3, name);
  return decisionDetail(detail);
}

bool isScalarOperand(const Value& v) { return isScalarNumberKind(v.kind); }

// Gives the partial-results list at least `rows` rows, keeping its rows:
// the inner range of two indexes may grow from one item of the outer
// index to the next, and with it the rows the results are recorded at.
bool growPartialRows(Value& partial, std::int32_t rows) {
  // A value that is not an array yet, or that has enough rows, is left alone and counts as
  // success. A list of 3 rows asked for 6 is copied into a new array of 6 with its rows 0 to 2
  // filled.
  if (partial.kind != kind::array || !partial.array || partial.array->rows >= rows) return true;
  Value grown(partial.context);
  if (!grown.makeArray(rows, partial.array->columns)) return false;
  for (std::int32_t r = 0; r < partial.array->rows; ++r)
    for (std::int32_t c = 0; c < partial.array->columns; ++c)
      grown.array->at(r, c).assign(partial.array->at(r, c));
  partial.assign(grown);
  return true;
}

}  // namespace

BoxIterator::BoxIterator(Context& owningContext, std::wstring iteratorName, BoxLanguage boxLanguage,
                         std::int32_t type, Symbol* result)
    : context(owningContext),
      name(std::move(iteratorName)),
      language(boxLanguage),
      iteratorType(type),
      scope(name, 0),
      resultSymbol(result) {
  scope.enclosing = globalScopeOf(context);
  scope.owner = resultSymbol;
}

bool BoxIterator::addIndex(const std::wstring& indexName, const std::wstring& rangeName,
                           FeelExpression range, const std::wstring& toName,
                           std::optional<FeelExpression> to) {
  Symbol* index = scope.addMember(indexName, &context);
  Symbol* rangeMember = index ? scope.addMember(rangeName, &context) : nullptr;
  Symbol* toMember = rangeMember ? scope.addMember(toName, &context) : nullptr;
  // All three members must exist before a list is extended, so on a false return the lists still
  // match in length.
  if (!toMember || !scope.buildMemberArray()) return false;
  indexNames.push_back(indexName);
  rangeNames.push_back(rangeName);
  toNames.push_back(toName);
  indexMembers.push_back(index);
  rangeMembers.push_back(rangeMember);
  toMembers.push_back(toMember);
  LanguageFormula& rangeCode = rangeCodes.emplace_back();
  rangeCode.take(language, std::move(range));
  // An element is added even without an end formula, which keeps toCodes aligned with the other
  // lists. An empty one marks an index that runs over a list instead of from a start to an end.
  std::optional<LanguageFormula>& toCode = toCodes.emplace_back();
  if (to) {
    toCode.emplace();
    toCode->take(language, std::move(*to));
  }
  return true;
}

bool BoxIterator::addEntry(const std::wstring& entryName, FeelExpression formula) {
  Symbol* member = scope.addMember(entryName, &context);
  if (!member || !scope.buildMemberArray()) return false;
  LanguageFormula& code = entryCodes.emplace_back();
  code.take(language, std::move(formula));
  entryNames.push_back(entryName);
  entryMembers.push_back(member);
  return true;
}

void BoxIterator::setResult(FeelExpression formula) {
  resultCode.take(language, std::move(formula));
}

void BoxIterator::fail(const wchar_t* format) {
  context.setError(kErrorBoxIteratorDefinition, iteratorDetail(format, name).c_str());
}

// Evaluates the range formula of index i into its member and derives the number of items. For a
// list, from, to and ascending are left untouched. A false return may come without a recorded
// error, for instance when a bound is not a number, and the caller then reports the range as
// incompatible.
bool BoxIterator::evaluateRange(std::size_t i, std::int32_t& count, std::int32_t& columns,
                                std::int32_t& from, std::int32_t& to, bool& ascending) {
  const std::int32_t slot = context.threadIndex();
  if (!evaluateIntoMember(context, rangeCodes[i], scope, *rangeMembers[i], slot)) {
    context.setError(kErrorBoxIteratorLanguage, decisionDetail(name).c_str());
    return false;
  }
  const Value& v = slotValue(*rangeMembers[i], slot, context);
  if (!toCodes[i]) {
    // An array gives one item per row. Any other value counts as a single item, with columns 0 as
    // the sign that there is no array to take rows from.
    const bool isArray = v.kind == kind::array && v.array;
    count = isArray ? v.array->rows : 1;
    columns = isArray ? v.array->columns : 0;
    return true;
  }
  if (!isScalarOperand(v) || !feelNumberToInt(v.number, from)) return false;
  if (!evaluateIntoMember(context, *toCodes[i], scope, *toMembers[i], slot)) {
    context.setError(kErrorBoxIteratorLanguage, decisionDetail(name).c_str());
    return false;
  }
  const Value& end = slotValue(*toMembers[i], slot, context);
  if (!isScalarOperand(end) || !feelNumberToInt(end.number, to)) return false;
  ascending = to >= from;
  // Both ends are included: 3 to 7 gives 4 + 1 = 5 items, and 7 to 3 also gives 5, with ascending
  // false. A range with equal ends has one item. The difference is taken in 64 bits because bounds
  // of opposite sign can exceed 32 bits.
  const std::int64_t span = std::llabs(static_cast<std::int64_t>(to) - from) + 1;
  if (span > INT32_MAX) return false;
  count = static_cast<std::int32_t>(span);
  columns = 0;
  return true;
}

// Copies one item of a list into the index's value. A value that is not an array is taken whole, a
// list of one column gives a single cell, and a wider one gives an array of one row.
void BoxIterator::setIndexItem(std::size_t i, std::int32_t position, Value& item,
                               std::int32_t columns, std::int32_t slot) {
  const Value& v = slotValue(*rangeMembers[i], slot, context);
  if (columns == 0 || v.kind != kind::array || !v.array) {
    item.assign(v);
    return;
  }
  if (columns == 1) {
    item.assign(v.array->at(position, 0));
    return;
  }
  item.release();
  if (!item.makeArray(1, columns)) return;
  for (std::int32_t c = 0; c < columns; ++c) item.array->at(0, c).assign(v.array->at(position, c));
  const TypeDef* collection = v.declaredType;
  if (collection && collection->isCollection && !collection->components.empty()) {
    // A row taken from a typed collection gets the type the collection is based on, so that it
    // counts as one element. If that type is not found, the row keeps the collection's type.
    TypeDef* element = context.typeDefs && !collection->baseName.empty()
                           ? context.typeDefs->findComponent(collection->baseName)
                           : nullptr;
    item.declaredType = element ? element : const_cast<TypeDef*>(collection);
  }
}

// Replaces a pass's result with an instance of the result type, built from the entry values of
// that pass. Without such a type, or when it has no components, the result stays as the formula
// gave it. It must run before the next pass overwrites the entry members.
bool BoxIterator::typeResult(Value& result, std::int32_t slot) {
  TypeDef* type = context.typeDefs ? context.typeDefs->findComponent(resultTypeName) : nullptr;
  if (!type || type->components.empty()) return true;
  const std::size_t n = type->components.size();
  if (entryNames.size() < n) return false;
  Value typed(&context);
  if (!typed.makeArray(static_cast<std::int32_t>(n), 1)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Components are matched to entries by name without regard to ASCII case, so the order of the
    // entries does not matter. A component without an entry, or an entry holding an array, makes
    // the result incompatible.
    std::size_t k = 0;
    while (k < entryNames.size() &&
           !equalsIgnoringAsciiCase(entryNames[k], type->components[i]->name))
      ++k;
    if (k == entryNames.size()) return false;
    const Value& entry = slotValue(*entryMembers[k], slot, context);
    if (entry.kind == kind::array) return false;
    typed.array->at(static_cast<std::int32_t>(i), 0).assign(entry);
  }
  result.release();
  result.assign(typed);
  result.declaredType = type;
  return true;
}

void BoxIterator::combineTruth(Value& shaped, Value& target) {
  const bool every = iteratorType == iteratortype::every;
  // Iterator types other than some and every keep their shaped result, and so does a value that is
  // not an array.
  if ((!every && iteratorType != iteratortype::some) || shaped.kind != kind::array) {
    target.assign(shaped);
    return;
  }
  const Value* truth = every ? fnAND(nullptr, 1, &shaped, &context, false)
                             : fnOR(nullptr, 1, &shaped, &context, false);
  // The truth value is copied before target is released, so the order stays valid even if the
  // function returned the very Value that target refers to.
  Value copy(&context);
  if (truth) copy.assign(*truth);
  target.release();
  target.assign(copy);
}

bool BoxIterator::shapeGrid(const std::deque<Value>& results, Value& target, std::int32_t columns) {
  // Shaping into a local leaves target untouched when the assembly fails.
  Value shaped(&context);
  if (!FeelRuntime::assembleMatrix(results, shaped, columns)) return false;
  combineTruth(shaped, target);
  return true;
}

bool BoxIterator::concatenate(const std::deque<Value>& results, Value& target) {
  Value shaped(&context);
  if (!FeelRuntime::assembleList(results, shaped)) return false;
  if (shaped.kind == kind::array) {
    const TypeDef* element = shaped.declaredType;
    // The type found on the assembled list is that of an element, so it is exchanged for the
    // matching collection type. The list becomes untyped when there is none.
    shaped.declaredType =
        element && context.typeDefs ? context.typeDefs->findCollectionType(element->name) : nullptr;
  }
  combineTruth(shaped, target);
  return true;
}

// Works in the calling thread's scratch value, which also carries the error value on failure. Null
// is returned only when the thread has no scratch. The language and earlier errors are checked
// before a formula runs.
Value* BoxIterator::evaluate() {
  Value* scratch = nullptr;
  const std::int32_t slot = context.threadScratch(&scratch);
  if (!scratch) {
    context.setError(kErrorInternal, L"no scratch result");
    return nullptr;
  }
  if (language != boxlanguage::feel && language != boxlanguage::spreadsheet) {
    context.setError(kErrorBoxIteratorLanguage, decisionDetail(name).c_str());
    scratch->makeError(errorvalue::na);
    return scratch;
  }
  if (context.threadErrorCount() > 0) {
    scratch->makeError(errorvalue::value);
    return scratch;
  }
  const auto failed = [&](const wchar_t* format) {
    if (format) fail(format);
    // The error value depends on the code the context holds at this point, so the error has to be
    // recorded first. Callers that have already recorded one pass null as the format.
    scratch->makeError(context.errorCode == kErrorBoxIteratorLanguage ? errorvalue::na
                                                                      : errorvalue::value);
    return scratch;
  };
  if (indexNames.size() > 2)
    return failed(L"Maximum two indices are supported in box iterator '%ls'");
  if (indexNames.empty()) return failed(L"Incompatible 'from..to' in '%ls'");
  const bool twoIndexes = indexNames.size() == 2;
  IteratorRange first;
  if (!evaluateRange(0, first.count, first.columns, first.from, first.to, first.ascending))
    return failed(L"Incompatible 'from..to' in '%ls'");

  Value scratchPartial(&context);
  Value* partial = nullptr;
  std::int32_t* counter = nullptr;
  FeelRuntime* feelRuntime = decisionObjects(context).feelRuntime.get();
  // FEEL formulas can read the results so far through the symbol named partial. The local value
  // stands in when that symbol is not available. For spreadsheet formulas both pointers stay null,
  // and the steps that use them are skipped.
  if (language == boxlanguage::feel && feelRuntime) {
    Symbol* partialSymbol =
        context.symbolTable ? context.symbolTable->findOrInsert(L"partial") : nullptr;
    partial = partialSymbol ? &slotValue(*partialSymbol, slot, context) : &scratchPartial;
    counter = &feelRuntime->threadIterationCounter();
    *counter = 0;
  }

  // An index whose list is FEEL null ends the iteration with the result of
  // an empty range.
  const auto isNullList = [&](std::size_t i, const IteratorRange& range) {
    // A null value is counted as one item without columns, so the count alone cannot tell it from
    // a single scalar.
    return !toCodes[i] && range.count == 1 && range.columns == 0 &&
           slotValue(*rangeMembers[i], slot, context).kind == kind::feelNull;
  };
  const auto emptyRange = [&]() {
    // Over nothing, some is false and every is true. Other iterator types yield null.
    if (iteratorType == iteratortype::some)
      scratch->setBoolean(0);
    else if (iteratorType == iteratortype::every)
      scratch->setBoolean(1);
    else
      setFeelNull(*scratch);
    return scratch;
  };
  const auto setItem = [&](std::size_t i, const IteratorRange& range, std::int32_t position) {
    Value& item = slotValue(*indexMembers[i], slot, context);
    if (toCodes[i])
      item.setInteger(range.ascending ? range.from + position : range.from - position);
    else
      setIndexItem(i, position, item, range.columns, slot);
  };

  std::deque<Value> results;
  IteratorRange second;
  try {
    for (std::int32_t j = 0; j < first.count; ++j) {
      if (isNullList(0, first)) return emptyRange();
      setItem(0, first, j);
      // The inner range is evaluated after the outer item is set, since its formulas may refer to
      // that item. Its count can therefore differ from one outer item to the next.
      if (twoIndexes &&
          !evaluateRange(1, second.count, second.columns, second.from, second.to, second.ascending))
        return failed(L"Incompatible 'from..to' in '%ls'");
      // The product is formed in 64 bits and checked first, because the row below and the casts of
      // total rely on it fitting 32 bits.
      const std::int64_t total = static_cast<std::int64_t>(first.count) * second.count;
      if (total > INT32_MAX) {
        context.setError(kErrorNotEnoughMemory);
        return failed(nullptr);
      }
      for (std::int32_t k = 0; k < second.count; ++k) {
        if (twoIndexes) {
          if (isNullList(1, second)) return emptyRange();
          setItem(1, second, k);
        }
        // The inner index runs fastest: with 2 outer and 3 inner items, j = 1 and k = 2 give row 5
        // of 6.
        const std::int32_t row = j * second.count + k;
        if (counter) *counter = row;
        for (std::size_t e = 0; e < entryCodes.size(); ++e) {
          if (!evaluateIntoMember(context, entryCodes[e], scope, *entryMembers[e], slot)) {
            context.setError(kErrorBoxIteratorLanguage, decisionDetail(name).c_str());
            return failed(nullptr);
          }
        }
        if (!resultSymbol || !evaluateIntoMember(context, resultCode, scope, *resultSymbol, slot)) {
          context.setError(kErrorBoxIteratorLanguage, decisionDetail(name).c_str());
          return failed(nullptr);
        }
        // Errors recorded by the entries are noticed here, after the result formula has run as
        // well.
        if (context.threadErrorCount() != 0) return failed(nullptr);
        Value& result = results.emplace_back(&context);
        // The result is copied because the next pass writes to the same symbol.
        result.assign(slotValue(*resultSymbol, slot, context));
        // The row is stored as the formula gave it, before typeResult may replace it. Row 0 asks
        // for 0 rows, so the list is never grown on the first pass.
        if (partial &&
            (!growPartialRows(*partial, row > 0 ? static_cast<std::int32_t>(total) : 0) ||
             !FeelRuntime::storePartial(row, static_cast<std::int32_t>(total), *partial, result)))
          return failed(L"Incompatible return size in '%ls'");
        if (!typeResult(result, slot)) return failed(L"Incompatible return typeDef in '%ls'");
      }
    }
  } catch (const std::bad_alloc&) {
    context.setError(kErrorNotEnoughMemory);
    return failed(nullptr);
  }

  // Only single values without a type can be cells of a grid. One array, null or typed result
  // among them sends the results of two indexes to the list form.
  bool plain = true;
  for (const Value& x : results)
    plain = plain && x.kind != kind::array && x.kind != kind::feelNull && !x.declaredType;
  // The inner count becomes the number of columns, so 2 outer and 3 inner items hand over six
  // results for rows of 3.
  const bool shaped = twoIndexes && plain ? shapeGrid(results, *scratch, second.count)
                                          : concatenate(results, *scratch);
  if (!shaped) {
    context.setError(kErrorBoxResultType,
                     iteratorDetail(L"Incompatible result in '%ls'", name).c_str());
    return failed(nullptr);
  }
  // Shaping can itself record an error, for example while the truth values are combined, so the
  // count is checked once more before scratch is returned as a result.
  if (context.threadErrorCount() != 0) return failed(nullptr);
  return scratch;
}

BoxIterator& addBoxIterator(Context& context, std::wstring name, BoxLanguage language,
                            std::int32_t iteratorType, Symbol* resultSymbol) {
  // The context's list owns the iterator through a unique_ptr, so the returned reference stays
  // valid when the list grows.
  return *decisionObjects(context).boxIterators.emplace_back(std::make_unique<BoxIterator>(
      context, std::move(name), language, iteratorType, resultSymbol));
}

}  // namespace kelvo
