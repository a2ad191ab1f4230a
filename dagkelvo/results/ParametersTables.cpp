/*
 * Builds the "Parameters" tables by moving the live run index of a calculator or problem through
 * runs 0 to n-1 and reading each parameter at every step. Both builders take their first column
 * from runNumberTable, and both note the current run index beforehand and put it back after the
 * last column. They differ in how they collect values: the problem's table stores one real per
 * run, while the calculator's sorts values by kind and keeps one list per parameter.
 */
#include "dagkelvo/results/ParametersTables.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "platform/pellum/NameGeneration.h"

namespace DAG::Kelvo {
namespace {

Vexaro::DataFrame emptyParametersTable() {
  Vexaro::DataFrame table;
  table.setName(L"Parameters");
  return table;
}

// A table named "Parameters" with its run-number column as the index.
Vexaro::DataFrame runNumberTable(const wchar_t* indexName, std::int32_t n) {
  Vexaro::DataFrame table = emptyParametersTable();
  // Run numbers count from 1 while the run index counts from 0: with n = 3 the rows 1, 2, 3 hold
  // the values read at indices 0, 1, 2.
  table.append(Vexaro::DataFrameColumn(indexName, Vexaro::Util::sequence(n, 1, 1)));
  table.setIndexedColNames(Vexaro::StringVector{indexName});
  return table;
}

}  // namespace

Vexaro::DataFrame makeCalculationParametersTable(Corvane::DAG::CJSONCalculator& calculator,
                                                 std::int32_t n) {
  const std::int32_t current = calculator.get_CalculationIndex();
  const Corvane::DAG::CParameterCollection& parameters = calculator.get_Parameters();
  // Leaves before the index has been moved, so there is nothing to put back.
  if (parameters.get_Count() == 0) return emptyParametersTable();
  Vexaro::DataFrame table = runNumberTable(L"calculationIndex", n);
  for (std::int32_t i = 0; i < parameters.get_Count(); ++i) {
    const Corvane::DAG::CDAGParameter& parameter = parameters[i];
    Vexaro::IntVector integers;
    Vexaro::Vector reals;
    Vexaro::StringVector texts;
    for (std::int32_t j = 0; j < n; ++j) {
      calculator.set_CalculationIndex(j);
      const Corvane::DAG::CDFVariant value = parameter.get_ValueDF(0);
      // Only the low five bits choose the list, so higher bits in the data type make no
      // difference: 0x2005 counts as 5 and goes to the integers.
      const std::int32_t kind = value.get_DataType() & 0x1F;
      if (kind >= 2 && kind <= 9) integers.push_back(value.get_AsInt32());
      else if (kind >= 10 && kind <= 12) reals.push_back(value.get_AsDouble());
      else if (kind == 14) texts.push_back(value.get_AsWString());
    }
    // A list shorter than the table (a parameter of mixed kinds) does not
    // fit it: the data library's exception reaches the caller.
    if (!reals.empty())
      table.append(Vexaro::DataFrameColumn(parameter.get_Name(), std::move(reals)));
    else if (!integers.empty())
      table.append(Vexaro::DataFrameColumn(parameter.get_Name(), std::move(integers)));
    else if (!texts.empty()) table.append(Vexaro::DataFrameColumn(parameter.get_Name(), texts));
  }
  calculator.set_CalculationIndex(current);
  return table;
}

Vexaro::DataFrame makeProblemParametersTable(Corvane::DAG::CDAGProblem& problem, std::int32_t n,
                                             const std::wstring& kind) {
  const bool optimization = kind == L"optimization";
  const std::int32_t current =
      optimization ? problem.get_OptimizationIndex() : problem.get_SimulationIndex();
  // Sets the same index that was saved in current, so that stepping through the runs and putting
  // the index back cannot mix up the two kinds of run.
  const auto setIndex = [&](std::int32_t index) {
    if (optimization) problem.set_OptimizationIndex(index);
    else problem.set_SimulationIndex(index);
  };
  const Corvane::DAG::CParameterCollection& parameters =
      optimization ? problem.get_OptimizationParameters() : problem.get_SimulationParameters();
  if (parameters.get_Count() == 0) return emptyParametersTable();
  Vexaro::DataFrame table =
      runNumberTable(optimization ? L"optimizationIndex" : L"simulationIndex", n);
  for (std::int32_t i = 0; i < parameters.get_Count(); ++i) {
    // The guard matters because a negative n cast to an unsigned size would ask for a huge vector.
    // Values are stored by position rather than appended, so the column has exactly one cell per
    // run.
    Vexaro::Vector values(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (std::int32_t j = 0; j < n; ++j) {
      setIndex(j);
      values[static_cast<std::size_t>(j)] = parameters[i].get_Value();
    }
    table.append(Vexaro::DataFrameColumn(parameters[i].get_Name(), std::move(values)));
  }
  // The loops leave the index at the last run, n-1, so it has to be put back before the problem is
  // used again.
  setIndex(current);
  return table;
}

}  // namespace DAG::Kelvo
