/*
 * Connects the alternate-parameter functions to one shared routine, runAltEntry, which gets a
 * fixed id in place of the function's name. Variable index, count, arguments and context pass
 * through unchecked and unchanged, and the routine's return value goes straight back to the
 * caller. The id is all that tells one family from another, so a wrong number still compiles and
 * runs a different entry.
 */
#include "kelvomod/uncertainty/alt/AltEntries.h"

#include "kelvomod/uncertainty/alt/AltEntryFrame.h"

namespace kelvo {

// The result parameter is left unnamed and is not passed on, here and in the functions below;
// callers have to use the returned pointer.
Value* QorBetaGenAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9321, variableIndex, count, args, ctx);
}

Value* QorCauchyAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runAltEntry(9327, variableIndex, count, args, ctx);
}

Value* QorChiSquareAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                       Value* args, Context* ctx) {
  return runAltEntry(9328, variableIndex, count, args, ctx);
}

Value* QorErfAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runAltEntry(9329, variableIndex, count, args, ctx);
}

// Id 9322 comes right after the 9321 of QorBetaGenAlt, though other functions stand between them.
// The ids do not follow the order of the functions, so an id cannot be worked out from its
// neighbours.
Value* QorExponentialAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                         Value* args, Context* ctx) {
  return runAltEntry(9322, variableIndex, count, args, ctx);
}

// This id and the 9417 of QorFrechetAlt lie outside the unbroken run 9321 to 9346 that the other
// functions use, so a range test over that run would miss these two.
Value* QorFatigueLifeAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                         Value* args, Context* ctx) {
  return runAltEntry(9416, variableIndex, count, args, ctx);
}

Value* QorFrechetAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9417, variableIndex, count, args, ctx);
}

Value* QorGammaAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runAltEntry(9323, variableIndex, count, args, ctx);
}

Value* QorHypSecantAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                       Value* args, Context* ctx) {
  return runAltEntry(9342, variableIndex, count, args, ctx);
}

Value* QorInvNormalAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                       Value* args, Context* ctx) {
  return runAltEntry(9330, variableIndex, count, args, ctx);
}

Value* QorLaplaceAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9331, variableIndex, count, args, ctx);
}

Value* QorLevyAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runAltEntry(9343, variableIndex, count, args, ctx);
}

// Three similar names stand together here with ids that are not consecutive: 9332 for Logistic,
// 9333 for LogLogistic and 9324 for LogNormal.
Value* QorLogisticAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runAltEntry(9332, variableIndex, count, args, ctx);
}

Value* QorLogLogisticAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                         Value* args, Context* ctx) {
  return runAltEntry(9333, variableIndex, count, args, ctx);
}

Value* QorLogNormalAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                       Value* args, Context* ctx) {
  return runAltEntry(9324, variableIndex, count, args, ctx);
}

Value* QorNormalAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runAltEntry(9325, variableIndex, count, args, ctx);
}

// Pareto2 stands before Pareto but has the higher id, 9337 against 9336, so the two are easily
// swapped when editing.
Value* QorPareto2Alt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9337, variableIndex, count, args, ctx);
}

Value* QorParetoAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runAltEntry(9336, variableIndex, count, args, ctx);
}

Value* QorPearson5Alt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runAltEntry(9338, variableIndex, count, args, ctx);
}

Value* QorPearson6Alt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runAltEntry(9339, variableIndex, count, args, ctx);
}

Value* QorPertAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runAltEntry(9326, variableIndex, count, args, ctx);
}

Value* QorRayleighAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runAltEntry(9340, variableIndex, count, args, ctx);
}

// From here the ids run downwards for three functions: 9346, then 9345 for Triangular and 9344 for
// Uniform.
Value* QorStudentAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9346, variableIndex, count, args, ctx);
}

Value* QorTriangularAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                        Value* args, Context* ctx) {
  return runAltEntry(9345, variableIndex, count, args, ctx);
}

Value* QorUniformAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9344, variableIndex, count, args, ctx);
}

Value* QorWeibullAlt(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runAltEntry(9341, variableIndex, count, args, ctx);
}

// One function serves two ids: isMinimum true gives 9335 and false gives 9334. The flag comes
// before the variable index, so this signature differs from the others and the function does not
// fit a table of pointers to them.
Value* QorExtremeAlt(Value* /*result*/, bool isMinimum, std::int32_t variableIndex,
                     std::int32_t count, Value* args, Context* ctx) {
  return runAltEntry(isMinimum ? 9335 : 9334, variableIndex, count, args, ctx);
}

}  // namespace kelvo
