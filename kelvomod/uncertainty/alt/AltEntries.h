/*
 * Lets callers reach the alternate-parameter functions by family without knowing the ids behind
 * them. All but the last share one signature, so a single function pointer type can hold them; the
 * extreme value entry adds a flag and needs its own call. The definitions do not use the result
 * argument, and what they give back is the returned pointer.
 */
#pragma once
// The alternate-parameter worksheet functions: each creates an uncertain
// quantity of its family from named quantities or percentiles (Qor
// functions, distribution entry shape: result, variable index, argument
// count, arguments, context).

#include <cstdint>

namespace kelvo {

// Forward declarations are enough for the pointers used here; code that looks inside a returned
// Value has to include its header itself.
class Context;
class Value;

// The arguments are one array of Values, not an array of pointers like the lists in
// ValuePredicates.h. They open with the pairs that AltArguments.h describes, two elements to a
// pair, so two pairs fill args[0] to args[3].
Value* QorBetaGenAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
// The variable index and the count stand side by side with the same type, so the compiler does not
// notice when a call swaps them.
Value* QorCauchyAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorChiSquareAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                       Context* ctx);
Value* QorErfAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
Value* QorExponentialAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                         Context* ctx);
// This entry and QorFrechetAlt have ids apart from the rest, 9416 and 9417.
Value* QorFatigueLifeAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                         Context* ctx);
Value* QorFrechetAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorGammaAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorHypSecantAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                       Context* ctx);
Value* QorInvNormalAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                       Context* ctx);
Value* QorLaplaceAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorLevyAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorLogisticAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorLogLogisticAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                         Context* ctx);
Value* QorLogNormalAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                       Context* ctx);
Value* QorNormalAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
// Pareto2 and Pareto are separate entries with identical signatures, ids 9337 and 9336; calling
// one for the other compiles without complaint.
Value* QorPareto2Alt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorParetoAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
// Pearson5 and Pearson6 likewise differ only in name and id, 9338 and 9339.
Value* QorPearson5Alt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorPearson6Alt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorPertAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorRayleighAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorStudentAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorTriangularAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                        Context* ctx);
Value* QorUniformAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorWeibullAlt(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);

// QorMaxExtremeAlt (id 9334) and QorMinExtremeAlt (9335): one entry, the
// form chosen by isMinimum.
Value* QorExtremeAlt(Value* result, bool isMinimum, std::int32_t variableIndex, std::int32_t count,
                     Value* args, Context* ctx);

}  // namespace kelvo
