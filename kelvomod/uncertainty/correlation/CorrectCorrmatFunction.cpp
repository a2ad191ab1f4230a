// QorCorrectCorrmat: the nearest positive definite correlation matrix made
// from a square one, optionally weighted first by a symmetric matrix of
// the same size. Built in the registration pass only.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/numeric/linalg/CorrelationRepair.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"
#include "kelvomod/uncertainty/correlation/CorrelationMatrixValue.h"
#include "kelvomod/uncertainty/correlation/RegisteringFrame.h"

namespace kelvo {
namespace {

bool isSquareArray(const Value& v) {
  return v.kind == kind::array && v.array && v.array->rows >= 1 &&
         v.array->rows == v.array->columns;
}

// The weights' numbers into w (1-based, n x n): false unless the weights
// are an n x n array of numbers, exactly symmetric.
bool readWeights(const Value& weights, std::int32_t n, double** w) {
  if (!isSquareArray(weights) || weights.array->rows != n) return false;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j) {
      const Value& e = weights.array->at(i - 1, j - 1);
      if (e.kind > kind::number) return false;
      w[i][j] = e.number;
    }
  return isSymmetricMatrix(n, n, w, false);
}

}  // namespace

Value* QorCorrectCorrmat(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const RegisteringFunction function{L"QorCorrectCorrmat", DependenceScope::firstArrayElements};
  if (Value* done = registeringOpening(call, function, count, args)) return done;
  if (count < 1 || !isSquareArray(args[0])) return call.error(errorvalue::num);
  const std::int32_t n = args[0].array->rows;
  DoubleMatrixOwner c(n, n);
  DoubleMatrixOwner m(n, n);
  if (!c || !m) return call.error(errorvalue::num);
  fillCorrelationMatrix(&args[0], 0.0, c);
  if (count > 1 && args[1].kind > kind::missing) {
    DoubleMatrixOwner w(n, n);
    if (!w || !readWeights(args[1], n, w.get())) return call.error(errorvalue::num);
    if (n > 1) weightAndNormalizeMatrix(n, n, c.get(), w.get(), true, false);
  }
  int status = 0;
  if (!repairCorrelationMatrix(n, c.get(), m.get(), status) || status > 1)
    return call.error(errorvalue::num);
  if (!call.scratch.makeArray(n, n) || !call.scratch.array) return call.error(errorvalue::na);
  const DoubleMatrixOwner& chosen = status == 1 ? m : c;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j)
      call.scratch.array->at(i - 1, j - 1).setNumber(chosen[i][j]);
  return call.result();
}

}  // namespace kelvo
