#pragma once
// The metalog functions: the distribution functions that draw from a
// metalog given by its coefficients or a percentile triplet (distribution
// entry shape: result, variable index, argument count, arguments,
// context), and the fits that give a formula the coefficients of a metalog
// through its data (plain function shape: result, argument count,
// arguments, context).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// QorMetalog2(coef, properties...): unbounded.
Value* QorMetalog2(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
// QorMetalog(min, max, coef, properties...): an empty bound is open.
Value* QorMetalog(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
// QorMetalogSPT(min, max, {low, median, high}, alpha, properties...).
Value* QorMetalogSPT(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);

// qor_metalog_fit(terms, data, probabilities): least squares, unbounded.
Value* QorMetalogFit(Value* result, std::int32_t count, Value* args, Context* ctx);
// qor_metalog2_fit(terms, data, probabilities): held to a positive density.
Value* QorMetalog2Fit(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
