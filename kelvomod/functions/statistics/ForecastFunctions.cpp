// FORECAST.ETS, FORECAST.ETS.CONFINT, FORECAST.ETS.SEASONALITY,
// FORECAST.ETS.STAT and FORECAST.LINEAR.
#include "kelvomod/functions/statistics/ForecastFunctions.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/DistributionArguments.h"
#include "kelvomod/functions/statistics/TimelinePreparation.h"
#include "kelvomod/numeric/forecast/EtsForecast.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueConversion.h"
#include "kelvomod/runtime/ValuePredicates.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// A fresh uniform draw of the variate generator.
constexpr double kFreshUniform = -1;

// One entry's arguments: where its optional ones sit (-1: it has none).
struct ForecastForm {
  const wchar_t* name;
  // Shifts the series: with a target, values and timeline are args[1] and args[2], without one
  // args[0] and args[1].
  bool hasTarget;
  std::int32_t confidenceAt;
  // Not optional where an entry has it: openForecast refuses a count that does not reach it and
  // then reads it directly.
  std::int32_t statisticAt;
  std::int32_t seasonalityAt;
  std::int32_t completionAt;
  std::int32_t aggregationAt;
  std::int32_t stochasticAt;
};

// Fields are filled by position. This row reads seasonality from args[3], completion from args[4],
// aggregation from args[5] and the stochastic flag from args[6].
constexpr ForecastForm kEts{L"FORECAST.ETS", true, -1, -1, 3, 4, 5, 6};
constexpr ForecastForm kConfidence{L"FORECAST.ETS.CONFINT", true, 3, -1, 4, 5, 6, -1};
// openForecast recognises this row and kLinear by address, so the entries must pass these objects
// themselves and not copies.
constexpr ForecastForm kSeasonality{L"FORECAST.ETS.SEASONALITY", false, -1, -1, -1, 2, 3, -1};
constexpr ForecastForm kStatistic{L"FORECAST.ETS.STAT", false, -1, 2, 3, 4, 5, -1};
constexpr ForecastForm kLinear{L"FORECAST.LINEAR", true, -1, -1, -1, -1, -1, 3};

// The series and settings an entry works on.
struct ForecastInput {
  std::vector<double> targets;
  // The layout handed on with the results: true for a target array of one row and several columns,
  // false for a single cell, a column, a block or a plain number.
  bool asRow = false;
  std::vector<double> values;
  std::vector<double> timeline;
  double confidence = 0.95;
  // The cut code, 1 to 8 once openForecast has accepted it.
  double statistic = 0;
  std::int32_t seasonality = 1;
  std::int32_t completion = 1;
  std::int32_t aggregation = 0;
  bool stochastic = false;
  // Set by prepareTimeline. It stays 0 for FORECAST.LINEAR, which skips the preparation.
  double step = 0;
};

bool optionalGiven(std::int32_t count, const Value* args, std::int32_t at) {
  // The bounds come first, so args is not indexed with -1 or past count. A missing argument counts
  // as not given, an empty one as given.
  return at >= 0 && at < count && args[at].kind != kind::missing;
}

// The targets: a number, or the cells of an array in row order (NaN for a
// cell of a kind above the numbers).
void readTargets(const Value& target, ForecastInput& in) {
  // Also taken by an array Value that holds no array; its number is then the one target.
  if (target.kind != kind::array || !target.array) {
    in.targets.push_back(target.number);
    return;
  }
  const ValueArray& a = *target.array;
  in.asRow = a.rows == 1 && a.columns > 1;
  for (std::int32_t r = 0; r < a.rows; ++r)
    for (std::int32_t c = 0; c < a.columns; ++c) {
      const Value& cell = a.at(r, c);
      // The NaN holds the cell's place, so results stay lined up with the targets: a row of 5, a
      // text and 7 gives 5, NaN, 7.
      in.targets.push_back(isPlainNumber(cell) ? cell.number
                                               : std::numeric_limits<double>::quiet_NaN());
    }
}

