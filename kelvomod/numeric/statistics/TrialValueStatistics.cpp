// The statistics over the trial Values of a CVarVec (kind 29).

#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr DiagnosticType kDiagnosticFailedTrials = 9;

// The completed-trial flags of the context's simulation, 0-based over n
// trials; null when there is no record or it counts other trials.
const std::uint8_t* completedTrialFlags(const Context* context, std::int32_t n) {
  const SimulationRecord* record = context ? context->simulation.get() : nullptr;
  // Entry 0 of the record is skipped, so the flags of n trials take n + 1 entries: for n = 3 the
  // size must be at least 4.
  if (!record || record->trialCount != n || record->trialCompleted.size() <= static_cast<std::size_t>(n))
    return nullptr;
  return record->trialCompleted.data() + 1;
}

}  // namespace

double CVarVec::statisticOverTrials(std::int32_t code, std::int32_t n, const double* values,
                                    double x, double y, double z) const {
  const std::uint8_t* flags = completedTrialFlags(context, n);
  // Without usable flags the statistic runs over the full array, which is 1-based, hence the false
  // at the end.
  if (!flags) return trialStatistic(context, code, n, values, x, y, z, false);
  std::int32_t kept = 0;
  // Both inputs are shifted to start at index 0, the values by the + 1 here and the flags by
  // completedTrialFlags. The packed copy is 0-based too, which is why the last call passes true.
  auto keptValues = compactByMask(context, n, values + 1, flags, kept);
  if (kept != n && context) context->addDiagnostic(kDiagnosticFailedTrials, nullptr, context->currentSymbol());
  // With no completed trial the statistic is asked for over 0 values, so its own rule for an empty
  // set decides the result.
  if (kept == 0) return trialStatistic(context, code, 0, values, x, y, z, false);
  return trialStatistic(context, code, kept, keptValues.get(), x, y, z, true);
}

void CVarVec::evaluateStatistic(Value& result, std::int32_t code, double x, double y,
                                double z) const {
  Value* scratch = nullptr;
  if (context) context->threadScratch(&scratch);
  Value& out = scratch ? *scratch : result;
  // One slot more than count, because statisticOverTrials reads its values from index 1; a
  // negative count is taken as 0.
  auto work = tryAllocateArray<double>(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
  // A variable without items gets kind empty, fails the number test below and ends as the num
  // error.
  const ValueKind trialKind = count > 0 && items ? items[1].kind : kind::empty;
  bool sameKind = true;
  for (std::int32_t i = 2; i <= count && sameKind; ++i) sameKind = items[i].kind == trialKind;

  if (!work) {
    if (context) context->setError(kErrorNotEnoughMemory);
    out.makeError(errorvalue::num);
  } else if (!sameKind || trialKind != kind::number) {
    // Gradient and Hessian trials wait for the derivative payloads.
    if (sameKind && (trialKind == kind::gradient || trialKind == kind::hessian) && context)
      context->setError(kErrorNotYetSupported);
    out.makeError(errorvalue::num);
  } else {
    for (std::int32_t i = 1; i <= count; ++i) work[i] = items[i].number;
    const double statistic = statisticOverTrials(code, count, work.get(), x, y, z);
    // NaN and infinities are turned into the num error here, so no such number reaches the result.
    if (std::isfinite(statistic)) out.setNumber(statistic);
    else out.makeError(errorvalue::num);
  }
  if (&out != &result) result.assign(out);
}

}  // namespace kelvo
