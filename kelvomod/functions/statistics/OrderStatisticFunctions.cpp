// LARGE, SMALL, MEDIAN, MODE, PERCENTILE, QUARTILE, PERCENTRANK, RANK,
// TRIMMEAN and FREQUENCY over the collected numbers of their data.
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

// PERCENTILE and QUARTILE take at most this many numbers.
constexpr std::int32_t kMostPercentileNumbers = 8191;

// Rests on the numeric order of the kind codes: whatever sorts after number is refused, so a kind
// added or moved in that order changes what the parameters below accept.
bool isPlainNumberKind(ValueKind k) { return k <= kind::number; }

// The numbers of one data argument into list (1-based); the collection's
// error Value when it failed, else null.
Value* orderedDataOf(FunctionCall& call, const Value& data, NumberList& list,
                     AggregateSkipFlags skip) {
  const Value* status = collectNumbers(data, 0, list, call.context, false, skip);
  if (status->kind == kind::error) return call.copyOf(*status);
  // The lists keep slot 0 unused, so a list of size 1 holds no numbers. Giving an empty list that
  // slot keeps the 1-based layout valid for the callers that read the count and the data pointer.
  if (list.empty()) list.assign(1, 0.0);
  return nullptr;
}

// The numbers of every argument joined into list (1-based).
Value* orderedDataOfAll(FunctionCall& call, std::int32_t count, const Value* args,
                        NumberList& list, AggregateSkipFlags skip) {
  NumberLists lists;
  const Value* status = collectNumbersPerArgument(count, args, 0, lists, call.context, skip);
  // Checked before the lists are joined, so a failed collection never reaches the statistic.
  if (status->kind == kind::error) return call.copyOf(*status);
  concatNumberLists(std::move(lists), list);
  if (list.empty()) list.assign(1, 0.0);
  return nullptr;
}

// A numeric parameter that refuses texts: its error, #VALUE! for a kind
// above the numbers, else null with x set.
Value* strictParameter(FunctionCall& call, const Value& v, double& x) {
  // The error test comes first so that an error passed as parameter comes back as itself; the kind
  // test after it can only answer #VALUE!.
  if (v.kind == kind::error) return call.copyOf(v);
  if (!isPlainNumberKind(v.kind)) return call.error(errorvalue::value);
  x = v.number;
  return nullptr;
}

// LARGE's and SMALL's k: a text is converted the automatic way.
Value* rankParameter(FunctionCall& call, const Value& v, double& x) {
  if (v.kind != kind::text) return strictParameter(call, v, x);
  Value converted;
  // Conversion may succeed and still give something other than a number, hence the second test on
  // the kind. Both cases end in #VALUE!.
  if (convertTextArgument(v, converted, call) == TextConverter::none ||
      !isPlainNumberKind(converted.kind))
    return call.error(errorvalue::value);
  x = converted.number;
  return nullptr;
}

// The kernels return plain doubles, so a NaN or an infinity is the only sign of failure seen here;
// it becomes the error that the calling function chooses.
Value* finiteOr(FunctionCall& call, double x, ErrorValueCode otherwise) {
  return std::isfinite(x) ? call.number(x) : call.error(otherwise);
}

// Truncates toward zero and saturates, because casting a double outside the int32 range is
// undefined. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT32_MAX. The negated comparison also
// catches NaN, which gives 0 and so fails the callers' tests for a positive rank.
std::int32_t truncatedCount(double x) {
  if (!(x > -2147483648.0)) return std::isnan(x) ? 0 : INT32_MIN;
  if (x >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(x);
}

// The current formula spans one row of several cells.
bool spansOneRow(const FunctionCall& call) {
  // Without a current formula, or when it has no location, the answer is false and MODE falls back
  // to a column.
  const CellLocation* at = call.current ? call.current->value.location.get() : nullptr;
  return at && at->lastRow == at->row && at->lastColumn > at->column;
}

}  // namespace

Value* fnLARGE(Value* /*result*/, Value* array, Value* k, Context* ctx, AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  // A true return means that the result is already settled in the call, so nothing below may run.
  // The other functions here open their arguments the same way.
  if (openArgumentPair(*array, *k, true, L"LARGE")) return call.result();
  double x = 0;
  if (Value* refused = rankParameter(call, *k, x)) return refused;
  NumberList list;
  if (Value* failed = orderedDataOf(call, *array, list, skip)) return failed;
  const std::int32_t n = numberCount(list);
  const std::int32_t e = truncatedCount(x);
  // The limit is tested on the untruncated k, so with 5 numbers a k of 5.2 is refused while 4.5
  // passes. An empty list ends here too, since no positive k is within 0.
  if (e <= 0 || x > n) return call.error(errorvalue::num);
  // A fractional k is rounded up: 2.5 truncates to 2 and becomes rank 3. Together with the test
  // above this keeps rank within 1 to n.
  const std::int32_t rank = x > e ? e + 1 : e;
  return finiteOr(call, orderStatisticFromTop(rank, n, list.data(), false, false),
                  errorvalue::num);
}

