// The generators that return whole arrays of drawn values: QORMVNORMAL and
// QORMVLOGNORMAL (correlated normal or lognormal vectors from means and a
// covariance matrix), QORMVRESAMPLE (a whole row or column of a table, or
// one element, drawn at random) and QORSHUFFLE (the table's elements in a
// random order). With a pass of trials every element is a trial vector.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/TryAllocate.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"
#include "kelvomod/uncertainty/correlation/MultivariateDraws.h"
#include "kelvomod/uncertainty/frame/CallingCells.h"

#include <algorithm>
#include <cstdint>

namespace kelvo {
namespace {

constexpr double kFreshUniform = -1.0;  // the generator draws u itself
constexpr std::int32_t kMainStream = 0;

// Once there are trials the draws go ahead whatever the evaluation mode is.
bool inAnalysisWithoutTrials(Context& c, std::int32_t trials) {
  return trials == 0 && (c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap);
}

// Makes every element of the result array a trial vector of `trials`
// elements; false when one cannot be had.
bool makeTrialElements(ValueArray& result, std::int32_t trials) {
  // The payload is checked as well as the call's success because setTrial later uses it unchecked.
  // A failure can leave some elements already converted, so callers must give up the whole result.
  for (std::int32_t r = 0; r < result.rows; ++r)
    for (std::int32_t c = 0; c < result.columns; ++c)
      if (!result.at(r, c).setKindSized(kind::trialVector, trials) || !result.at(r, c).payload)
        return false;
  return true;
}

// The cast is unchecked: the element must already have been made a trial vector. Trials count from
// 1 here.
void setTrial(Value& element, std::int32_t trial, double x) {
  static_cast<VectorValue*>(element.payload.get())->setElement(x, trial);
}

// Element `index` (0-based) of the result array in row-major order.
Value& resultElement(ValueArray& result, std::int32_t index) {
  // The same formula serves a single row, a single column and a full table. In a 2 x 3 array index
  // 4 is row 1, column 1; in a 3 x 1 array index 2 is row 2, column 0.
  return result.at(index / result.columns, index % result.columns);
}

}  // namespace

Value* drawMultivariate(Value* means, Value* covariance, Context* ctx, bool logarithmic,
                        const wchar_t* name, bool oneRow) {
  FunctionCall call(ctx);
  // The context must be tested before the reference to it is formed on the next line.
  if (!ctx) return call.error(errorvalue::value);
  Context& c = *ctx;
  const std::int32_t trials = currentTrialSlot(c, false).trialCount;
  if (inAnalysisWithoutTrials(c, trials) && analysisNonSmooth2(*means, *covariance, true, name))
    return call.result();
  NumberList mu;
  if (collectNumbers(*means, 1, mu, ctx, false, 0)->kind == kind::error) return call.result();
  const std::int32_t n = numberCount(mu);
  double** rawSigma = nullptr;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  // The outcome is kept rather than acted on at once, so that sigmaOwner is in place before the
  // first return that follows. From there on each way out frees the matrix.
  const bool read = covariance->toMatrix(rawSigma, rows, columns, ctx);
  struct FreedOnExit {
    double**& matrix;
    ~FreedOnExit() { freeDoubleMatrix(matrix); }
  } sigmaOwner{rawSigma};
  double** sigma = rawSigma;
  // The covariance must be n x n for n means: three means with a 2 x 2 matrix give #VALUE!.
  if (!read || n < 1 || rows != n || columns != n) return call.error(errorvalue::value);
  // The generator's vector counts from 1, so three means need four elements, of which element 0 is
  // not read.
  auto draws = tryAllocateArray<double>(static_cast<std::size_t>(n) + 1);
  if (!draws) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::na);
  }
  const bool alongRow = oneRow || fillsOneRow(call.current);
  if (!call.scratch.makeArray(alongRow ? 1 : n, alongRow ? n : 1) || !call.scratch.array)
    return call.error(errorvalue::na);
  ValueArray& result = *call.scratch.array;
  // With 0 or 1 trials the elements stay plain values and the loop below stores numbers in them
  // directly.
  if (trials > 1 && !makeTrialElements(result, trials)) return call.error(errorvalue::na);
  CVariateGenerator& generator = *c.variateGenerator;
  const TrialSelection selection = generator.trialSelection();
  // A count of 0 trials still makes one pass, which is the single evaluation.
  for (std::int32_t i = 1; i <= std::max(trials, 1); ++i) {
    selection.select(i);
    const bool drawn =
        logarithmic ? generator.drawMultiLogNormal(n, draws.get(), mu.data(), sigma, false, false)
                    : generator.drawMultiNormal(n, draws.get(), mu.data(), sigma, false, false);
    // One failed draw gives up the whole result, including the trials stored before it.
    if (!drawn) return call.error(errorvalue::value);
    for (std::int32_t j = 1; j <= n; ++j) {
      // Draws count from 1 and result elements from 0, so draws[1] goes to element 0.
      Value& element = resultElement(result, j - 1);
      if (trials > 1)
        setTrial(element, i, draws[static_cast<std::size_t>(j)]);
      else
        element.setNumber(draws[static_cast<std::size_t>(j)]);
    }
  }
  return call.result();
}

