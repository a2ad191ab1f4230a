#pragma once
// Quality measures of predictions, all static. Two lists must be of one
// positive length; a frame stands for its first column; a score frame for the
// column named after the class label. Failures throw Vexaro::Exception.

#include "platform/pellum/DataFrame.h"

namespace Vexaro {

class Metrics {
 public:
  // Sum of squared errors, its mean and root, and the mean absolute error.
  static double SSE(const DataFrame& actual, const DataFrame& predicted);
  static double SSE(const Vector& actual, const Vector& predicted);
  static double MSE(const DataFrame& actual, const DataFrame& predicted);
  static double MSE(const Vector& actual, const Vector& predicted);
  static double RMSE(const DataFrame& actual, const DataFrame& predicted);
  static double RMSE(const Vector& actual, const Vector& predicted);
  static double MAD(const DataFrame& actual, const DataFrame& predicted);
  static double MAD(const Vector& actual, const Vector& predicted);
  // 1 - SSE / SST.
  static double R2(const DataFrame& actual, const DataFrame& predicted);
  static double R2(const Vector& actual, const Vector& predicted);
  // Sum of squares, and of squared deviations from the mean.
  static double SS(const DataFrame& values);
  static double SS(const Vector& values);
  static double SST(const DataFrame& values);
  static double SST(const Vector& values);

  // The share (fraction) or the count of equal labels.
  static double accuracy(const DataFrame& actual, const DataFrame& predicted, bool fraction = true);
  static double accuracy(const StringVector& actual, const StringVector& predicted,
                         bool fraction = true);

  // Of one class label, given as a text or as a number matched as a number;
  // a label found neither among the actual nor the predicted labels throws.
  // A ratio whose denominator is 0 is 0. recall and sensitivity are one.
  static double precision(const DataFrame& actual, const DataFrame& predicted,
                          const WString& label);
  static double precision(const DataFrame& actual, const DataFrame& predicted, int label);
  static double precision(const DataFrame& actual, const DataFrame& predicted, double label);
  static double recall(const DataFrame& actual, const DataFrame& predicted, const WString& label);
  static double recall(const DataFrame& actual, const DataFrame& predicted, int label);
  static double recall(const DataFrame& actual, const DataFrame& predicted, double label);
  static double sensitivity(const DataFrame& actual, const DataFrame& predicted,
                            const WString& label);
  static double sensitivity(const DataFrame& actual, const DataFrame& predicted, int label);
  static double sensitivity(const DataFrame& actual, const DataFrame& predicted, double label);
  static double specificity(const DataFrame& actual, const DataFrame& predicted,
                            const WString& label);
  static double specificity(const DataFrame& actual, const DataFrame& predicted, int label);
  static double specificity(const DataFrame& actual, const DataFrame& predicted, double label);
  static double f1(const DataFrame& actual, const DataFrame& predicted, const WString& label);
  static double f1(const DataFrame& actual, const DataFrame& predicted, int label);
  static double f1(const DataFrame& actual, const DataFrame& predicted, double label);

  // The area under the ROC curve of scores for the class label: the share of
  // (label, other) pairs whose label row scores higher, ties counting half.
  static double rocAUC(const DataFrame& labels, const Vector& scores, const WString& label);
  static double rocAUC(const StringVector& labels, const Vector& scores, const WString& label);
  static double rocAUC(const DataFrame& labels, const DataFrame& scores, const WString& label);
  static double rocAUC(const DataFrame& labels, const DataFrameColumn& scores,
                       const WString& label);
  static double rocAUC(const StringVector& labels, const DataFrame& scores, const WString& label);
  static double rocAUC(const StringVector& labels, const DataFrameColumn& scores,
                       const WString& label);

  // The area over the regression ROC curve (total over-estimation against
  // total under-estimation as a shift is added to the predictions), which is
  // n^2 / 2 times the variance of the errors.
  static double rrocAOC(const Vector& actual, const Vector& predicted);
  static double rrocAOC(const DataFrame& actual, const DataFrame& predicted);
  static double rrocAOC(const DataFrameColumn& actual, const DataFrameColumn& predicted);
};

}  // namespace Vexaro
