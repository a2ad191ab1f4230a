/*
 * Scores predictions against actual values, from error sums and label counts to areas drawn from
 * ranks and error spread. The public overloads are mostly thin: they turn frames, columns and
 * vectors into plain lists and hand these to a file-local function, so one measure has one formula
 * whatever the input type. Functions taking two lists call requirePairs before they index both by
 * one count. Class measures go through four counts of a single label, and no state is kept between
 * calls.
 */
#include "platform/evaluator/Metrics.h"

#include "platform/evaluator/EvaluationInput.h"
#include "platform/pellum/Exception.h"

#include "kelvomod/numeric/forecast/SeriesStatistics.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Vexaro {
namespace {

using namespace EvaluationInput;
using Numbers = std::vector<double>;
using Measure = double (*)(kelvo::Series, kelvo::Series);

// The length check runs first, so a measure is never handed lists that don't pair up.
double errorMeasure(const Numbers& actual, const Numbers& predicted, Measure measure) {
  requirePairs(actual.size(), predicted.size());
  return measure(actual, predicted);
}

// Throws on an empty list, which covers both sums of squares built on it.
double squaresAbout(const Numbers& values, double center) {
  if (values.empty()) throw Exception("No values to evaluate.", InvalidData);
  double sum = 0.0;
  for (double value : values) sum += (value - center) * (value - center);
  return sum;
}

double sumOfSquares(const Numbers& values) { return squaresAbout(values, 0.0); }
// The mean is not asked of an empty list: a centre of 0 is passed instead, and squaresAbout then
// throws. The values 1, 2, 3 have mean 2 and give 2, where sumOfSquares gives 14.
double totalSumOfSquares(const Numbers& values) {
  return squaresAbout(values, values.empty() ? 0.0 : kelvo::seriesMean(values));
}

// The errors are measured first, so unequal lists fail before the spread is computed. Actual 1, 3,
// 5 against predicted 2, 3, 4 has squared errors of 2 and a spread of 8, giving 0.75.
double rSquared(const Numbers& actual, const Numbers& predicted) {
  const double sse = errorMeasure(actual, predicted, kelvo::sumSquaredErrors);
  return 1.0 - sse / totalSumOfSquares(actual);
}

// The four counts of one class label against the others.
struct LabelCounts {
  double truePositive = 0, falsePositive = 0, falseNegative = 0, trueNegative = 0;
};

// Reduces many classes to one against the rest: a row whose actual and predicted labels are two
// different other classes still counts as a true negative.
LabelCounts countLabel(const DataFrame& actualFrame, const DataFrame& predictedFrame,
                       const ClassLabel& label) {
  const StringVector actual = labels(actualFrame);
  const StringVector predicted = labels(predictedFrame);
  requirePairs(actual.size(), predicted.size());
  LabelCounts counts;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Both sides go through the same ClassLabel, so a numeric label is compared by the same rule
    // in both lists.
    const bool isActual = label.matches(actual.items()[i]);
    const bool isPredicted = label.matches(predicted.items()[i]);
    (isActual ? (isPredicted ? counts.truePositive : counts.falseNegative)
              : (isPredicted ? counts.falsePositive : counts.trueNegative)) += 1;
  }
  // With these three at zero, each row is a true negative, so the label was never seen. Throwing
  // keeps a mistyped label from passing as a measure of 0.
  if (counts.truePositive + counts.falseNegative + counts.falsePositive == 0) {
    throw Exception("The class label " + label.describe() + " occurs in neither list.",
                    InvalidData);
  }
  return counts;
}

// Both arguments are counts, so a sum of 0 means there are no such rows and the result is 0 rather
// than a division by zero.
double ratio(double part, double other) { return part + other > 0 ? part / (part + other) : 0.0; }

