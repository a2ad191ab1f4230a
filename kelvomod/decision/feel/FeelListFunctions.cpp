/*
 * Implements the FEEL built-ins that test, search, build and reorder lists, and those that read or
 * change contexts. A list is an array Value whose rows are its items: one column for a plain list,
 * several for a table. The functions that build lists check their arguments first, then collect
 * rows of pointers to the argument elements, rearrange those, and let one shared helper assign
 * them into a new array. Unfit arguments mostly end in null rather than an error, while the list
 * builders hand an error argument they reach back as the result.
 */
#include "kelvomod/decision/feel/FeelListFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using Row = std::vector<const Value*>;

// Two numeric values fit each other even when their kinds differ; other values need the same kind.
bool compatibleKinds(const Value& a, const Value& b) {
  return a.kind == b.kind || (isFeelNumeric(a) && isFeelNumeric(b));
}

// Two lists' type definitions fit when either has none or the item type
// belongs to the list type.
bool compatibleTypes(const Value& list, const Value& item) {
  return !list.declaredType || !item.declaredType ||
         TypeDefSet::validate(list.declaredType, item.declaredType);
}

// A comparison that yields no boolean counts as not equal, so callers get a plain yes or no and
// can't tell undecided from different.
bool feelEqual(const Value& a, const Value& b) {
  Value outcome(a.context);
  feelEquals(a, b, outcome);
  return outcome.kind == kind::boolean && outcome.number != 0;
}

// The row holds pointers into the list's array, not values, so it is usable only while that array
// exists and isn't resized.
Row rowOf(const Value& list, std::int32_t r) {
  Row row;
  for (std::int32_t c = 0; c < list.array->columns; ++c) row.push_back(&list.array->at(r, c));
  return row;
}

// The elements of a row argument for a table of the width: one row of that
// many columns or one column of that many rows; empty when it is neither.
// A plain list (width 1) also takes a single value that is no list.
Row rowArgument(const Value& item, std::int32_t width) {
  // The empty row is the sign for a misfit, which callers must test before use. For width 3, a 1x3
  // or a 3x1 list fits; for width 1, a 1x1 list is unwrapped to its single element.
  if (!isFeelList(item)) return width == 1 && item.kind != kind::array ? Row{&item} : Row{};
  const ValueArray& a = *item.array;
  Row row;
  if (a.rows == 1 && a.columns == width) {
    for (std::int32_t c = 0; c < width; ++c) row.push_back(&a.at(0, c));
  } else if (a.columns == 1 && a.rows == width) {
    for (std::int32_t r = 0; r < width; ++r) row.push_back(&a.at(r, 0));
  }
  return row;
}

// Every element fits the kind of the same column of the reference row (no
// reference row: anything fits).
bool rowFits(const Row& row, const Row& reference) {
  if (reference.empty()) return true;
  // The reference is indexed by the row's columns, so a reference that isn't empty must be at
  // least as wide as the row; callers make sure of this by fixing the width beforehand.
  for (std::size_t j = 0; j < row.size(); ++j)
    if (!compatibleKinds(*row[j], *reference[j])) return false;
  return true;
}

bool rowsEqual(const Row& a, const Row& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t j = 0; j < a.size(); ++j)
    if (!feelEqual(*a[j], *b[j])) return false;
  return true;
}

// The new item of a list as a row of its width; empty when the item does
// not fit the list's first row or type.
Row fittingItem(const Value& list, const Value& item) {
  // Only the first row serves as the pattern for kinds. A list without rows has no pattern and
  // takes any item of the right shape.
  const std::int32_t width = list.array->columns;
  Row row = rowArgument(item, width);
  const Row reference = list.array->rows > 0 ? rowOf(list, 0) : Row{};
  if (row.empty() || !rowFits(row, reference)) return {};
  // Type definitions matter only for tables; in a plain list the kind check alone decides.
  if (width > 1 && !compatibleTypes(list, item)) return {};
  return row;
}

