#pragma once
// The functions that define an uncertain variable from data: fitted to a
// range (QorFit) or to four moments (QorMomentFit), read trial by trial from
// a packet text or a table (QorSIP) or from one column of a table of trials
// (QorSLURP); and the properties that hand sample data (QorSample) or two
// texts (QorFitInfo) to the distribution call that receives them.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorFit(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx);
Value* QorMomentFit(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorSIP(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx);
Value* QorSLURP(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx);
Value* QorSample(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorFitInfo(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
