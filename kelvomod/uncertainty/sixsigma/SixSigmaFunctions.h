#pragma once
// The six-sigma functions: process-capability measures of the simulation
// output that the first argument names (its stored trials) or of the first
// argument's own numbers, against specification limits (statistics
// functions: result, argument count, arguments, context); and QorSixSigma,
// the property that packs five six-sigma parameters for an output.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorSigmaCP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaCPK(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaCPKLower(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaCPKUpper(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaCPM(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaDefectPPM(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaDefectShiftPPM(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaDefectShiftPPMLower(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaDefectShiftPPMUpper(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaK(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaLowerBound(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaProbDefectShift(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaProbDefectShiftLower(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaProbDefectShiftUpper(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaSigmaLevel(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaUpperBound(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaYield(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaZLower(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaZMin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSigmaZUpper(Value* result, std::int32_t count, Value* args, Context* ctx);

Value* QorSixSigma(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