namespace {

// The opening of the table generators: the analysis value, the argument's
// error value, or #VALUE! for a non-array or an element above kind 4; null
// when the table can be used.
Value* tableOpening(FunctionCall& call, const Value& table, std::int32_t trials,
                    const wchar_t* name) {
  // The analysis answer comes before the table is examined, so in those modes an unusable table
  // can still yield it.
  if (inAnalysisWithoutTrials(*call.context, trials) && analysisNonSmooth(table, true, name))
    return call.result();
  if (table.kind == kind::error) return call.copyOf(table);
  if (table.kind != kind::array || !table.array || table.array->rows < 1 ||
      table.array->columns < 1)
    return call.error(errorvalue::value);
  // The elements are checked row by row, and the first unusable one decides the answer: an error
  // value is passed on as it is, another kind above number gives #VALUE!. The draws that follow
  // read the elements' numbers without testing their kinds again.
  for (std::int32_t r = 0; r < table.array->rows; ++r)
    for (std::int32_t c = 0; c < table.array->columns; ++c) {
      const Value& e = table.array->at(r, c);
      if (e.kind == kind::error) return call.copyOf(e);
      if (e.kind > kind::number) return call.error(errorvalue::value);
    }
  return nullptr;
}

// Element `to` of the result takes table element `from` (0-based, row-major):
// copied in a single evaluation, its number as trial `trial` otherwise.
void takeElement(ValueArray& result, std::int32_t to, const ValueArray& table, std::int32_t from,
                 std::int32_t trials, std::int32_t trial) {
  const Value& source = table.at(from / table.columns, from % table.columns);
  Value& target = resultElement(result, to);
  if (trials > 1)
    setTrial(target, trial, source.number);
  else
    target.assign(source);
}

}  // namespace

Value* QorMvNormal(Value* /*result*/, Value* means, Value* covariance, Context* ctx) {
  return drawMultivariate(means, covariance, ctx, false, L"QORMVNORMAL", false);
}

Value* QorMvLognormal(Value* /*result*/, Value* means, Value* covariance, Context* ctx) {
  return drawMultivariate(means, covariance, ctx, true, L"QORMVLOGNORMAL", false);
}

Value* QorMvResample(Value* /*result*/, Value* table, Context* ctx) {
  return resampleTable(table, ctx, L"QORMVRESAMPLE");
}

Value* QorMvShuffle(Value* /*result*/, Value* table, Context* ctx) {
  return shuffleTable(table, ctx, L"QORSHUFFLE");
}

