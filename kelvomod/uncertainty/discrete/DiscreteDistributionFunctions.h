#pragma once
// The discrete distribution functions: each declares the uncertain variable
// of its formula and draws whole numbers for it (Qor functions,
// distribution entry shape: result, variable index, argument count,
// arguments, context).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorBernoulli(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorBinomial(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorGeometric(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorHyperGeo(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorIntUniform(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorLogarithmic(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorNegBinomial(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorPoisson(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);

}  // namespace kelvo