double precisionOf(const LabelCounts& c) { return ratio(c.truePositive, c.falsePositive); }
double recallOf(const LabelCounts& c) { return ratio(c.truePositive, c.falseNegative); }
double specificityOf(const LabelCounts& c) { return ratio(c.trueNegative, c.falsePositive); }
// Harmonic mean of precision and recall. With 3 true positives, 1 false positive and 2 false
// negatives they are 0.75 and 0.6, giving 0.9 / 1.35, about 0.667.
double f1Of(const LabelCounts& c) {
  const double p = precisionOf(c);
  const double r = recallOf(c);
  return p + r > 0 ? 2 * p * r / (p + r) : 0.0;
}

// Label is a text or a double, and its type selects the ClassLabel constructor and so the way
// labels are matched.
template <typename Label>
double labelMeasure(const DataFrame& actual, const DataFrame& predicted, const Label& label,
                    double (*measure)(const LabelCounts&)) {
  return measure(countLabel(actual, predicted, ClassLabel(label)));
}

// Mann-Whitney: the rank sum of the label's scores, ties given mean ranks.
double areaUnderRoc(const StringVector& labelList, const Numbers& scores, const WString& label) {
  requirePairs(labelList.size(), scores.size());
  // Row numbers are sorted instead of the scores, so each score still leads back to its label.
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  double positives = 0, rankSum = 0;
  // Each pass takes one run of equal scores, from start up to but not including end.
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start;
    while (end < order.size() && scores[order[end]] == scores[order[start]]) ++end;
    // Ranks count from 1, so the run holds ranks start + 1 to end. A tie at positions 1 and 2 has
    // ranks 2 and 3, and both rows get 2.5 whatever order the sort left them in.
    const double meanRank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2.0;
    for (std::size_t k = start; k < end; ++k) {
      if (labelList.items()[order[k]] == label) {
        positives += 1;
        rankSum += meanRank;
      }
    }
    start = end;
  }
  // Either count being 0 would make the divisor below 0.
  const double negatives = static_cast<double>(scores.size()) - positives;
  if (positives == 0 || negatives == 0) {
    throw Exception("The ROC area needs rows of the class label and of other labels.", InvalidData);
  }
  // Subtracts the smallest rank sum the positives could have, leaving the number of pairs won.
  // Scores 0.2 (other), 0.5 (label), 0.5 (other), 0.9 (label) give a rank sum of 2.5 + 4 = 6.5,
  // less 3 is 3.5, over 4 pairs is 0.875.
  return (rankSum - positives * (positives + 1) / 2) / (positives * negatives);
}

// Works on predicted minus actual; the sign doesn't affect the result, since the deviations are
// squared.
double areaOverRroc(const Numbers& actual, const Numbers& predicted) {
  requirePairs(actual.size(), predicted.size());
  Numbers errors(actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) errors[i] = predicted[i] - actual[i];
  const double n = static_cast<double>(errors.size());
  // The sum of squares over n is the population variance. Errors 1 and 3 have mean 2 and variance
  // 1, so the area is 4 / 2 * 1 = 2. A constant error gives 0, because shifting the predictions
  // removes it.
  return n * n / 2 * totalSumOfSquares(errors) / n;
}

}  // namespace

double Metrics::SSE(const DataFrame& a, const DataFrame& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::sumSquaredErrors);
}
double Metrics::SSE(const Vector& a, const Vector& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::sumSquaredErrors);
}
double Metrics::MSE(const DataFrame& a, const DataFrame& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::meanSquaredError);
}
double Metrics::MSE(const Vector& a, const Vector& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::meanSquaredError);
}
double Metrics::RMSE(const DataFrame& a, const DataFrame& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::rootMeanSquaredError);
}
double Metrics::RMSE(const Vector& a, const Vector& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::rootMeanSquaredError);
}
double Metrics::MAD(const DataFrame& a, const DataFrame& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::meanAbsoluteError);
}
double Metrics::MAD(const Vector& a, const Vector& p) {
  return errorMeasure(numbers(a), numbers(p), kelvo::meanAbsoluteError);
}
double Metrics::R2(const DataFrame& a, const DataFrame& p) {
  return rSquared(numbers(a), numbers(p));
}
double Metrics::R2(const Vector& a, const Vector& p) { return rSquared(numbers(a), numbers(p)); }
double Metrics::SS(const DataFrame& values) { return sumOfSquares(numbers(values)); }
double Metrics::SS(const Vector& values) { return sumOfSquares(numbers(values)); }
double Metrics::SST(const DataFrame& values) { return totalSumOfSquares(numbers(values)); }
double Metrics::SST(const Vector& values) { return totalSumOfSquares(numbers(values)); }

