// QorFit, a variable of the family that fits a range of data best, and
// QorMomentFit, a normal or log-normal variable of four given moments. Both
// keep their fit on the variable, refit only when their input changes, and
// then evaluate the chosen family's distribution function with the fitted
// parameters followed by their own property arguments.
#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/fit/DataFitCache.h"
#include "kelvomod/distributions/fit/MomentFitCache.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/fitting/FittedFamilyFunction.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/TableTrials.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

// The kinds the variables are registered under, and their first property.
constexpr DistKind kFitDistKind = 57;
constexpr std::int32_t kFitFirstProperty = 1;
constexpr DistKind kMomentFitDistKind = 75;
constexpr std::int32_t kMomentCount = 4;

// The fitter's choice among its candidates: the criterion and whether the
// metalog fits are left out.
constexpr FitCriterion kDataFitCriterion = fit_criterion::chiSquare;
constexpr bool kDataFitSkipsMetalog = false;

// The arguments handed to a fitted family's function: at most `capacity`
// of them (Values do not move, so their room is made at once).
class FittedArguments {
 public:
  FittedArguments(Context* ctx, std::size_t capacity) : ctx_(ctx), values_(capacity) {
    for (Value& v : values_) v.setContext(ctx);
  }

  Value& add() { return values_.at(used_++); }
  void addNumber(double x) { add().setNumber(x); }
  // Deep copies of args[first .. count - 1].
  void addCopies(std::int32_t first, std::int32_t count, const Value* args) {
    for (std::int32_t i = first; i < count; ++i) add().assign(args[i]);
  }
  // The fitted distribution's parameters: one number each, or for a
  // metalog its two bounds and a column of its coefficients. False when
  // the column cannot be had.
  bool addParameters(const CDist& fitted) {
    std::vector<double> p(static_cast<std::size_t>(fitted.paramCount > 0 ? fitted.paramCount : 0));
    fitted.getParams(p.data());
    if (fitted.kind != dist_kind::metalog) {
      for (double x : p) addNumber(x);
      return true;
    }
    if (p.size() < 2) return false;
    addNumber(p[0]);
    addNumber(p[1]);
    Value& column = add();
    const auto coefficients = static_cast<std::int32_t>(p.size() - 2);
    if (!column.makeArray(coefficients, 1) || !column.array) return false;
    for (std::int32_t j = 0; j < coefficients; ++j)
      column.array->at(j, 0).setNumber(p[static_cast<std::size_t>(j) + 2]);
    return true;
  }
  // Adds s to the element of the first shift property from position
  // `first` on; appends the property [1358, s] when there is none.
  void addShift(std::size_t first, double s) {
    for (std::size_t i = first; i < used_; ++i) {
      PropertyView view;
      if (!view.read(values_[i]) || view.code != property_code::shift) continue;
      if (view.size >= 1 && view.isScalar(1)) {
        Value& element = view.byColumn ? values_[i].array->at(1, 0) : values_[i].array->at(0, 1);
        element.setNumber(element.number + s);
      }
      return;
    }
    Value& shift = add();
    if (!shift.makeArray(1, 2) || !shift.array) return;
    shift.array->at(0, 0).setInteger(property_code::shift);
    shift.array->at(0, 1).setNumber(s);
  }
  std::size_t size() const { return used_; }

  // The family's function evaluated over the arguments, its result copied
  // into the call's.
  Value* evaluate(FunctionCall& call, DistributionEntry entry, std::int32_t variableIndex) {
    const Value* drawn =
        entry(nullptr, variableIndex, static_cast<std::int32_t>(used_), values_.data(), ctx_);
    return call.copyOf(*drawn);
  }

 private:
  Context* ctx_;
  std::vector<Value> values_;
  std::size_t used_ = 0;
};

// Room for the fitted parameters (a metalog takes three arguments), the
// caller's arguments from `first` on and one shift property.
std::size_t fittedArgumentRoom(const CDist& fitted, std::int32_t first, std::int32_t count) {
  const std::int32_t parameters = fitted.kind == dist_kind::metalog ? 3 : fitted.paramCount;
  return static_cast<std::size_t>(std::max(parameters, 0) + std::max(count - first, 0) + 1);
}

}  // namespace

Value* QorFit(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, kFitDistKind, kFitFirstProperty,
                          L"QorFit"))
    return call.result();
  if (count < 1) return call.error(errorvalue::value);
  if (args[0].kind == kind::error) return call.copyOf(args[0]);
  NumberList data;
  Value* status = collectNumbers(args[0], 0, data, ctx, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);
  if (!variable) return call.error(errorvalue::na);
  if (!variable->fitState) variable->fitState = std::make_unique<DataFitCache>();
  // The list's numbers start at element 1.
  if (!variable->fitState->fit(numberCount(data), data.empty() ? nullptr : data.data() + 1, true,
                               kDataFitCriterion, kDataFitSkipsMetalog))
    return call.error(errorvalue::na);
  const CDist* fitted = variable->fitState->best();
  const DistributionEntry entry = fitted ? fittedFamilyFunction(fitted->kind) : nullptr;
  if (!entry) return call.error(errorvalue::na);

  FittedArguments built(ctx, fittedArgumentRoom(*fitted, kFitFirstProperty, count));
  if (!built.addParameters(*fitted)) return call.error(errorvalue::na);
  const std::size_t firstProperty = built.size();
  built.addCopies(kFitFirstProperty, count, args);
  if (fitted->shift != 0) built.addShift(firstProperty, fitted->shift);
  return built.evaluate(call, entry, variableIndex);
}

Value* QorMomentFit(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, kMomentFitDistKind, kMomentCount,
                          L"QorMomentFit"))
    return call.result();
  if (count < kMomentCount) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (i < kMomentCount && args[i].kind > kind::number) return call.error(errorvalue::value);
  }
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);
  if (!variable) return call.error(errorvalue::na);
  if (!variable->momentFitState) variable->momentFitState = std::make_unique<MomentFitCache>();
  const CDist* fitted = nullptr;
  if (variable->momentFitState->fit(args[0].number, args[1].number, args[2].number, args[3].number))
    fitted = variable->momentFitState->fitted();
  const DistributionEntry entry = fitted ? fittedFamilyFunction(fitted->kind) : nullptr;
  if (!entry) {
    call.recordErrorAtSymbol(kErrorMomentFit);
    return call.error(errorvalue::na);
  }
  FittedArguments built(ctx, fittedArgumentRoom(*fitted, kMomentCount, count));
  built.addParameters(*fitted);
  built.addCopies(kMomentCount, count, args);
  return built.evaluate(call, entry, variableIndex);
}

}  // namespace kelvo
