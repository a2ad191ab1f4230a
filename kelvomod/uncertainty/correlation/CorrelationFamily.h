#pragma once
// The functions that tie uncertain variables together: the registering
// ones written as property arguments of a distribution function (copulas,
// correlation matrices, named dependencies), the repair of a correlation
// matrix, the rank and product-moment correlations of two outputs' trials,
// and the generators of correlated vectors and rearranged tables.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorCopula(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCopulaGauss(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCopulaStudent(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCorrMatrix(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCorrDepen(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCorrIndep(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorCorrectCorrmat(Value* result, std::int32_t count, Value* args, Context* ctx);

// The correlations of two outputs' trials: Pearson, Kendall's tau-b and
// Spearman's rank correlation.
Value* QorCorrelation(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorKendallTau(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorSpearmanRho(Value* result, std::int32_t count, Value* args, Context* ctx);

// The generators: correlated vectors from means and a covariance matrix,
// and a table's rows, columns or elements drawn or shuffled.
Value* QorMvNormal(Value* result, Value* means, Value* covariance, Context* ctx);
Value* QorMvLognormal(Value* result, Value* means, Value* covariance, Context* ctx);
Value* QorMvResample(Value* result, Value* table, Context* ctx);
Value* QorMvShuffle(Value* result, Value* table, Context* ctx);

}  // namespace kelvo
