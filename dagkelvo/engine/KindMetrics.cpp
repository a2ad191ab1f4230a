/*
 * Gives all four metrics records an empty text, so their figures are available only through the
 * fields.
 */
#include "dagkelvo/engine/KindMetrics.h"

namespace DAG::Kelvo {

Vexaro::WString OptimizationMetrics::toString() const { return {}; }
Vexaro::WString SimulationMetrics::toString() const { return {}; }
Vexaro::WString CalculationMetrics::toString() const { return {}; }
Vexaro::WString DataMiningMetrics::toString() const { return {}; }

}  // namespace DAG::Kelvo
