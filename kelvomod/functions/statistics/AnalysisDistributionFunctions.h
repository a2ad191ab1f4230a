#pragma once
// The distribution and transformation functions that compute with the
// runtime operators, so that their parameters may be trial vectors and the
// derivative, interval and analysis kinds as well as numbers: EXPONDIST,
// FISHER, FISHERINV, GAMMA, GAMMALN, LOGINV, NEGBINOMDIST, POISSON,
// STANDARDIZE and WEIBULL. Their domain checks also look into trial vectors:
// a sample out of the domain records error 42 and gives #NUM!. Each returns
// the Value that holds its result, the calling thread's scratch Value;
// result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnEXPONDIST(Value* result, Value* x, Value* lambda, Value* cumulative, Context* ctx);
Value* fnFISHER(Value* result, Value* x, Context* ctx);
Value* fnFISHERINV(Value* result, Value* y, Context* ctx);
Value* fnGAMMA(Value* result, Value* x);
Value* fnGAMMALN(Value* result, Value* x, Context* ctx);
Value* fnLOGINV(Value* result, Value* p, Value* mean, Value* sd, Context* ctx);
// NEGBINOMDIST(failures, successes, p, [cumulative = 0]).
Value* fnNEGBINOMDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnPOISSON(Value* result, Value* x, Value* mean, Value* cumulative, Context* ctx);
Value* fnSTANDARDIZE(Value* result, Value* x, Value* mean, Value* sd, Context* ctx);
Value* fnWEIBULL(Value* result, Value* x, Value* alpha, Value* beta, Value* cumulative,
                 Context* ctx);

}  // namespace kelvo
