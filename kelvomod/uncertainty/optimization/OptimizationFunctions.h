#pragma once
// The functions that declare an optimization model in formulas (decision
// variables, constraints, objective, settings, inputs) and read its
// results, and the parameters that change from one optimization or
// sensitivity point to the next.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Markers and readers: a plain value outside the structure analysis.
Value* QorInput(Value* result, Value* argument);
Value* QorModelDesc(Value* result, Value* argument);
Value* QorCon(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorEngine(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorModel(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorObj(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorOption(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorVar(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorUVar(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorOptValue(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSenValue(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorOptStatus(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCurrentOpt(Value* result, Context* ctx);

// Parameters: index names the call's uncertain-function entry.
Value* QorOptParam(Value* result, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorSenParam(Value* result, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx);

}  // namespace kelvo
