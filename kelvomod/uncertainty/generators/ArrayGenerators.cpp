// The generators whose result is an array or an element of a table: the
// correlated vectors of gen_mvnormal and gen_mvlognormal (always one row),
// gen_resample and gen_shuffle. They register nothing and read no prepared
// numbers.
#include "kelvomod/uncertainty/correlation/MultivariateDraws.h"
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"

namespace kelvo {

Value* fnGEN_MVLOGNORMAL(Value*, std::int32_t, Value* means, Value* covariance, Context* context) {
  return drawMultivariate(means, covariance, context, true, nullptr, true);
}

Value* fnGEN_MVNORMAL(Value*, std::int32_t, Value* means, Value* covariance, Context* context) {
  return drawMultivariate(means, covariance, context, false, nullptr, true);
}

Value* fnGEN_RESAMPLE(Value*, std::int32_t, Value* table, Context* context) {
  return resampleTable(table, context, nullptr);
}

Value* fnGEN_SHUFFLE(Value*, std::int32_t, Value* table, Context* context) {
  return shuffleTable(table, context, nullptr);
}

}  // namespace kelvo
