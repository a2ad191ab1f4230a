// The twelve database aggregates.
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/database/DatabaseCall.h"
#include "kelvomod/functions/database/DatabaseFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/RunningExtreme.h"
#include "kelvomod/functions/statistics/ValueVariance.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {
namespace {

// The start of DMAX and DMIN, which is their result when no cell is taken.
constexpr double kDatabaseExtremeStart = 1.7e308;

// Which field given as missing counts: DCOUNT and DCOUNTA then count the
// column of the first criteria header.
enum class MissingField { invalid, firstCriteriaHeader };

// The selected field cells of a database call, handed to rule; the rule's
// result is the function's.
template <class Rule>
Value* aggregateDatabase(Value* database, Value* field, Value* criteria, Context* ctx,
                         MissingField missing, Rule rule) {
  // The FunctionCall comes first because DatabaseCall keeps a reference to it and both write their
  // outcome into its scratch Value.
  FunctionCall call(ctx);
  DatabaseCall db(call, *database, *criteria);
  // When open returns false the result is already in the scratch Value, either #VALUE! or the
  // dependence found by a structure analysis, so it is passed on unchanged.
  if (!db.open(*field)) return call.result();
  std::int32_t column = db.fieldColumn(*field);
  // A missing field is an error for the other aggregates. DCOUNT and DCOUNTA replace the column
  // here, before the check for a negative column below can turn it into #VALUE!.
  if (field->kind == kind::missing && missing == MissingField::firstCriteriaHeader) {
    column = db.firstCriteriaColumn();
    // Outside the linear coefficients mode open has already refused a criteria header that names
    // no field, so this count of 0 is reached only in that mode.
    if (column < 0) {
      call.scratch.setInteger(0);
      return call.result();
    }
  }
  // This is the last check of the column: selectedCells indexes the array with it and does not
  // test the range itself.
  if (column < 0) return call.error(errorvalue::value);
  return rule(call, db.selectedCells(column));
}

// The cells that the arithmetic aggregates take: numbers, trial and
// analysis values, errors (kinds 3 to 24).
std::vector<const Value*> summableCells(const std::vector<const Value*>& cells) {
  // The pointers still refer to the cells of the database array, so they are valid only as long as
  // the database argument is. Record order is kept.
  std::vector<const Value*> taken;
  std::copy_if(cells.begin(), cells.end(), std::back_inserter(taken),
               [](const Value* v) { return isSummableKind(v->kind); });
  return taken;
}

// Folds the summable cells into one RunningTotal in record order; how selects between adding and
// multiplying. The total is local to this call, so its value leaves through copyOf and not by
// address.
Value* totalOfCells(FunctionCall& call, const std::vector<const Value*>& cells,
                    Accumulation how) {
  RunningTotal total(call.context, how);
  for (const Value* v : summableCells(cells)) total.combine(*v);
  return call.copyOf(total.value());
}

// Runs the summable cells through a RunningExtreme, whose direction comes from extreme. DMAX and
// DMIN differ in that argument alone.
Value* extremeOfCells(FunctionCall& call, const std::vector<const Value*>& cells,
                      const Extreme& extreme) {
  RunningExtreme running(call.context, extreme);
  for (const Value* v : summableCells(cells)) running.take(*v);
  // Without a cell there is no running value to return, so the start value stands in: -1.7e308 for
  // DMAX and 1.7e308 for DMIN.
  if (!running.tookAny())
    return call.number(extreme.maximum ? -kDatabaseExtremeStart : kDatabaseExtremeStart);
  return call.copyOf(running.value());
}

// Counts by kind alone and never reads a cell's content. The cells arrive unfiltered, not through
// summableCells, so the predicate decides alone what counts.
template <class Counted>
Value* countOfCells(FunctionCall& call, const std::vector<const Value*>& cells, Counted counted) {
  const auto n = std::count_if(cells.begin(), cells.end(),
                               [&](const Value* v) { return counted(v->kind); });
  // The count is stored as an integer Value, and a selection with no counted cell gives 0 and no
  // error.
  call.scratch.setInteger(static_cast<std::int32_t>(n));
  return call.result();
}

}  // namespace

// The result parameter is not used: the returned pointer comes from the FunctionCall that
// aggregateDatabase sets up. The same holds for the other functions below.
Value* fnDSUM(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return totalOfCells(call, cells, Accumulation::sum);
                           });
}

