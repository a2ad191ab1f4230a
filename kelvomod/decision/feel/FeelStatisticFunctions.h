#pragma once
// The FEEL aggregates. Each takes its elements from a single list argument
// (a table of two or more columns gives null) or else from its arguments.
// min, max, sum, product, mean and stddev combine the value kinds 3 to 24
// with the runtime operators, so that derivative and interval kinds carry
// through; median and mode take plain numbers only.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The greatest (least) element, starting from the first; null for no
// elements. Texts compare by character code, the temporal kinds by their
// numbers; elements of different kinds beyond the numbers give null.
Value* feelMax(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelMin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelSum(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelProduct(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelMean(Value* result, std::int32_t count, Value* args, Context* ctx);
// The sample standard deviation, from the squared deviations from the mean.
Value* feelStddev(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelMedian(Value* result, std::int32_t count, Value* args, Context* ctx);
// The values that occur most often (at least twice): one number, or a list
// of them in the order of their first occurrence.
Value* feelMode(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
