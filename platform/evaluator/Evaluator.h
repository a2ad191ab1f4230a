#pragma once
// Charts, tables and lists that evaluate predictions, all static; the inputs
// read as in Metrics.h. Class charts and tables rank the rows by the score of
// the class label, highest first; value charts and tables rank them by the
// predicted value.

#include "platform/pellum/DataFrame.h"

namespace Vexaro {

class Evaluator {
 public:
  enum ChartType : int { Lift = 0, Gain = 1, ROC = 2 };

  // Class charts: Gain gives "Population" (share of rows taken) and "Gain"
  // (share of the label's rows among them); Lift "Population" and "Lift"
  // (gain over population); ROC "FalsePositiveRate" and "TruePositiveRate"
  // from (0, 0) at each distinct score. Value charts: Gain and Lift of the
  // actual total; ROC the regression ROC curve, "Over" and "Under".
  static DataFrame chart(ChartType type, const DataFrame& labels, const Vector& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const StringVector& labels, const Vector& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const DataFrame& labels, const DataFrame& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const DataFrame& labels, const DataFrameColumn& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const StringVector& labels, const DataFrame& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const StringVector& labels, const DataFrameColumn& scores,
                         const WString& label);
  static DataFrame chart(ChartType type, const Vector& actual, const Vector& predicted);
  static DataFrame chart(ChartType type, const DataFrame& actual, const DataFrame& predicted);
  static DataFrame chart(ChartType type, const DataFrameColumn& actual,
                         const DataFrameColumn& predicted);

  // Ten rows of ranked rows ("Decile", "Count", then for a class table
  // "Positives", "CumulativeGain", "Lift"; for a value table "MeanPredicted",
  // "MeanActual", "Lift", the lift being the decile's rate or mean over all).
  static DataFrame decileTable(const StringVector& labels, const Vector& scores,
                               const WString& label);
  static DataFrame decileTable(const DataFrame& labels, const Vector& scores, const WString& label);
  static DataFrame decileTable(const StringVector& labels, const DataFrame& scores,
                               const WString& label);
  static DataFrame decileTable(const StringVector& labels, const DataFrameColumn& scores,
                               const WString& label);
  static DataFrame decileTable(const DataFrame& labels, const DataFrame& scores,
                               const WString& label);
  static DataFrame decileTable(const DataFrame& labels, const DataFrameColumn& scores,
                               const WString& label);
  static DataFrame decileTable(const Vector& actual, const Vector& predicted);
  static DataFrame decileTable(const DataFrame& actual, const DataFrame& predicted);

  // Counts of (actual, predicted) label pairs: a row per actual class and a
  // column per predicted class, the classes in order of first appearance
  // among the actual, then the predicted labels; the rows are named.
  static DataFrame confusion(const DataFrame& actual, const DataFrame& predicted);
  static DataFrame confusion(const DataFrameColumn& actual, const DataFrame& predicted);
  static DataFrame confusion(const IntVector& actual, const DataFrame& predicted);
  static DataFrame confusion(const Vector& actual, const DataFrame& predicted);
  static DataFrame confusion(const StringVector& actual, const DataFrame& predicted);

  // The 0-based rows whose labels differ.
  static IntVector misclassifications(const DataFrame& actual, const DataFrame& predicted);
  static IntVector misclassifications(const DataFrameColumn& actual, const DataFrame& predicted);
  static IntVector misclassifications(const IntVector& actual, const DataFrame& predicted);
  static IntVector misclassifications(const Vector& actual, const DataFrame& predicted);
  static IntVector misclassifications(const StringVector& actual, const DataFrame& predicted);
  static IntVector misclassifications(const StringVector& actual, const StringVector& predicted);

  // actual - predicted, row by row.
  static Vector residuals(const DataFrame& actual, const DataFrame& predicted);
  static Vector residuals(const DataFrameColumn& actual, const DataFrame& predicted);
  static Vector residuals(const IntVector& actual, const DataFrame& predicted);
  static Vector residuals(const Vector& actual, const DataFrame& predicted);
  static Vector residuals(const StringVector& actual, const DataFrame& predicted);
  static Vector residuals(const Vector& actual, const Vector& predicted);
  // "Actual", "Predicted" and "Residual".
  static DataFrame residualsDF(const DataFrame& actual, const DataFrame& predicted);
  static DataFrame residualsDF(const Vector& actual, const Vector& predicted);
};

}  // namespace Vexaro