double Metrics::accuracy(const DataFrame& actual, const DataFrame& predicted, bool fraction) {
  return accuracy(labels(actual), labels(predicted), fraction);
}

// Labels are compared as exact text here, without the numeric matching of the class label
// measures.
double Metrics::accuracy(const StringVector& actual, const StringVector& predicted, bool fraction) {
  requirePairs(actual.size(), predicted.size());
  double hits = 0;
  for (std::size_t i = 0; i < actual.size(); ++i)
    hits += actual.items()[i] == predicted.items()[i] ? 1 : 0;
  // hits is a double, so the share is not cut to a whole number: 3 equal labels of 4 give 0.75, or
  // 3 when the count is asked for.
  return fraction ? hits / static_cast<double>(actual.size()) : hits;
}

// Defines the three label overloads of one measure. The int overload widens to double, so the
// labels 1 and 1.0 take the same path.
#define VEXARO_LABEL_MEASURE(name, measure)                                                  \
  double Metrics::name(const DataFrame& a, const DataFrame& p, const WString& label) {      \
    return labelMeasure(a, p, label, measure);                                               \
  }                                                                                          \
  double Metrics::name(const DataFrame& a, const DataFrame& p, int label) {                 \
    return labelMeasure(a, p, static_cast<double>(label), measure);                          \
  }                                                                                          \
  double Metrics::name(const DataFrame& a, const DataFrame& p, double label) {              \
    return labelMeasure(a, p, label, measure);                                               \
  }
VEXARO_LABEL_MEASURE(precision, precisionOf)
VEXARO_LABEL_MEASURE(recall, recallOf)
VEXARO_LABEL_MEASURE(sensitivity, recallOf)
VEXARO_LABEL_MEASURE(specificity, specificityOf)
VEXARO_LABEL_MEASURE(f1, f1Of)
#undef VEXARO_LABEL_MEASURE

double Metrics::rocAUC(const DataFrame& l, const Vector& s, const WString& label) {
  // The label serves twice: it picks the score column when the scores are a frame, and it marks
  // the positive rows.
  return areaUnderRoc(labels(l), scores(s, label), label);
}
double Metrics::rocAUC(const StringVector& l, const Vector& s, const WString& label) {
  return areaUnderRoc(l, scores(s, label), label);
}
double Metrics::rocAUC(const DataFrame& l, const DataFrame& s, const WString& label) {
  return areaUnderRoc(labels(l), scores(s, label), label);
}
double Metrics::rocAUC(const DataFrame& l, const DataFrameColumn& s, const WString& label) {
  return areaUnderRoc(labels(l), scores(s, label), label);
}
double Metrics::rocAUC(const StringVector& l, const DataFrame& s, const WString& label) {
  return areaUnderRoc(l, scores(s, label), label);
}
double Metrics::rocAUC(const StringVector& l, const DataFrameColumn& s, const WString& label) {
  return areaUnderRoc(l, scores(s, label), label);
}

double Metrics::rrocAOC(const Vector& a, const Vector& p) {
  return areaOverRroc(numbers(a), numbers(p));
}
double Metrics::rrocAOC(const DataFrame& a, const DataFrame& p) {
  return areaOverRroc(numbers(a), numbers(p));
}
double Metrics::rrocAOC(const DataFrameColumn& a, const DataFrameColumn& p) {
  return areaOverRroc(numbers(a), numbers(p));
}

}  // namespace Vexaro