// The rows as a fresh list in the call's scratch Value, with the type
// definition given; null for no rows.
Value* listResult(FunctionCall& call, const std::vector<Row>& rows, std::int32_t width,
                  const TypeDef* type) {
  // No rows means null, so a function that ends up with nothing left never returns an empty list.
  if (rows.empty() || width < 1) return feelNullResult(call);
  Value out(call.context);
  if (!out.makeArray(static_cast<std::int32_t>(rows.size()), width)) return feelNullResult(call);
  // Here the pointers are finally followed, so the arguments must still be unchanged. Each row
  // needs at least width entries.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::int32_t c = 0; c < width; ++c)
      out.array->at(static_cast<std::int32_t>(r), c).assign(*rows[r][c]);
  // The new list points to the same type definition as its source; the cast only drops the const
  // of the parameter, and nothing is written through it here.
  out.declaredType = const_cast<TypeDef*>(type);
  return call.copyOf(out);
}

// Callers may reorder, insert or erase in this vector freely: it holds pointers, so the list
// itself stays as it was.
std::vector<Row> rowsOf(const Value& list) {
  std::vector<Row> rows;
  for (std::int32_t r = 0; r < list.array->rows; ++r) rows.push_back(rowOf(list, r));
  return rows;
}

// The elements that 'all' and 'any' test: those of a single plain list
// argument, else the arguments; false for a single table argument.
bool testedElements(std::int32_t count, const Value* args, Row& elements) {
  // A lone list argument is opened up, but lists among several arguments are not: they count as
  // elements themselves and, being no booleans, leave the outcome undecided.
  if (count == 1 && isFeelList(args[0])) {
    if (args[0].array->columns > 1) return false;
    for (std::int32_t r = 0; r < args[0].array->rows; ++r)
      elements.push_back(&args[0].array->at(r, 0));
    return true;
  }
  for (std::int32_t i = 0; i < count; ++i) elements.push_back(&args[i]);
  return true;
}

// 'all' (decisive false) and 'any' (decisive true).
Value* allOrAny(std::int32_t count, Value* args, Context* ctx, bool decisive) {
  FunctionCall call(ctx);
  Row elements;
  if (!testedElements(count, args, elements)) return feelNullResult(call);
  bool undecided = false;
  for (const Value* e : elements) {
    // An element that is no boolean doesn't stop the search, as a later decisive one still wins:
    // 'any' of null and true is true, while 'any' of null and false is null.
    if (e->kind != kind::boolean) {
      undecided = true;
    } else if ((e->number != 0) == decisive) {
      return feelBooleanResult(call, decisive);
    }
  }
  // With no elements at all nothing is undecided, so 'all' gives true and 'any' gives false.
  return undecided ? feelNullResult(call) : feelBooleanResult(call, !decisive);
}

// The lists of concatenate and union: at least two, all lists of one width
// whose type definitions (when both carry one) are the same object. The
// first error argument is the result; any other misfit gives null.
enum class ListsCheck { fit, error, misfit };
// The arguments are checked from left to right and the first problem ends the check, so a misfit
// that comes before an error argument hides that error. The error pointer is set only when the
// outcome is error.
ListsCheck checkLists(std::int32_t count, const Value* args, const Value*& error) {
  if (count < 2) return ListsCheck::misfit;
  if (args[0].kind == kind::error) return error = &args[0], ListsCheck::error;
  if (!isFeelList(args[0])) return ListsCheck::misfit;
  for (std::int32_t i = 1; i < count; ++i) {
    const Value& a = args[i];
    if (a.kind == kind::error) return error = &a, ListsCheck::error;
    if (!isFeelList(a) || a.array->columns != args[0].array->columns) return ListsCheck::misfit;
    // Each list is compared with the first one only. If the first has no type definition, the
    // others may carry different ones.
    if (a.declaredType && args[0].declaredType && a.declaredType != args[0].declaredType)
      return ListsCheck::misfit;
  }
  return ListsCheck::fit;
}

// The first row of the first list that has one: the kinds that every
// element is checked against.
Row referenceRow(std::int32_t count, const Value* args) {
  // This reads the arrays without a test, so it may run only after checkLists has returned fit.
  // That check also makes the row found here as wide as the rows compared with it.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].array->rows > 0) return rowOf(args[i], 0);
  return {};
}

