// The statistics over the trial Values of a CVarVec (kind 29), component by
// component for gradient and Hessian trials; they sit with the derivative
// kinds whose components they reduce.

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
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
// trials; null when there is no record, it counts other trials or every
// trial completed.
const std::uint8_t* completedTrialFlags(const Context* context, std::int32_t n) {
  const SimulationRecord* record = context ? context->simulation.get() : nullptr;
  if (!record || record->trialCount != n ||
      record->trialCompleted.size() <= static_cast<std::size_t>(n))
    return nullptr;
  return record->trialCompleted.data() + 1;
}

// Component c of a derivative trial of n variables: 0 the value, 1..n the
// partials, then (Hessians) the second partials row by row.
double trialComponent(const GradientValue& g, std::int64_t c) {
  return c == 0 ? g.value : g.partial(static_cast<std::int32_t>(c));
}

double trialComponent(const HessianValue& h, std::int64_t c) {
  if (c <= h.varCount) return c == 0 ? h.value : h.partial(static_cast<std::int32_t>(c));
  const std::int64_t k = c - h.varCount - 1;
  return h.second(static_cast<std::int32_t>(k / h.varCount + 1),
                  static_cast<std::int32_t>(k % h.varCount + 1));
}

std::int64_t trialComponentCount(const GradientValue& g) { return g.varCount; }

std::int64_t trialComponentCount(const HessianValue& h) {
  return h.varCount + static_cast<std::int64_t>(h.varCount) * h.varCount;
}

// Stores s as component c (a sparse result keeps only what is not 0).
void storeTrialComponent(GradientValue& g, std::int64_t c, double s) {
  const auto i = static_cast<std::int32_t>(c);
  if (c == 0)
    g.value = s;
  else if (g.isDense())
    g.grad[i] = s;
  else if (s != 0)
    g.sparseGrad[i] = s;
}

void storeTrialComponent(HessianValue& h, std::int64_t c, double s) {
  const std::int32_t n = h.varCount;
  if (c == 0) {
    h.value = s;
  } else if (c <= n) {
    const auto i = static_cast<std::int32_t>(c);
    if (h.isDense())
      h.grad[i] = s;
    else if (s != 0)
      h.sparseGrad[i] = s;
  } else {
    const std::int64_t k = c - n - 1;
    const auto i = static_cast<std::int32_t>(k / n + 1);
    const auto j = static_cast<std::int32_t>(k % n + 1);
    if (h.isDense())
      h.hess[i][j] = s;
    else if (s != 0)
      h.sparseHess[sparseHessianKey(i, j, n)] = s;
  }
}

// The statistic over derivative trials of kind k (gradients or Hessians,
// all of the same variable count): a payload whose value and each
// derivative are the statistic of the trials' ones; false at the first
// non-finite one or a trial of another count.
template <class Payload, class Statistic>
bool derivativeStatistic(ValueKind k, const Value* items, std::int32_t count, double* work,
                         Value& out, Statistic statistic) {
  const std::int32_t n = static_cast<const Payload&>(*items[1].payload).varCount;
  for (std::int32_t t = 1; t <= count; ++t)
    if (!items[t].payload || static_cast<const Payload&>(*items[t].payload).varCount != n)
      return false;
  if (!out.setKindSized(k, n) || !out.payload) return false;
  auto& result = static_cast<Payload&>(*out.payload);
  result.setConstant(0);
  const std::int64_t components = trialComponentCount(result);
  for (std::int64_t c = 0; c <= components; ++c) {
    for (std::int32_t t = 1; t <= count; ++t)
      work[t] = trialComponent(static_cast<const Payload&>(*items[t].payload), c);
    const double s = statistic(work);
    if (!std::isfinite(s)) return false;
    storeTrialComponent(result, c, s);
  }
  return true;
}

// The number trials of v, 1-based: its packed numbers, or its items'
// numbers gathered into work (count + 1 doubles).
const double* numberTrials(const CVarVec& v, double* work) {
  if (v.numbers) return v.numbers.get();
  for (std::int32_t i = 1; i <= v.count; ++i) work[i] = v.items[i].number;
  return work;
}

}  // namespace