// Takes the same path as DSUM, with the running total multiplying: cells 2, 3 and 4 give 24.
Value* fnDPRODUCT(Value* /*result*/, Value* database, Value* field, Value* criteria,
                  Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return totalOfCells(call, cells, Accumulation::product);
                           });
}

// The mean of the summable cells. The filter runs here and not through totalOfCells because the
// number of cells taken is needed as the divisor.
Value* fnDAVERAGE(Value* /*result*/, Value* database, Value* field, Value* criteria,
                  Context* ctx) {
  return aggregateDatabase(
      database, field, criteria, ctx, MissingField::invalid,
      [](FunctionCall& call, const std::vector<const Value*>& cells) {
        const std::vector<const Value*> taken = summableCells(cells);
        // This test must stay ahead of the division, since an empty selection would otherwise
        // divide by 0.
        if (taken.empty()) return call.error(errorvalue::div0);
        RunningTotal sum(call.context, Accumulation::sum);
        for (const Value* v : taken) sum.combine(*v);
        // Only the cells taken count in the divisor: for 2, a text and 4 the sum is 6 and the
        // divisor 2, which gives 3.
        return call.copyOf(divide(sum.value(), static_cast<double>(taken.size())));
      });
}

// With no summable cell selected the result is the negative start value of extremeOfCells, not an
// error.
Value* fnDMAX(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return extremeOfCells(call, cells, kMaximum);
                           });
}

// The counterpart of DMAX; an empty selection gives the positive start value, so a caller cannot
// tell it from a cell holding 1.7e308.
Value* fnDMIN(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return extremeOfCells(call, cells, kMinimum);
                           });
}

// A missing field is allowed and selects the column of the first criteria header. Any other field
// that names no column still gives #VALUE!.
Value* fnDCOUNT(Value* /*result*/, Value* database, Value* field, Value* criteria,
                Context* ctx) {
  return aggregateDatabase(
      database, field, criteria, ctx, MissingField::firstCriteriaHeader,
      [](FunctionCall& call, const std::vector<const Value*>& cells) {
        // The test is a range over the numeric order of the kinds, so a kind inserted between
        // integer and degreeMap would be counted as well.
        return countOfCells(call, cells,
                            [](ValueKind k) { return k >= kind::integer && k <= kind::degreeMap; });
      });
}

// Differs from DCOUNT only in the range of kinds, which here runs from boolean to text, both
// included. It too depends on the order of the kind values.
Value* fnDCOUNTA(Value* /*result*/, Value* database, Value* field, Value* criteria,
                 Context* ctx) {
  return aggregateDatabase(
      database, field, criteria, ctx, MissingField::firstCriteriaHeader,
      [](FunctionCall& call, const std::vector<const Value*>& cells) {
        return countOfCells(call, cells,
                            [](ValueKind k) { return k >= kind::boolean && k <= kind::text; });
      });
}

// Returns the single summable cell of the selection. The cells are counted after filtering, so
// several records may match as long as just one of them has a summable cell in the column.
Value* fnDGET(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             const std::vector<const Value*> taken = summableCells(cells);
                             // None and two or more give the same #VALUE!. Past this line front()
                             // has an element to return.
                             if (taken.size() != 1) return call.error(errorvalue::value);
                             return call.copyOf(*taken.front());
                           });
}

// No minimum number of cells is checked here; a selection too small for a variance is left to
// varianceOfValues.
Value* fnDVAR(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return varianceOfValues(call, summableCells(cells),
                                                     VarianceKind::sample);
                           });
}

// Differs from DVAR only in the variance kind. By the standard definitions cells 2 and 4 have the
// sample variance 2 and the population variance 1.
Value* fnDVARP(Value* /*result*/, Value* database, Value* field, Value* criteria, Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return varianceOfValues(call, summableCells(cells),
                                                     VarianceKind::population);
                           });
}

// Uses the same cells and variance kind as DVAR, so the two functions must keep the same filter to
// agree with each other.
Value* fnDSTDEV(Value* /*result*/, Value* database, Value* field, Value* criteria,
                Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return standardDeviationOfValues(call, summableCells(cells),
                                                              VarianceKind::sample);
                           });
}

// Pairs with DVARP in the same way, through the population kind.
Value* fnDSTDEVP(Value* /*result*/, Value* database, Value* field, Value* criteria,
                 Context* ctx) {
  return aggregateDatabase(database, field, criteria, ctx, MissingField::invalid,
                           [](FunctionCall& call, const std::vector<const Value*>& cells) {
                             return standardDeviationOfValues(call, summableCells(cells),
                                                              VarianceKind::population);
                           });
}

}  // namespace kelvo