// insertBefore and listReplace: the item at the position, before the row
// there or in its place.
Value* placeItem(Value* list, Value* position, Value* item, Context* ctx, bool replace,
                 const wchar_t* name) {
  // The order of checks shows in the result: error arguments come back before shape and position
  // are looked at. The position is cut to an integer and must name an existing row, so
  // insertBefore can't add behind the last row.
  FunctionCall call(ctx);
  if (feelOpenThree(*list, *position, *item, name)) return call.result();
  if (const Value* e = feelFirstError({list, position, item})) return call.copyOf(*e);
  std::int32_t p = 0;
  if (!isFeelList(*list) || !feelTruncatedInt(*position, p) || p < 1 || p > list->array->rows)
    return feelNullResult(call);
  const Row row = fittingItem(*list, *item);
  if (row.empty()) return feelNullResult(call);
  std::vector<Row> rows = rowsOf(*list);
  // For the list a, b, c with position 2 and item x, replacing gives a, x, c and inserting gives
  // a, x, b, c.
  if (replace)
    rows[p - 1] = row;
  else
    rows.insert(rows.begin() + (p - 1), row);
  return listResult(call, rows, list->array->columns, list->declaredType);
}

// The component of a context that the key names: -1, with error 258
// recorded, for a key that names none.
std::int32_t componentOf(FunctionCall& call, const Value& context, const Value& key) {
  // The context must have passed isFeelContext, as its type definition and array are used
  // untested. The index is checked against both the rows and the components because callers use it
  // for both.
  const std::int32_t index = CEvaluator::lookupTableColumn(*context.declaredType, key.text);
  if (index < 0 || index >= context.array->rows ||
      index >= static_cast<std::int32_t>(context.declaredType->components.size())) {
    if (call.context)
      call.context->setErrorForSymbol(kErrorInvalidComponentName, key.text.c_str(), call.current);
    return -1;
  }
  return index;
}

// A context is a plain list with a type definition: the value of component i stands in row i,
// column 0.
bool isFeelContext(const Value& v) { return isPlainFeelList(v) && v.declaredType; }

// List equality of 'is': same shape, same kinds, equal elements.
bool listsAreSame(const Value& a, const Value& b) {
  if (!isFeelList(a) || !isFeelList(b) || a.array->rows != b.array->rows ||
      a.array->columns != b.array->columns)
    return false;
  for (std::int32_t r = 0; r < a.array->rows; ++r)
    for (std::int32_t c = 0; c < a.array->columns; ++c) {
      const Value& x = a.array->at(r, c);
      const Value& y = b.array->at(r, c);
      // This is stricter than feelEqual's callers, which let numeric kinds mix: here two numbers
      // of different kinds make the lists differ.
      if (x.kind != y.kind) return false;
      // Kinds from feelDate to feelNull are compared directly by their number field; the others go
      // through compareEqual.
      const bool same = x.kind >= kind::feelDate && x.kind <= kind::feelNull
                            ? x.number == y.number
                            : compareEqual(x, y).number != 0;
      if (!same) return false;
    }
  return true;
}

}  // namespace

// The cases run from special to general: ranges compare themselves, then differing kinds give
// false, then the date to null kinds, arrays, and last the ordinary comparison. The answer is a
// boolean throughout, never null.
Value* feelIs(Value* /*result*/, Value* a, Value* b, Context* ctx) {
  FunctionCall call(ctx);
  if (a->kind == kind::feelRange && b->kind == kind::feelRange && a->payload && b->payload)
    return feelBooleanResult(call, static_cast<const FeelRange&>(*a->payload)
                                       .equals(static_cast<const FeelRange&>(*b->payload)));
  // Values whose type definitions share a name, ignoring case, pass on to the comparisons below
  // even when their kinds differ.
  const bool sameType = a->declaredType && b->declaredType &&
                        equalsIgnoringAsciiCase(a->declaredType->name, b->declaredType->name);
  if (!sameType && a->kind != b->kind) return feelBooleanResult(call, false);
  // The kinds are compared again because values with the same type name get here with different
  // kinds.
  if (a->kind >= kind::feelDate && a->kind <= kind::feelNull)
    return feelBooleanResult(call, a->kind == b->kind && a->number == b->number);
  if (a->kind == kind::array) return feelBooleanResult(call, listsAreSame(*a, *b));
  const Value& outcome = compareEqual(*a, *b);
  return feelBooleanResult(call, outcome.kind == kind::boolean && outcome.number != 0);
}

