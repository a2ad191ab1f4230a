#pragma once
// The metalog functions: the fits that give a formula the coefficients of
// a metalog through its data (plain function shape: result, argument
// count, arguments, context).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// qor_metalog_fit(terms, data, probabilities): least squares, unbounded.
Value* QorMetalogFit(Value* result, std::int32_t count, Value* args, Context* ctx);
// qor_metalog2_fit(terms, data, probabilities): held to a positive density.
Value* QorMetalog2Fit(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
