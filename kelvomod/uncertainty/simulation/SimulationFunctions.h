#pragma once
// The functions that describe a simulation as a whole: outputs and their
// properties, the compound property, the simulation parameter and table,
// and the texts that report the settings and a variable's distribution;
// and QorVary, which declares a variable from a base value and two
// deviations.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorOutput(Value* result, std::int32_t count, Value* args, Context* ctx);
// The output marker under another vendor's name: 0, or the analysis value.
Value* fnRISK_OUTPUT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCompound(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorConvergence(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSimParam(Value* result, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx);
// The element of a table that belongs to the current simulation.
Value* fnRISK_SIMTABLE(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSimulationInfo(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorDistInfo(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorVary(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx);

}  // namespace kelvo
