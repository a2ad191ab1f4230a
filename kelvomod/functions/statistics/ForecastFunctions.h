#pragma once
// The exponential-smoothing forecast functions (FORECAST.ETS and its
// CONFINT, SEASONALITY and STAT companions) and FORECAST.LINEAR, over a
// series prepared by TimelinePreparation.h. "qorforecast_ets" and
// "qorforecast_linear" reach FORECAST.ETS and FORECAST.LINEAR with one more
// argument, which turns each forecast into a normal draw around it. Each
// returns the Value that holds its result, the calling thread's scratch
// Value; result is not written.

#include <cstdint>

namespace kelvo {

class Value;

// FORECAST.ETS(target, values, timeline, [seasonality = 1],
// [completion = 1], [aggregation = 0], [stochastic = FALSE]).
Value* fnFORECAST_ETS(Value* result, std::int32_t count, Value* args);
// FORECAST.ETS.CONFINT(target, values, timeline, [confidence = 0.95],
// [seasonality = 1], [completion = 1], [aggregation = 0]).
Value* fnFORECAST_ETS_CONFINT(Value* result, std::int32_t count, Value* args);
// FORECAST.ETS.SEASONALITY(values, timeline, [completion = 1],
// [aggregation = 0]).
Value* fnFORECAST_ETS_SEASONALITY(Value* result, std::int32_t count, Value* args);
// FORECAST.ETS.STAT(values, timeline, statistic, [seasonality = 1],
// [completion = 1], [aggregation = 0]).
Value* fnFORECAST_ETS_STAT(Value* result, std::int32_t count, Value* args);
// FORECAST.LINEAR(target, known_y, known_x, [stochastic = FALSE]).
Value* fnFORECAST_LINEAR(Value* result, std::int32_t count, Value* args);

}  // namespace kelvo