Value* feelCount(Value* /*result*/, Value* list, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*list, L"count")) return call.result();
  if (list->kind == kind::error) return call.copyOf(*list);
  if (!isFeelList(*list)) return feelNullResult(call);
  // Rows are counted, not cells: a table of three rows and four columns has a count of 3.
  return feelIntegerResult(call, list->array->rows);
}

Value* feelAll(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return allOrAny(count, args, ctx, false);
}

Value* feelAny(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return allOrAny(count, args, ctx, true);
}

Value* feelAppend(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"append")) return call.result();
  if (count >= 1 && args[0].kind == kind::error) return call.copyOf(args[0]);
  if (count < 2 || !isFeelList(args[0]) || args[0].array->columns < 1) return feelNullResult(call);
  const Value& list = args[0];
  std::vector<Row> rows = rowsOf(list);
  // Items are handled in order and the first one that is an error or doesn't fit ends the call, so
  // nothing is appended in part. Each is checked against the original list, not against items
  // appended before it.
  for (std::int32_t i = 1; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    const Row row = fittingItem(list, args[i]);
    if (row.empty()) return feelNullResult(call);
    rows.push_back(row);
  }
  return listResult(call, rows, list.array->columns, list.declaredType);
}

Value* feelConcatenate(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"concatenate")) return call.result();
  const Value* error = nullptr;
  const ListsCheck check = checkLists(count, args, error);
  if (check == ListsCheck::error) return call.copyOf(*error);
  if (check == ListsCheck::misfit) return feelNullResult(call);
  // One pattern serves all lists, so numbers in the first and texts in the second give null even
  // though each list is uniform in itself.
  const Row reference = referenceRow(count, args);
  std::vector<Row> rows;
  for (std::int32_t i = 0; i < count; ++i)
    for (std::int32_t r = 0; r < args[i].array->rows; ++r) {
      Row row = rowOf(args[i], r);
      if (!rowFits(row, reference)) return feelNullResult(call);
      rows.push_back(std::move(row));
    }
  // The result takes the first list's type definition, even if that is none and a later list has
  // one.
  return listResult(call, rows, args[0].array->columns, args[0].declaredType);
}

Value* feelUnion(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"union")) return call.result();
  const Value* error = nullptr;
  const ListsCheck check = checkLists(count, args, error);
  if (check == ListsCheck::error) return call.copyOf(*error);
  if (check == ListsCheck::misfit) return feelNullResult(call);
  const Row reference = referenceRow(count, args);
  std::vector<Row> kept;
  for (std::int32_t i = 0; i < count; ++i)
    for (std::int32_t r = 0; r < args[i].array->rows; ++r) {
      Row row = rowOf(args[i], r);
      if (!rowFits(row, reference)) return feelNullResult(call);
      // Each row is compared with those already kept, so duplicates within one list go too and the
      // first occurrence sets the order: 1, 2 and 2, 3, 1 give 1, 2, 3. The work grows with the
      // square of the row count.
      bool seen = false;
      for (const Row& k : kept) seen = seen || rowsEqual(k, row);
      if (!seen) kept.push_back(std::move(row));
    }
  // Unlike concatenate, the united list carries no type definition.
  return listResult(call, kept, args[0].array->columns, nullptr);
}

Value* feelDistinctValues(Value* /*result*/, Value* list, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*list, L"distinctValues")) return call.result();
  if (list->kind == kind::error) return call.copyOf(*list);
  if (!isFeelList(*list)) return feelNullResult(call);
  std::vector<Row> kept;
  // The vector from rowsOf lives until the loop ends, and the moved rows point into the argument's
  // array, so they stay usable afterwards. The list 1, 2, 1 becomes 1, 2.
  for (Row& row : rowsOf(*list)) {
    bool seen = false;
    for (const Row& k : kept) seen = seen || rowsEqual(k, row);
    if (!seen) kept.push_back(std::move(row));
  }
  return listResult(call, kept, list->array->columns, list->declaredType);
}

