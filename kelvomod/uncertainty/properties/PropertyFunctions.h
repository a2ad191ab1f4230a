#pragma once
// The property functions, whose one-row arrays shape the uncertain
// variable of the distribution call they are written in, and the small
// simulation information functions of the same group.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Properties that change the draws.
Value* QorShift(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorStatic(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTruncate(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTruncateP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCensor(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorLock(Value* result, std::int32_t count, Value* args, Context* ctx);

// Properties that describe the variable: built in the registration pass,
// the integer 0 elsewhere.
Value* QorBaseCase(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorName(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCategory(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorUnits(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSeed(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCollect(Value* result, Context* ctx);
Value* QorIsDate(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorIsDiscrete(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorLibrary(Value* result, std::int32_t count, Value* args, Context* ctx);

// Simulation information.
Value* QorCurrentTrial(Value* result, Context* ctx);
Value* QorCurrentSim(Value* result, Context* ctx);
Value* QorCount(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorConverged(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCertify(Value* result, std::int32_t count, Value* args, Context* ctx);

// The compound count, deductible and limit of the call's variable; the
// variable's attached input value, else the value argument.
Value* QorMakeInput(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);

}  // namespace kelvo
