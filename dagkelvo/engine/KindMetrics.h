#pragma once
// Size figures of the last run of a stage, one record per model kind. Their
// text form is empty.

#include "platform/pellum/StringExportable.h"

#include <cstdint>

namespace DAG::Kelvo {

struct OptimizationMetrics : public virtual Vexaro::StringExportable {
  std::int32_t numVariables = 0;
  std::int32_t numFunctions = 0;
  std::int32_t numIntegerVariables = 0;
  Vexaro::WString iType;

  Vexaro::WString toString() const override;
};

struct SimulationMetrics : public virtual Vexaro::StringExportable {
  std::int32_t numUncertainVariables = 0;
  std::int32_t numUncertainFunctions = 0;

  Vexaro::WString toString() const override;
};

struct CalculationMetrics : public virtual Vexaro::StringExportable {
  std::int32_t numObservations = 0;

  Vexaro::WString toString() const override;
};

struct DataMiningMetrics : public virtual Vexaro::StringExportable {
  std::int32_t numTrainingRows = 0;
  std::int32_t numTrainingCols = 0;
  Vexaro::WString iType;
  Vexaro::WString iAlgorithm;

  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