Value* feelFlatten(Value* /*result*/, Value* list, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*list, L"flatten")) return call.result();
  if (list->kind == kind::error) return call.copyOf(*list);
  if (!isFeelList(*list)) return feelNullResult(call);
  std::vector<Row> rows;
  // A table is read row by row into one column: rows 1, 2 and 3, 4 give 1, 2, 3, 4. This goes one
  // level deep, so an element that is itself a list is kept as it is.
  for (const Row& row : rowsOf(*list))
    for (const Value* e : row) rows.push_back({e});
  return listResult(call, rows, 1, nullptr);
}

Value* feelIndexOf(Value* /*result*/, Value* list, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*list, *match, L"indexOf")) return call.result();
  if (const Value* e = feelFirstError({list, match})) return call.copyOf(*e);
  if (!isFeelList(*list)) return feelNullResult(call);
  const std::int32_t width = list->array->columns;
  // In a plain list the match is compared as it stands, so a 1x1 list isn't unwrapped here as
  // rowArgument would do.
  Row wanted = width == 1 ? Row{match} : rowArgument(*match, width);
  if (wanted.empty() || (width > 1 && !compatibleTypes(*list, *match))) return feelNullResult(call);
  std::vector<double> positions;
  // Positions count from 1 and every match is reported: looking for 5 in 5, 7, 5 gives the list 1,
  // 3. No match gives null.
  for (std::int32_t r = 0; r < list->array->rows; ++r)
    if (rowsEqual(rowOf(*list, r), wanted)) positions.push_back(r + 1);
  if (positions.empty()) return feelNullResult(call);
  Value out(ctx);
  if (!out.makeArray(static_cast<std::int32_t>(positions.size()), 1)) return feelNullResult(call);
  for (std::size_t i = 0; i < positions.size(); ++i)
    out.array->at(static_cast<std::int32_t>(i), 0)
        .setInteger(static_cast<std::int32_t>(positions[i]));
  return call.copyOf(out);
}

Value* feelInsertBefore(Value* /*result*/, Value* list, Value* position, Value* item,
                        Context* ctx) {
  return placeItem(list, position, item, ctx, false, L"insertBefore");
}

Value* feelListReplace(Value* /*result*/, Value* list, Value* position, Value* item, Context* ctx) {
  return placeItem(list, position, item, ctx, true, L"listReplace");
}

Value* feelListContains(Value* /*result*/, Value* list, Value* element, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*list, *element, L"listContains")) return call.result();
  if (const Value* e = feelFirstError({list, element})) return call.copyOf(*e);
  if (!isFeelList(*list)) return feelNullResult(call);
  const std::int32_t width = list->array->columns;
  if (width > 1) {
    // For a table, the element must have the shape of a whole row; if it doesn't, the answer is
    // null rather than false.
    const Row wanted = rowArgument(*element, width);
    if (wanted.empty() || !compatibleTypes(*list, *element)) return feelNullResult(call);
    for (std::int32_t r = 0; r < list->array->rows; ++r)
      if (rowsEqual(rowOf(*list, r), wanted)) return feelBooleanResult(call, true);
    return feelBooleanResult(call, false);
  }
  // A plain list: the outcome of the last comparison unless one is equal.
  Value outcome(ctx);
  outcome.setBoolean(0);
  // Each comparison overwrites the outcome. If nothing is equal, an undecided last comparison
  // gives null, but an undecided one followed by false gives false. Without rows the preset false
  // stands.
  for (std::int32_t r = 0; r < list->array->rows; ++r) {
    feelEquals(list->array->at(r, 0), *element, outcome);
    if (outcome.kind == kind::boolean && outcome.number != 0) break;
  }
  if (outcome.kind != kind::boolean) return feelNullResult(call);
  return feelBooleanResult(call, outcome.number != 0);
}

Value* feelRemove(Value* /*result*/, Value* list, Value* position, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*list, *position, L"remove")) return call.result();
  if (const Value* e = feelFirstError({list, position})) return call.copyOf(*e);
  std::int32_t p = 0;
  // The only row of a list can't be removed: that gives null, as does a position outside 1 to the
  // row count.
  if (!isFeelList(*list) || !feelTruncatedInt(*position, p) || p < 1 || p > list->array->rows ||
      list->array->rows == 1)
    return feelNullResult(call);
  std::vector<Row> rows = rowsOf(*list);
  rows.erase(rows.begin() + (p - 1));
  return listResult(call, rows, list->array->columns, list->declaredType);
}