// The opening common to the five entries: the analysis operations, the
// first error (inside arrays too), the kinds and ranges of the scalar
// arguments, the series paired and, except for FORECAST.LINEAR, prepared.
Value* openForecast(FunctionCall& call, const ForecastForm& form, std::int32_t count,
                    const Value* args, ForecastInput& in) {
  if (openArgumentList(count, args, true, form.name)) return call.result();
  std::vector<const Value*> pointers;
  for (std::int32_t i = 0; i < count; ++i) pointers.push_back(&args[i]);
  const std::int32_t firstData = form.hasTarget ? 1 : 0;
  // Precedes every read at a fixed position. An entry with a target needs three arguments,
  // SEASONALITY two, and STAT three because its statistic is args[2].
  if (count < firstData + 2 || (form.statisticAt >= 0 && count <= form.statisticAt))
    return call.error(errorvalue::value);
  // A non-zero number stands for the error found; 0 means there is none.
  if (const double e =
          argumentsHaveErrorValue(static_cast<std::int16_t>(count), pointers.data(), 0))
    return call.error(errorValueFromNumber(e));
  if (form.hasTarget && args[0].kind > kind::number && args[0].kind != kind::array)
    return call.error(errorvalue::value);
  // Positions of -1 drop out in optionalGiven, so one loop serves all the forms.
  for (std::int32_t at : {form.confidenceAt, form.seasonalityAt, form.completionAt,
                          form.aggregationAt, form.stochasticAt})
    if (optionalGiven(count, args, at) && !isPlainNumber(args[at]))
      return call.error(errorvalue::value);
  if (form.statisticAt >= 0 && !isPlainNumber(args[form.statisticAt]))
    return call.error(errorvalue::value);

  const auto read = [&](std::int32_t at, double fallback) {
    // Codes are cut toward zero before the range test, so a seasonality of 12.9 is 12 and one of
    // -0.5 counts as 0.
    return optionalGiven(count, args, at) ? truncated(args[at].number) : fallback;
  };
  const double seasonality = read(form.seasonalityAt, 1);
  const double completion = read(form.completionAt, 1);
  const double aggregation = read(form.aggregationAt, 0);
  // The confidence level is not cut; as a fraction it would become 0.
  if (optionalGiven(count, args, form.confidenceAt)) in.confidence = args[form.confidenceAt].number;
  if (form.statisticAt >= 0) in.statistic = truncated(args[form.statisticAt].number);
  in.stochastic =
      optionalGiven(count, args, form.stochasticAt) && args[form.stochasticAt].number != 0;
  // Tested while still doubles, so the casts below see only values that fit an int. Seasonality
  // 8760.5 was cut to 8760 and passes, 8761 gives #NUM!. Confidence must lie strictly between 0
  // and 1.
  if (seasonality < 0 || seasonality > 8760 || (completion != 0 && completion != 1) ||
      (&form != &kSeasonality && (aggregation < 0 || aggregation > 6)) ||
      (form.confidenceAt >= 0 && (in.confidence <= 0 || in.confidence >= 1)) ||
      (form.statisticAt >= 0 && (in.statistic < 1 || in.statistic > 8)))
    return call.error(errorvalue::num);
  in.seasonality = static_cast<std::int32_t>(seasonality);
  in.completion = static_cast<std::int32_t>(completion);
  // SEASONALITY passes any code on; one outside the int range aggregates to
  // NaN.
  in.aggregation =
      std::fabs(aggregation) < 2147483647.0 ? static_cast<std::int32_t>(aggregation) : -1;

  // Runs only after the scalars have passed, so a bad setting is reported ahead of a fault in the
  // series.
  if (const ErrorValueCode e =
          collectSeriesPairs(args[firstData], args[firstData + 1], in.values, in.timeline))
    return call.error(e);
  // FORECAST.LINEAR works on the pairs as collected, without completion or aggregation.
  if (&form != &kLinear)
    if (const ErrorValueCode e =
            prepareTimeline(in.values, in.timeline, in.completion, in.aggregation, &in.step))
      return call.error(e);
  if (form.hasTarget) readTargets(args[0], in);
  return nullptr;
}

// The targets of the smoothing forecasts lie at or after the timeline's start.
bool targetsBeforeStart(const ForecastInput& in) {
  // A NaN target compares false and does not refuse the others. The timeline must not be empty,
  // since front() is read.
  for (double t : in.targets)
    if (t < in.timeline.front()) return true;
  return false;
}

