/*
 * Declares the entry points of the statistics functions, all with one signature so that a caller
 * can treat them alike. args[0] is the output and any parameters follow from args[1]; count
 * includes the output. The entries that run a StatisticMember ignore result and answer in the
 * calling thread's scratch Value, so the returned pointer is the one to read, and its content
 * should be used before another call on that thread reuses it. An error is likewise returned as a
 * Value, not through a separate status.
 */
#pragma once
// The simulation statistics functions: a statistic of the simulation output
// that the first argument names (its stored trials), or of the first
// argument's own numbers (Qor functions: result, argument count, arguments,
// context).

#include <cstdint>

namespace kelvo {

// Only pointers to these types appear below, so forward declarations are enough and the header
// stays light to include.
class Context;
class Value;

Value* QorAbsDev(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorBVaR(Value* result, std::int32_t count, Value* args, Context* ctx);
// Takes the confidence in args[1] and the accuracy in args[2].
Value* QorCITrials(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCoeffVar(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCVaR(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorData(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExpGain(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExpGainRatio(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExpLoss(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExpLossRatio(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExpValMargin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorFrequency(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorKurtosis(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorLexisRatio(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMax(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMean(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMeanCI(Value* result, std::int32_t count, Value* args, Context* ctx);
// args[2] is optional: 0 asks for the upper bound, anything else or nothing for the lower one.
Value* QorMeanCIB(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMedian(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorMode(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorPercentile(Value* result, std::int32_t count, Value* args, Context* ctx);
// Takes p in args[1] and the confidence in args[2], both strictly between 0 and 1.
Value* QorPercentileCI(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorPercentileD(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorPercentiles(Value* result, std::int32_t count, Value* args, Context* ctx);
// Runs the same member as QorPercentile, and QorQtoX the same as QorPercentileD.
Value* QorPtoX(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorQtoX(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorRange(Value* result, std::int32_t count, Value* args, Context* ctx);
// The power (args[1]) and the target (args[2]) are both optional.
Value* QorSemiDev(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSemiDev2(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSemiVar(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSemiVar2(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSkewness(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorStdDev(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorStdDevCI(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorStdErr(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTarget(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTargetCI(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTargetD(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorVariance(Value* result, std::int32_t count, Value* args, Context* ctx);
// Runs the same member as QorTarget, and QorXtoQ the same as QorTargetD.
Value* QorXtoP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorXtoQ(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