Value* resampleTable(Value* table, Context* ctx, const wchar_t* name) {
  FunctionCall call(ctx);
  if (!ctx) return call.error(errorvalue::value);
  const std::int32_t trials = currentTrialSlot(*ctx, false).trialCount;
  if (Value* done = tableOpening(call, *table, trials, name)) return done;
  const ValueArray& source = *table->array;
  const std::int32_t rows = source.rows;
  const std::int32_t columns = source.columns;
  CVariateGenerator& generator = *ctx->variateGenerator;
  const TrialSelection selection = generator.trialSelection();
  // The bounds are 0 and choices - 1, so the draw serves directly as a 0-based index: a 2 x 3
  // table has 6 choices, 0 to 5.
  const auto drawIndex = [&](double choices) {
    return static_cast<std::int32_t>(
        generator.drawUniform(0, choices - 1, true, kFreshUniform, kMainStream));
  };
  if (!fillsSeveralCells(call.current)) {
    // A single cell: one element of the table per draw.
    const double choices = static_cast<double>(rows) * columns;
    if (trials <= 1) {
      selection.select(1);
      const std::int32_t h = drawIndex(choices);
      // The draw is split into row and column: with three columns, h = 4 is row 1, column 1.
      return call.copyOf(source.at(h / columns, h % columns));
    }
    // For a single cell the scratch value itself becomes the trial vector; no result array is
    // made.
    if (!call.scratch.setKindSized(kind::trialVector, trials) || !call.scratch.payload)
      return call.error(errorvalue::na);
    for (std::int32_t i = 1; i <= trials; ++i) {
      selection.select(i);
      const std::int32_t h = drawIndex(choices);
      setTrial(call.scratch, i, source.at(h / columns, h % columns).number);
    }
    return call.result();
  }
  // One row of cells: a whole row of the table per draw; else a whole column.
  const bool alongRow = fillsOneRow(call.current);
  // The length comes from the table, not from the cells being filled: a 2 x 3 table gives 1 x 3
  // along a row and 2 x 1 otherwise.
  if (!call.scratch.makeArray(alongRow ? 1 : rows, alongRow ? columns : 1) || !call.scratch.array)
    return call.error(errorvalue::value);
  ValueArray& result = *call.scratch.array;
  if (trials > 1 && !makeTrialElements(result, trials)) return call.error(errorvalue::na);
  const std::int32_t length = alongRow ? columns : rows;
  for (std::int32_t i = 1; i <= std::max(trials, 1); ++i) {
    selection.select(i);
    // One index is drawn per trial and shared by all result elements, so values that stand
    // together in a table row or column stay together. Drawing inside the inner loop would mix
    // them.
    const std::int32_t h = drawIndex(alongRow ? rows : columns);
    for (std::int32_t k = 0; k < length; ++k)
      takeElement(result, k, source, alongRow ? h * columns + k : k * columns + h, trials, i);
  }
  return call.result();
}

Value* shuffleTable(Value* table, Context* ctx, const wchar_t* name) {
  FunctionCall call(ctx);
  if (!ctx) return call.error(errorvalue::value);
  const std::int32_t trials = currentTrialSlot(*ctx, false).trialCount;
  if (Value* done = tableOpening(call, *table, trials, name)) return done;
  const ValueArray& source = *table->array;
  // The table is shuffled as one run of elements, so a value can move to another row and column.
  const std::int32_t count = source.rows * source.columns;
  if (!call.scratch.makeArray(source.rows, source.columns) || !call.scratch.array)
    return call.error(errorvalue::value);
  // The permutation counts from 1, so it needs one element more than the table has.
  auto permutation = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(count) + 1);
  if (!permutation) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::na);
  }
  ValueArray& result = *call.scratch.array;
  if (trials > 1 && !makeTrialElements(result, trials)) return call.error(errorvalue::na);
  CVariateGenerator& generator = *ctx->variateGenerator;
  const TrialSelection selection = generator.trialSelection();
  for (std::int32_t i = 1; i <= std::max(trials, 1); ++i) {
    // The trial is selected before its permutation is drawn, and each trial gets a new
    // permutation.
    selection.select(i);
    if (!generator.randomPermutation(count, permutation.get(), kMainStream))
      return call.error(errorvalue::na);
    // Both the position and the value of the permutation are shifted to count from 0: if
    // permutation[1] is 3, result element 0 takes table element 2. Unlike resampling, no table
    // position is used twice within a trial.
    for (std::int32_t k = 0; k < count; ++k)
      takeElement(result, k, source, permutation[static_cast<std::size_t>(k) + 1] - 1, trials, i);
  }
  return call.result();
}

}  // namespace kelvo
