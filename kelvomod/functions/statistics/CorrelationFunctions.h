#pragma once
// Correlation, covariance and straight-line regression over two paired
// samples: CORREL, COVAR (population or sample), PEARSON, RSQ, SLOPE,
// INTERCEPT, STEYX and FORECAST compute with the runtime operators on the
// paired cell Values; the rank correlations CORREL.RHO and CORREL.TAU on
// their numbers. Sums are formed from deviations about the means, so that a
// sample of equal values has exactly no spread. Each returns the Value that
// holds its result, normally the calling thread's scratch Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// sample 0: population ("correl"), 1: "correlation.s" (#DIV/0! for one pair).
Value* fnCORREL(Value* result, Value* a0, Value* a1, Context* context, std::int32_t sample);
// sample 0: population covariance, 1: sample covariance.
Value* fnCOVAR(Value* result, Value* a0, Value* a1, Context* context, std::int32_t sample);
Value* fnPEARSON(Value* result, Value* a0, Value* a1, Context* context);
Value* fnRSQ(Value* result, Value* a0, Value* a1, Context* context);
Value* fnSLOPE(Value* result, Value* knownY, Value* knownX, Context* context);
Value* fnINTERCEPT(Value* result, Value* knownY, Value* knownX, Context* context);
// The standard error of the predicted y.
Value* fnSTEYX(Value* result, Value* knownY, Value* knownX, Context* context);
Value* fnFORECAST(Value* result, Value* x, Value* knownY, Value* knownX, Context* context);
// Spearman's rank correlation and Kendall's tau-b.
Value* fnCORREL_RHO(Value* result, Value* a0, Value* a1, Context* context);
Value* fnCORREL_TAU(Value* result, Value* a0, Value* a1, Context* context);

}  // namespace kelvo
