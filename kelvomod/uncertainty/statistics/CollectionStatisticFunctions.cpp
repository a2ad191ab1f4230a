// The statistics functions that hand out more than one statistic or the
// trial data itself: QorData (one trial, or all), QorFrequency (counts per
// bin) and QorPercentiles (the 99 percentiles 1% to 99%). In the
// registration pass QorData and QorPercentiles register the raw data
// (statistic 0), QorFrequency the frequency (18).

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TryAllocate.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/statistics/ReferencedOutput.h"
#include "kelvomod/uncertainty/statistics/StatisticFunction.h"
#include "kelvomod/uncertainty/statistics/StatisticsFunctions.h"

#include <array>
#include <cmath>

namespace kelvo {
namespace {

constexpr TrialStatistic kRawData = 0;
constexpr TrialStatistic kFrequencyRequest = 18;
constexpr std::int32_t kPercentileRows = 99;
// More equal bins than a worksheet column has rows are refused.
constexpr double kMostEqualBins = 1048576;

// The opening steps of the three; in the registration pass, once the
// request is registered, the arguments' analysis value (else the integer
// 0) is the result.
bool collectionOpeningSteps(Context& c, std::int32_t argc, Value* args, const wchar_t* name,
                            TrialStatistic registered, bool dependencyListStep) {
  if (!statisticOpeningSteps(c, argc, args, name, StatisticMember::Analysis::arguments, registered,
                             dependencyListStep))
    return false;
  Value* scratch = nullptr;
  c.threadScratch(&scratch);
  if (isStatisticRegistration(c) && scratch->kind != kind::error)
    analysisOverArguments(argc, args, true, nullptr);
  return true;
}

// The first argument's numbers; false when collecting them gave an error
// value (left in the scratch Value).
bool collectOutputNumbers(const Value& output, Context* context, NumberList& values) {
  return collectNumbers(output, 0, values, context, true, 0)->kind != kind::error;
}

// The bin boundaries of QorFrequency: an array's numbers, or for a scalar k
// the k - 1 boundaries of k equal bins between the least and the greatest
// value (k = 1: none, and the result is the count). An error value for
// refused bins.
struct FrequencyBins {
  NumberList boundaries;  // 1-based
  bool countOnly = false;
};

ErrorValueCode readFrequencyBins(const Value& bins, const NumberList& values, Context* context,
                                 FrequencyBins& out, const Value*& passedOn) {
  passedOn = nullptr;
  if (bins.kind == kind::array) {
    const Value* status = collectNumbers(bins, 0, out.boundaries, context, false, 0);
    if (status->kind == kind::error) passedOn = status;
    return 0;
  }
  if (bins.kind == kind::error) {
    passedOn = &bins;
    return 0;
  }
  if (bins.kind > kind::number || !std::isfinite(bins.number)) return errorvalue::num;
  const double k = std::trunc(bins.number);
  if (k < 1 || k > kMostEqualBins) return errorvalue::num;
  out.countOnly = k == 1;
  const std::int32_t n = numberCount(values);
  const double least = trialMin(context, n, values.data(), false);
  const double greatest = trialMax(context, n, values.data(), false);
  const auto m = static_cast<std::int32_t>(k) - 1;
  out.boundaries.assign(static_cast<std::size_t>(m) + 1, 0.0);
  for (std::int32_t i = 1; i <= m; ++i) out.boundaries[i] = least + i * (greatest - least) / k;
  return 0;
}

}  // namespace

Value* QorData(Value* /*result*/, std::int32_t argc, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (!ctx || argc < 1) return call.error(errorvalue::value);
  if (collectionOpeningSteps(*ctx, argc, args, nullptr, kRawData, true)) return call.result();
  NumberList values;
  if (!collectOutputNumbers(args[0], ctx, values)) return call.result();
  if (argc < 2) return call.copyOf(args[0]);
  const Value& trial = args[1];
  if (trial.kind == kind::error) return call.copyOf(trial);
  const std::int32_t n = numberCount(values);
  if (trial.kind > kind::number || !std::isfinite(trial.number) || trial.number < 0 ||
      trial.number > n)
    return call.error(errorvalue::num);
  const auto k = static_cast<std::int32_t>(trial.number);
  if (k == 0) return call.copyOf(args[0]);
  if (!std::isfinite(values[k])) return call.error(errorvalue::num);
  return call.number(values[k]);
}

Value* QorFrequency(Value* /*result*/, std::int32_t argc, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (!ctx || argc < 3) return call.error(errorvalue::value);
  if (collectionOpeningSteps(*ctx, argc, args, L"QorFrequency", kFrequencyRequest, false))
    return call.result();
  NumberList values;
  if (!collectOutputNumbers(args[0], ctx, values)) return call.result();
  FrequencyBins bins;
  const Value* passedOn = nullptr;
  const ErrorValueCode refusal = readFrequencyBins(args[2], values, ctx, bins, passedOn);
  if (passedOn) return call.copyOf(*passedOn);
  if (refusal != 0) return call.error(refusal);
  const std::int32_t n = numberCount(values);
  if (bins.countOnly) {
    call.scratch.setInteger(n);
    return call.result();
  }
  const Value& type = args[1];
  if (type.kind == kind::error) return call.copyOf(type);
  if (type.kind > kind::number || !std::isfinite(type.number) ||
      std::fabs(type.number) >= 2147483648.0)
    return call.error(errorvalue::num);

  const std::int32_t nb = numberCount(bins.boundaries) + 1;
  auto counts = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(nb) + 1);
  if (!counts) {
    ctx->setError(kErrorNotEnoughMemory);
    return call.error(errorvalue::na);
  }
  if (!trialFrequency(ctx, n, values.data(), static_cast<std::int32_t>(type.number), nb,
                      bins.boundaries.data(), counts.get(), false))
    return call.error(errorvalue::num);
  if (!call.scratch.makeArray(nb, 1)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < nb; ++i) call.scratch.array->at(i, 0).setInteger(counts[i + 1]);
  return call.result();
}

Value* QorPercentiles(Value* /*result*/, std::int32_t argc, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (!ctx || argc < 1) return call.error(errorvalue::value);
  Context& c = *ctx;
  if (collectionOpeningSteps(c, argc, args, L"QorPercentiles", kRawData, true))
    return call.result();
  std::array<double, kPercentileRows> rows;
  std::array<double, kPercentileRows> levels;
  for (std::int32_t i = 0; i < kPercentileRows; ++i) levels[i] = (i + 1) / 100.0;

  if (readsReferencedOutput(c.evalMode)) {
    referencePercentiles(c, args[0], kPercentileRows, levels.data(), rows.data());
  } else {
    NumberList values;
    if (!collectOutputNumbers(args[0], ctx, values)) return call.result();
    trialPercentiles(ctx, numberCount(values), values.data(), kPercentileRows, levels.data(),
                     rows.data(), false);
  }
  if (!call.scratch.makeArray(kPercentileRows, 1)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < kPercentileRows; ++i)
    call.scratch.array->at(i, 0).setNumber(rows[i]);
  return call.result();
}

}  // namespace kelvo
