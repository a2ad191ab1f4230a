#pragma once
// The hypothesis tests and confidence half-widths: CHITEST, CONFIDENCE,
// CONFIDENCE.T, FTEST, PROB, TTEST and ZTEST. The tests take their range
// arguments whole, collect their numbers, compute the test statistic and
// turn it into a probability. Each returns the Value that holds its result,
// the calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnCHITEST(Value* result, Value* actual, Value* expected, Context* ctx);
// CONFIDENCE(alpha, sd, n): the normal half-width.
Value* fnCONFIDENCE(Value* result, std::int32_t count, Value* args, Context* ctx);
// CONFIDENCE.T(alpha, sd, n): the Student half-width.
Value* fnCONFIDENCE_T(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnFTEST(Value* result, Value* array1, Value* array2, Context* ctx);
// PROB(xs, probabilities, lower, [upper = lower]).
Value* fnPROB(Value* result, std::int32_t count, Value* args, Context* ctx);
// TTEST(array1, array2, tails, type).
Value* fnTTEST(Value* result, std::int32_t count, Value* args, Context* ctx);
// ZTEST(array, x, [sigma]).
Value* fnZTEST(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