Value* feelReverse(Value* /*result*/, Value* list, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*list, L"reverse")) return call.result();
  if (list->kind == kind::error) return call.copyOf(*list);
  if (!isFeelList(*list)) return feelNullResult(call);
  std::vector<Row> rows = rowsOf(*list);
  // Only the order of the rows turns round; the columns within a table row keep theirs.
  std::reverse(rows.begin(), rows.end());
  return listResult(call, rows, list->array->columns, list->declaredType);
}

Value* feelSublist(Value* /*result*/, Value* list, Value* start, Value* length, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.release();
  if (feelOpenThree(*list, *start, *length, L"sublist")) return call.result();
  if (const Value* e = feelFirstError({list, start, length})) return call.copyOf(*e);
  std::int32_t from = 0;
  std::int32_t n = 0;
  // The sum is taken in 64 bits because a large start plus a large length could overflow 32. With
  // five rows, start 2 and length 3 end at 2 + 3 - 1 = 4 and fit; start 4 would end at 6 and gives
  // null.
  if (!isFeelList(*list) || !feelTruncatedInt(*start, from) || !feelTruncatedInt(*length, n) ||
      from < 1 || n < 1 || std::int64_t{from} + n - 1 > list->array->rows)
    return feelNullResult(call);
  std::vector<Row> rows = rowsOf(*list);
  // Start 2 and length 3 take the indexes 1 to 3, as the end iterator at 4 is exclusive. The check
  // above keeps both iterators within the rows.
  rows = std::vector<Row>(rows.begin() + (from - 1), rows.begin() + (from - 1 + n));
  return listResult(call, rows, list->array->columns, list->declaredType);
}

Value* feelGetEntries(Value* /*result*/, Value* context, Context* ctx) {
  FunctionCall call(ctx);
  feelNullResult(call);
  if (feelOpenOne(*context, L"getEntries")) return call.result();
  if (context->kind == kind::error) return call.copyOf(*context);
  // The entries are the context itself, values and type definition together, not a list of key and
  // value pairs.
  return isFeelContext(*context) ? call.copyOf(*context) : feelNullResult(call);
}

Value* feelGetValue(Value* /*result*/, Value* context, Value* key, Context* ctx) {
  FunctionCall call(ctx);
  feelNullResult(call);
  if (feelOpenTwo(*context, *key, L"getValue")) return call.result();
  if (const Value* e = feelFirstError({context, key})) return call.copyOf(*e);
  // The key must be text; any other kind gives null without the error that an unknown name
  // records.
  if (!isFeelContext(*context) || key->kind != kind::text) return feelNullResult(call);
  const std::int32_t index = componentOf(call, *context, *key);
  if (index < 0) return feelNullResult(call);
  return call.copyOf(context->array->at(index, 0));
}

// This can only set a component that the type definition already has: an unknown key is an error
// and gives null, so the context never gains an entry.
Value* feelContextPut(Value* /*result*/, Value* context, Value* key, Value* value, Context* ctx) {
  FunctionCall call(ctx);
  feelNullResult(call);
  if (feelOpenThree(*context, *key, *value, L"contextPut")) return call.result();
  if (const Value* e = feelFirstError({context, key, value})) return call.copyOf(*e);
  if (!isFeelContext(*context) || key->kind != kind::text) return feelNullResult(call);
  const std::int32_t index = componentOf(call, *context, *key);
  if (index < 0) return feelNullResult(call);
  // The value must suit the component's own type definition. If it doesn't, the same error code as
  // for an unknown key is recorded, and the result is null.
  if (!TypeDefSet::checkValue(*context->declaredType->components[index], *value)) {
    if (call.context)
      call.context->setErrorForSymbol(kErrorInvalidComponentName, key->text.c_str(), call.current);
    return feelNullResult(call);
  }
  Value changed(ctx);
  changed.assign(*context);
  changed.array->at(index, 0).assign(*value);
  return call.copyOf(changed);
}

}  // namespace kelvo
