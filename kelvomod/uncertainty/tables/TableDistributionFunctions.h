#pragma once
// The distribution functions defined by a value table that the formula
// supplies (Qor functions, distribution entry shape: result, variable
// index, argument count, arguments, context).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorCumul(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx);
Value* QorCumulD(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
Value* QorDiscrete(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorDisUniform(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorGeneral(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorHistogram(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
// Reached through its code only: no name calls it.
Value* QorStep(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx);
// The two members that draw from the data kept on the variable.
Value* QorEmpirical(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorResample(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);

}  // namespace kelvo
