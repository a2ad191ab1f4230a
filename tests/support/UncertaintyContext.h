#pragma once
// A context in which the uncertainty functions run as in a simulation: a
// registry of uncertain variables, the trial pass (trial count, offset,
// index), the run's flags, prepared uniform numbers and the simulation
// record. Arguments are contiguous Values bound to the context.

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

class UncertaintyContext {
 public:
  // `variables` uncertain variables, 1 to variables, defined at A1, A2, ...
  // of sheet 1.
  explicit UncertaintyContext(std::int32_t variables = 1) {
    scratch_.setContext(&context);
    context.scratchValue = &scratch_;
    UncertainVarTable& table = context.model->registry();
    for (std::int32_t i = 1; i <= variables; ++i) {
      CellRef cell;
      cell.sheet = 1;
      cell.row = i;
      cell.column = 1;
      table.addUncertainVar(i, &cell, 1325, -1);
    }
    EXPECT_TRUE(context.model->rebuildIndexes(true));
  }

  UncertainVarTable& registry() { return context.model->registry(); }
  UncertainVar& variable(std::int32_t i) { return *registry().at(i); }

  // A pass of `trials` trials evaluated at once, after `offset` trials.
  void simulate(std::int32_t trials, std::int32_t offset) {
    Dimension& trial = context.dimensions->vecTrial();
    trial.count = trials;
    trial.counter = offset;
    trial.index = 0;
    context.simulation = std::make_unique<SimulationRecord>();
    context.simulation->trialCount = offset + trials;
  }
  // One trial at a time: the single evaluation of trial `index`.
  void singleTrial(std::int32_t index) {
    simulate(1, 0);
    context.dimensions->vecTrial().index = index;
  }
  // The registration pass over a pass of trials.
  void registrationPass(std::int32_t trials = 100) {
    simulate(trials, 0);
    context.evalMode = kind::degreeMap;
    context.registrationPass = true;
    ++registry().registrationPasses;
  }

  // Prepared uniforms for every variable over `length` trials: trial k of
  // variable i holds (k - 0.5) / length, turned by i trials.
  void prepareUniforms(std::int32_t length) {
    const std::int32_t n = registry().uncertainVarCount();
    ASSERT_TRUE(allocDoubleMatrix(n, length, registry().uniformTrials));
    registry().trialCount = length;
    for (std::int32_t i = 1; i <= n; ++i)
      for (std::int32_t k = 1; k <= length; ++k)
        registry().uniformTrials[i][k] = preparedUniform(i, k, length);
  }
  static double preparedUniform(std::int32_t i, std::int32_t k, std::int32_t length) {
    return ((k + i - 1) % length + 0.5) / length;
  }

  // Arguments: make them with `arguments`, then fill each.
  std::vector<Value>& arguments(std::size_t n) {
    args_ = std::vector<Value>(n);
    for (Value& v : args_) v.setContext(&context);
    return args_;
  }
  // A one-row property array [code, numbers...].
  static void property(Value& v, std::int32_t code, const std::vector<double>& elements) {
    ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(elements.size()) + 1));
    v.array->at(0, 0).setInteger(code);
    for (std::size_t i = 0; i < elements.size(); ++i)
      v.array->at(0, static_cast<std::int32_t>(i) + 1).setNumber(elements[i]);
  }
  // A call of a distribution function's entry: numbers, then property
  // arrays [code, numbers...].
  using MemberEntry = Value* (*)(Value*, std::int32_t, std::int32_t, Value*, Context*);
  struct MemberCall {
    MemberEntry entry;
    std::vector<double> parameters;
    std::vector<std::vector<double>> properties = {};
  };
  // Runs the call for variable 1.
  const Value& run(const MemberCall& call) {
    std::vector<Value>& args = arguments(call.parameters.size() + call.properties.size());
    for (std::size_t i = 0; i < call.parameters.size(); ++i) args[i].setNumber(call.parameters[i]);
    for (std::size_t i = 0; i < call.properties.size(); ++i) {
      const std::vector<double>& p = call.properties[i];
      property(args[call.parameters.size() + i], static_cast<std::int32_t>(p[0]),
               std::vector<double>(p.begin() + 1, p.end()));
    }
    return *call.entry(nullptr, 1, static_cast<std::int32_t>(args.size()), args.data(), &context);
  }
  // The call for variable 1 in the single evaluation of trial 4, whose
  // prepared uniform number is `at` (prepare the uniforms first).
  const Value& drawAt(const MemberCall& call, double at) {
    singleTrial(4);
    registry().uniformTrials[1][4] = at;
    return run(call);
  }
  // A trial vector of n elements, element j = f(j).
  template <class F>
  static void trialVector(Value& v, std::int32_t n, F f) {
    ASSERT_TRUE(v.setKindSized(kind::trialVector, n));
    auto* vector = static_cast<VectorValue*>(v.payload.get());
    for (std::int32_t j = 1; j <= n; ++j) vector->setElement(f(j), j);
  }
  static const VectorValue& trials(const Value& v) {
    return *static_cast<const VectorValue*>(v.payload.get());
  }

  Context context;

 private:
  Value scratch_;
  std::vector<Value> args_;
};

}  // namespace kelvo::test