Value* fnSMALL(Value* /*result*/, Value* array, Value* k, Context* ctx, AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (openArgumentPair(*array, *k, true, L"SMALL")) return call.result();
  double x = 0;
  if (Value* refused = rankParameter(call, *k, x)) return refused;
  NumberList list;
  if (Value* failed = orderedDataOf(call, *array, list, skip)) return failed;
  const std::int32_t n = numberCount(list);
  const std::int32_t a = truncatedCount(x);
  // Here k is truncated before both tests, unlike in LARGE: with 5 numbers 2.9 picks the 2nd
  // smallest and 5.9 the 5th. A k below 1 truncates to 0 or less and gives #NUM!.
  if (a <= 0 || a > n) return call.error(errorvalue::num);
  return finiteOr(call, selectKth(a, n, list.data(), false, false), errorvalue::num);
}

Value* fnMEDIAN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"MEDIAN")) return call.result();
  NumberList list;
  if (Value* failed = orderedDataOfAll(call, count, args, list, skip)) return failed;
  // The count is not tested here; an empty list goes to the kernel as it is, and a result that is
  // not finite becomes #NUM!.
  return finiteOr(call, trialMedian(call.context, numberCount(list), list.data(), false),
                  errorvalue::num);
}

Value* fnMODE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
              std::int32_t multiple, AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"MODE")) return call.result();
  NumberList list;
  if (Value* failed = orderedDataOfAll(call, count, args, list, skip)) return failed;
  std::unique_ptr<double[]> modes;
  // The list and the modes are both 1-based. The modes come in the order of
  // their first occurrence; without a repeated value there is none.
  const double found = trialModes(call.context, numberCount(list), list.data(), modes, false);
  // Written as a negation so that a NaN count also gives #N/A. Past this line there is at least
  // one mode and modes[1] may be read.
  if (!(found >= 1) || !modes) return call.error(errorvalue::na);
  const auto c = static_cast<std::int32_t>(found);
  // A lone mode is returned as a plain number even when several were asked for, so callers get an
  // array only from two modes up.
  if (!multiple || c == 1) return call.number(modes[1]);
  // The array follows the shape of the formula's cells: three modes become 1 by 3 when the formula
  // spans one row, and 3 by 1 otherwise.
  const bool row = spansOneRow(call);
  if (!call.scratch.makeArray(row ? 1 : c, row ? c : 1)) return call.error(errorvalue::value);
  // Shifts from the 1-based modes to the 0-based array, so element 0 receives modes[1].
  for (std::int32_t i = 0; i < c; ++i)
    call.scratch.array->at(row ? 0 : i, row ? i : 0).setNumber(modes[i + 1]);
  return call.result();
}

Value* fnPERCENTILE(Value* /*result*/, Value* array, Value* k, Context* ctx,
                    std::int32_t exclusive, AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (openArgumentPair(*array, *k, true, L"PERCENTILE")) return call.result();
  double p = 0;
  if (Value* refused = strictParameter(call, *k, p)) return refused;
  NumberList list;
  if (Value* failed = orderedDataOf(call, *array, list, skip)) return failed;
  const std::int32_t n = numberCount(list);
  // The range test is negated so that a NaN p is refused as well. Both bounds are let through here
  // for the exclusive form too; a result of it that is not finite is turned into #NUM! below.
  if (n == 0 || n > kMostPercentileNumbers || !(p >= 0 && p <= 1))
    return call.error(errorvalue::num);
  const double x = exclusive ? trialPercentileExc(call.context, n, list.data(), p)
                             : trialPercentile(call.context, n, list.data(), p, false);
  return finiteOr(call, x, errorvalue::num);
}

Value* fnQUARTILE(Value* /*result*/, Value* array, Value* quart, Context* ctx,
                  std::int32_t exclusive, AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (openArgumentPair(*array, *quart, true, L"QUARTILE")) return call.result();
  double q = 0;
  if (Value* refused = strictParameter(call, *quart, q)) return refused;
  // Tested before truncation, so -0.5 and 4.5 are refused instead of becoming 0 and 4. It also
  // stands before the collection, so a bad quart gives #NUM! even when the data holds an error.
  if (!(q >= 0 && q <= 4)) return call.error(errorvalue::num);
  NumberList list;
  if (Value* failed = orderedDataOf(call, *array, list, skip)) return failed;
  const std::int32_t n = numberCount(list);
  if (n == 0 || n > kMostPercentileNumbers) return call.error(errorvalue::num);
  // Only the whole part selects the quartile: 3.9 means 3.
  const std::int32_t type = truncatedCount(q);
  const double x = exclusive ? trialQuartileExc(call.context, n, list.data(), type)
                             : trialQuartile(call.context, n, list.data(), type, false);
  return finiteOr(call, x, errorvalue::num);
}