double CVarVec::statisticOverTrials(std::int32_t code, std::int32_t n, const double* values,
                                    double x, double y, double z) const {
  const std::uint8_t* flags = completedTrialFlags(context, n);
  if (!flags) return trialStatistic(context, code, n, values, x, y, z, false);
  std::int32_t kept = 0;
  auto keptValues = compactByMask(context, n, values + 1, flags, kept);
  if (kept != n && context)
    context->addDiagnostic(kDiagnosticFailedTrials, nullptr, context->currentSymbol());
  if (kept == 0) return trialStatistic(context, code, 0, values, x, y, z, false);
  return trialStatistic(context, code, kept, keptValues.get(), x, y, z, true);
}

bool CVarVec::percentilesOverTrials(std::int32_t n, const double* levels, double* out) const {
  if (count <= 0 || (!items && !numbers)) return false;
  std::unique_ptr<double[]> work;
  const double* values = numbers.get();
  if (!values) {
    for (std::int32_t i = 1; i <= count; ++i)
      if (items[i].kind != kind::number) return false;
    work = tryAllocateArray<double>(static_cast<std::size_t>(count) + 1);
    if (!work) {
      if (context) context->setError(kErrorNotEnoughMemory);
      return false;
    }
    values = numberTrials(*this, work.get());
  }
  std::int32_t kept = count;
  bool zeroBased = false;
  std::unique_ptr<double[]> keptValues;
  if (const std::uint8_t* flags = completedTrialFlags(context, count)) {
    keptValues = compactByMask(context, count, values + 1, flags, kept);
    if (kept != count && context)
      context->addDiagnostic(kDiagnosticFailedTrials, nullptr, context->currentSymbol());
    values = keptValues.get();
    zeroBased = true;
  }
  trialPercentiles(context, kept, values, n, levels, out, zeroBased);
  for (std::int32_t i = 0; i < n; ++i)
    if (!std::isfinite(out[i])) out[i] = kNaN;
  return true;
}

void CVarVec::evaluateStatistic(Value& result, std::int32_t code, double x, double y,
                                double z) const {
  Value* scratch = nullptr;
  if (context) context->threadScratch(&scratch);
  Value& out = scratch ? *scratch : result;
  // Packed number trials are read where they are; item trials are gathered
  // into a work array, which the derivative statistics also use.
  std::unique_ptr<double[]> work;
  if (!numbers)
    work = tryAllocateArray<double>(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
  const ValueKind trialKind = count <= 0 ? kind::empty
                              : numbers  ? kind::number
                              : items    ? items[1].kind
                                         : kind::empty;
  bool sameKind = true;
  for (std::int32_t i = 2; i <= count && sameKind && !numbers; ++i)
    sameKind = items[i].kind == trialKind;

  if (!numbers && !work) {
    if (context) context->setError(kErrorNotEnoughMemory);
    out.makeError(errorvalue::num);
  } else if (sameKind && (trialKind == kind::gradient || trialKind == kind::hessian)) {
    const auto statistic = [&](const double* values) {
      return statisticOverTrials(code, count, values, x, y, z);
    };
    const bool made = trialKind == kind::gradient
                          ? derivativeStatistic<GradientValue>(trialKind, items.get(), count,
                                                               work.get(), out, statistic)
                          : derivativeStatistic<HessianValue>(trialKind, items.get(), count,
                                                              work.get(), out, statistic);
    if (!made) out.makeError(errorvalue::num);
  } else if (!sameKind || trialKind != kind::number) {
    out.makeError(errorvalue::num);
  } else {
    const double statistic =
        statisticOverTrials(code, count, numberTrials(*this, work.get()), x, y, z);
    if (std::isfinite(statistic)) out.setNumber(statistic);
    else out.makeError(errorvalue::num);
  }
  if (&out != &result) result.assign(out);
}

}  // namespace kelvo
