/*
 * Gives the continuous distributions one shared call shape, so that code holding a variable index,
 * an argument count and an argument array can call them alike. In the gamma, normal, Pearson and
 * power-law families a function does no sampling itself: it hands the constant DistributionMember
 * row of its distribution to runDistributionFunction along with the call's arguments. The row
 * carries the hooks that build the class, draw and sum. The result parameter is unused there, so a
 * caller must take the returned pointer. QorExtremeValue adds a flag that selects between two
 * rows.
 */
#pragma once
// The continuous distribution functions: each declares the uncertain
// variable of its formula and draws it (Qor functions, distribution entry
// shape: result, variable index, argument count, arguments, context).

#include <cstdint>

namespace kelvo {

// Forward declarations are enough because Context and Value appear here only as pointers. A source
// file that reads a Value's members, as the Myerson functions do, must include
// kelvomod/runtime/Value.h itself.
class Context;
class Value;

Value* QorBeta(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx);
Value* QorBetaGen(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorBetaSubj(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
// Takes four parameters, as does QorDagum, the largest fixed count among the power-law functions.
Value* QorBurr12(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
Value* QorCauchy(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
// A fractional degrees of freedom is accepted, but draws and sums use its whole part only.
Value* QorChiSquare(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorDagum(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx);
Value* QorDblTriang(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorErf(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx);
Value* QorErlang(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
Value* QorExponential(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorFatigueLife(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorFDist(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx);
Value* QorFrechet(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorGamma(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx);
Value* QorHypSecant(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
// The inverse normal is the same distribution as the inverse Gaussian, which is the name its class
// and generator methods use.
Value* QorInvNormal(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorJohnsonSB(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorJohnsonSU(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorKumaraswamy(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorLaplace(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorLevy(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx);
Value* QorLogistic(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorLogLogistic(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorLogNorm2(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorLogNormal(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
// The fourth argument decides how the call is read. With (10, 50, 90, 0.3) the 0.3 is a number
// above 0, so there are four parameters; with 0 in its place there are three, the total tail stays
// at 0.5 and the properties start at the fourth argument.
Value* QorMyerson(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorNormal(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
// The skew places the median between low and high. For low 0 and high 100, a skew of 0.5 gives 100
// * 1.5 * 0.5 + 0 = 75, a skew of 0 gives 50, and -1 and 1 put the median on low and high
// themselves.
Value* QorNormalSkew(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorPareto(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);
Value* QorPareto2(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorPearson5(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorPearson6(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorPert(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx);
// Takes a single parameter, like QorExponential, QorErf, QorChiSquare and QorStudent.
Value* QorRayleigh(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorReciprocal(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
// Handles fractional degrees of freedom as QorChiSquare does: the class keeps the fraction, the
// draws drop it.
Value* QorStudent(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorTriangGen(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorTriangular(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx);
Value* QorUniform(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);
Value* QorWeibull(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx);

// QorMaxExtreme (codes 1385 and 1312) and QorMinExtreme (1386): one entry,
// the form chosen by isMinimum.
Value* QorExtremeValue(Value* result, bool isMinimum, std::int32_t variableIndex,
                       std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