// The forecasts, drawn around when stochastic, as the result.
Value* forecastResult(FunctionCall& call, std::int32_t status, std::vector<double>& forecasts,
                      const std::vector<double>& errors, const ForecastInput& in) {
  // A failed computation is #N/A, while arguments out of range were #NUM! earlier.
  if (status != kEtsOk) return call.error(errorvalue::na);
  // Needs one error per forecast, so a caller that can set stochastic must have had errors filled.
  // An error that is zero, negative or NaN gives NaN for that forecast alone, and the infinite
  // bounds do not limit the draw.
  if (in.stochastic)
    for (std::size_t i = 0; i < forecasts.size(); ++i)
      forecasts[i] = errors[i] > 0
                         ? call.context->variateGenerator->drawNormal(
                               forecasts[i], errors[i], -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::infinity(), 0, kFreshUniform, false)
                         : std::numeric_limits<double>::quiet_NaN();
  return call.produced(valueFromNumberList(forecasts, in.asRow, call.scratch));
}

}  // namespace

Value* fnFORECAST_ETS(Value* /*result*/, std::int32_t count, Value* args) {
  FunctionCall call(*args);
  ForecastInput in;
  if (Value* decided = openForecast(call, kEts, count, args, in)) return decided;
  // One target before the start refuses the whole call, even when the other targets of the array
  // are in range.
  if (targetsBeforeStart(in)) return call.error(errorvalue::num);
  std::vector<double> forecasts, errors;
  // The errors are requested only for a stochastic call; otherwise the null pointer goes in and
  // forecastResult does not look at the empty list.
  const std::int32_t status = etsForecast(in.targets, in.values, in.timeline, in.seasonality,
                                          forecasts, in.stochastic ? &errors : nullptr);
  return forecastResult(call, status, forecasts, errors, in);
}

Value* fnFORECAST_ETS_CONFINT(Value* /*result*/, std::int32_t count, Value* args) {
  FunctionCall call(*args);
  ForecastInput in;
  if (Value* decided = openForecast(call, kConfidence, count, args, in)) return decided;
  if (targetsBeforeStart(in)) return call.error(errorvalue::num);
  std::vector<double> halfWidths;
  const std::int32_t status = etsConfidenceInterval(in.targets, in.values, in.timeline,
                                                    in.seasonality, in.confidence, halfWidths);
  // The empty error list is never indexed: kConfidence has no stochastic position, so
  // in.stochastic stays false.
  return forecastResult(call, status, halfWidths, {}, in);
}

Value* fnFORECAST_ETS_SEASONALITY(Value* /*result*/, std::int32_t count, Value* args) {
  FunctionCall call(*args);
  ForecastInput in;
  if (Value* decided = openForecast(call, kSeasonality, count, args, in)) return decided;
  // Starting from NaN means that a detection which reports success without setting a period still
  // ends as #N/A.
  double period = std::numeric_limits<double>::quiet_NaN();
  if (detectSeasonality(in.values, in.timeline, period) != kEtsOk || !std::isfinite(period))
    return call.error(errorvalue::na);
  return call.number(period);
}

Value* fnFORECAST_ETS_STAT(Value* /*result*/, std::int32_t count, Value* args) {
  FunctionCall call(*args);
  ForecastInput in;
  if (Value* decided = openForecast(call, kStatistic, count, args, in)) return decided;
  // Statistic 8 is the timeline step that the preparation found, so it is answered without calling
  // etsStatistic. For codes 1 to 7 this start value is passed on to be overwritten.
  double value = in.step;
  if (in.statistic != 8 &&
      etsStatistic(in.values, in.timeline, static_cast<std::int32_t>(in.statistic), in.seasonality,
                   value) != kEtsOk)
    return call.error(errorvalue::na);
  return std::isfinite(value) ? call.number(value) : call.error(errorvalue::na);
}

Value* fnFORECAST_LINEAR(Value* /*result*/, std::int32_t count, Value* args) {
  FunctionCall call(*args);
  ForecastInput in;
  if (Value* decided = openForecast(call, kLinear, count, args, in)) return decided;
  std::vector<double> forecasts, errors;
  // No test against the start of the timeline here: a line may be extended to targets before the
  // first known x.
  const std::int32_t status = linearForecast(in.targets, in.values, in.timeline, forecasts,
                                             in.stochastic ? &errors : nullptr);
  return forecastResult(call, status, forecasts, errors, in);
}

}  // namespace kelvo
