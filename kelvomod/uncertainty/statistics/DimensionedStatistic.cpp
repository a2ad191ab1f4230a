/*
 * Answers mean, standard deviation and variance from an output's per-element means and variances,
 * without reading any trials. evaluateDimensionedStatistic either fills a dimensioned array
 * through dimensionedStatisticData or reads the single element at the current positions. Both
 * routes rely on the positions that the Dimension objects hold for the thread's slot: the cursor
 * moves them, and the output's own linearIndex turns them into an element number. The answer is
 * left in the scratch Value, and a false return means that none was made.
 */
#include "kelvomod/uncertainty/statistics/DimensionedStatistic.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr std::int32_t kDimensionedEvaluation = 6;

bool isDimensionedCode(std::int32_t code) {
  return code == trialstat::mean || code == trialstat::stdev || code == trialstat::variance;
}

// The number of an element Value; NaN for a kind above number.
double elementNumber(const Value& v) { return v.kind <= kind::number ? v.number : kNaN; }

// The statistic of element i; NaN outside the record's elements.
double elementStatistic(const IndexRange& record, std::int32_t code, std::int32_t i) {
  if (i < 0 || i >= record.span || !record.means || !record.variances) return kNaN;
  if (code == trialstat::mean) return elementNumber(record.means[i]);
  const double variance = elementNumber(record.variances[i]);
  return code == trialstat::stdev ? std::sqrt(variance) : variance;
}

// The two kinds exclude each other: while structural dimensions are active no parametric one
// counts, and otherwise only parametric ones that the run type does not exclude.
bool isActiveKind(const Dimension* d, const Context& context) {
  if (context.structuralDimensionsActive) return d->kind == dimensionkind::structural;
  return d->kind == dimensionkind::parametric && !d->isExcludedFor(context.runType);
}

}  // namespace

std::unique_ptr<double[]> dimensionedStatisticData(const IndexRange& record, std::int32_t code,
                                                   const DimensionList& subList,
                                                   std::int32_t slot, std::int32_t& elementCount) {
  elementCount = 0;
  DimIndexCursor cursor;
  if (!cursor.init(subList, slot, -1) || cursor.total <= 0) {
    cursor.destroy();
    return nullptr;
  }
  auto data = tryAllocateArray<double>(static_cast<std::size_t>(cursor.total));
  if (data) {
    elementCount = cursor.total;
    // Two flat positions are in play: the cursor's over the sub-list says where to write, the
    // record's over all output dimensions says what to read. For a 2 by 3 output with only the
    // 3-long dimension in the sub-list, three entries are written, all at the current position of
    // the 2-long one.
    do {
      const std::int32_t position = cursor.linearIndex(slot);
      if (position >= 0 && position < elementCount)
        data[position] = elementStatistic(record, code, record.outputDimensions.linearIndex(slot));
    } while (cursor.advance(slot));
  }
  cursor.destroy();
  return data;
}

bool evaluateDimensionedStatistic(Context* context, IndexRange* record, std::int32_t code, double,
                                  double, double) {
  if (!context || !record || !isDimensionedCode(code)) return false;
  Value* scratch = nullptr;
  const std::int32_t slot = context->threadScratch(&scratch);
  std::int32_t* evalMode = nullptr;
  context->threadState(&evalMode, nullptr);
  if (!scratch) return false;

  if (evalMode && *evalMode == kDimensionedEvaluation) {
    DimensionList active;
    for (Dimension* d : record->outputDimensions.dimensions)
      if (isActiveKind(d, *context)) active.dimensions.push_back(d);
    // With no active dimension the code goes on to the single element below.
    if (!active.dimensions.empty()) {
      // The element statistics over the active dimensions (all of the
      // output's, or a sub-list of them) become a dimensioned array.
      std::int32_t elementCount = 0;
      auto data = dimensionedStatisticData(*record, code, active, slot, elementCount);
      if (!data || !scratch->setKind(kind::dimArray) || !scratch->payload) return false;
      return static_cast<DimArrayValue&>(*scratch->payload).setData(active, elementCount, data);
    }
  }

  const std::int32_t i = record->outputDimensions.linearIndex(slot);
  // A missing element still counts as answered, with NaN, so the caller does not turn to the
  // argument's own numbers.
  if (i < 0 || i >= record->span || !record->means || !record->variances) {
    scratch->setNumber(kNaN);
  } else if (code == trialstat::mean) {
    scratch->assign(record->means[i]);
  } else if (code == trialstat::variance) {
    scratch->assign(record->variances[i]);
  } else {
    // The root may come back in a Value other than the scratch, so it is copied only then.
    const Value* root = fnSQRT(scratch, &record->variances[i]);
    if (root && root != scratch) scratch->assign(*root);
  }
  return true;
}

}  // namespace kelvo