Value* fnPERCENTRANK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                     std::int32_t exclusive) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"PERCENTRANK")) return call.result();
  // args[1] is read next, so a call with a single argument must stop here.
  if (count < 2) return call.error(errorvalue::value);
  double x = 0;
  if (Value* refused = strictParameter(call, args[1], x)) return refused;
  // Used when the significance argument is left out.
  double digits = 3;
  if (count > 2) {
    if (Value* refused = strictParameter(call, args[2], digits)) return refused;
    // Compared before truncation, which gives the same answer as comparing afterwards: 0.9 is
    // refused, and 1.9 passes and becomes 1.
    if (digits < 1) return call.error(errorvalue::num);
    digits = std::trunc(digits);
  }
  NumberList list;
  if (Value* failed = orderedDataOf(call, args[0], list, 0)) return failed;
  const std::int32_t n = numberCount(list);
  const double rank = exclusive ? trialPercentRankExc(call.context, n, list.data(), x, digits)
                                : trialPercentRank(call.context, n, list.data(), x, digits);
  // A rank that is not finite becomes #N/A here, not the #NUM! of the percentile functions.
  return finiteOr(call, rank, errorvalue::na);
}

Value* fnRANK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
              std::int32_t average) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"RANK")) return call.result();
  if (count < 2) return call.error(errorvalue::value);
  double x = 0;
  // The number comes first and the data second, the reverse of PERCENTRANK. Both parameters are
  // checked before the data is collected, so their errors win over errors in the data.
  if (Value* refused = strictParameter(call, args[0], x)) return refused;
  double order = 0;
  if (count > 2)
    if (Value* refused = strictParameter(call, args[2], order)) return refused;
  NumberList list;
  if (Value* failed = orderedDataOf(call, args[1], list, 0)) return failed;
  // Tie rule 0 gives the average rank, any rule above 1 the first.
  const std::uint8_t tieRule = average ? 0 : 2;
  // Any nonzero order, negative ones included, sets the same flag; an omitted order leaves it
  // clear.
  return finiteOr(call,
                  trialRank(call.context, numberCount(list), list.data(), x, order != 0, tieRule,
                            false),
                  errorvalue::na);
}

Value* fnTRIMMEAN(Value* /*result*/, Value* array, Value* percent, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentPair(*array, *percent, true, L"TRIMMEAN")) return call.result();
  double p = 0;
  if (Value* refused = strictParameter(call, *percent, p)) return refused;
  // Keeping p below 1 guarantees that some numbers are left after trimming, so the divisor at the
  // end is positive for a list that is not empty.
  if (!(p >= 0 && p < 1)) return call.error(errorvalue::num);
  NumberList list;
  if (Value* failed = orderedDataOf(call, *array, list, 0)) return failed;
  const std::int32_t n = numberCount(list);
  // The number of values to drop is rounded down to an even number and split between the two ends.
  // With 10 numbers and p of 0.5, floor gives 5, then 4, so 2 go from each end and 6 remain.
  std::int32_t cut = truncatedCount(std::floor(n * p));
  if (cut % 2 != 0) --cut;
  cut /= 2;
  double sum = 0;
  for (std::int32_t i = 1; i <= n; ++i) sum += list[i];
  // The i-th smallest and the i-th largest are taken off the full sum, which spares sorting the
  // list for a mean.
  for (std::int32_t i = 1; i <= cut; ++i)
    sum -= selectKth(i, n, list.data(), false, false) +
           orderStatisticFromTop(i, n, list.data(), false, false);
  // An empty list divides 0 by 0 here; the NaN comes out as #NUM!.
  return finiteOr(call, sum / (n - 2 * cut), errorvalue::num);
}

Value* fnFREQUENCY(Value* /*result*/, Value* data, Value* bins, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentPair(*data, *bins, true, L"FREQUENCY")) return call.result();
  NumberList values;
  if (Value* failed = orderedDataOf(call, *data, values, 0)) return failed;
  NumberList bounds;
  if (Value* failed = orderedDataOf(call, *bins, bounds, 0)) return failed;
  const std::int32_t m = numberCount(bounds);
  // The m bounds make m + 1 counts, the last for the values beyond them, and slot 0 stays unused
  // because the counts are 1-based. Three bounds need 5 slots and give 4 rows.
  std::vector<std::int32_t> counts(static_cast<std::size_t>(m) + 2, 0);
  // A failed count is an error only when there were values to count. Without any, the counts are
  // still returned, having started at 0.
  if (!trialFrequency(call.context, numberCount(values), values.data(), 0, m + 1, bounds.data(),
                      counts.data(), false) &&
      numberCount(values) > 0)
    return call.error(errorvalue::value);
  // The result is one column whatever the shape of the formula, unlike the array of MODE.
  if (!call.scratch.makeArray(m + 1, 1)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i <= m; ++i) call.scratch.array->at(i, 0).setInteger(counts[i + 1]);
  return call.result();
}

}  // namespace kelvo
