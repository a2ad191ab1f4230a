#pragma once
// The diagnosis choices handed to the optimization engine; stored unchecked.

namespace DAG::Kelvo::Diagnostic {

// 6 selects diagnosis kind 6, any other value kind 1.
enum OptimizationDiagnosticType : int {};
// Passed as the model parameter "DesiredModel".
enum IntendedOptimizationModelType : int {};
// Passed as the model parameter "UseOfUncertainty".
enum IntendedUseOfUncertaintyType : int {};

}  // namespace DAG::Kelvo::Diagnostic
