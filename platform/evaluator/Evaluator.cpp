/*
 * Computes evaluation tables for classifiers and regressions: charts, decile tables, confusion
 * matrices, misclassified rows and residuals. The public overloads only bring their inputs into
 * one form, texts for classes and doubles for values and scores, and pass them to one worker per
 * measure. Each worker first checks that both lists have the same positive length. Charts of gain
 * and lift, ROC curves and deciles then walk the rows from the highest score down, adding up
 * responses. Nothing is kept between calls.
 */
#include "platform/evaluator/Evaluator.h"

#include "platform/evaluator/EvaluationInput.h"
#include "platform/pellum/Exception.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace Vexaro {
namespace {

using namespace EvaluationInput;
using Numbers = std::vector<double>;

DataFrame frameOf(std::initializer_list<std::pair<const wchar_t*, Numbers>> columns) {
  DataFrame frame;
  for (const auto& [name, values] : columns) frame.append(DataFrameColumn(name, Vector(values)));
  return frame;
}

// The row positions by rank: highest value first, ties in row order.
std::vector<std::size_t> ranked(const Numbers& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted instead of values, so one order can index scores and responses alike:
  // {0.2, 0.9, 0.2} gives {1, 0, 2}. The stable sort makes results repeatable when scores tie.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
  return order;
}

// The response of each row: 1 for the label's rows (class) or the actual value.
Numbers classResponses(const StringVector& labelList, const WString& label) {
  Numbers responses;
  // Labels are compared as exact texts, so for the label "1" a row reading "1.0" counts as 0.
  for (const WString& text : labelList) responses.push_back(text == label ? 1.0 : 0.0);
  return responses;
}

// Gain and lift of the ranked responses' running total.
DataFrame gainChart(Evaluator::ChartType type, const Numbers& responses, const Numbers& ranks) {
  const std::vector<std::size_t> order = ranked(ranks);
  const double total = std::accumulate(responses.begin(), responses.end(), 0.0);
  // Gain divides by this total. It is zero, for instance, when no row has the class label.
  if (total == 0) throw Exception("The chart needs a positive total response.", InvalidData);
  Numbers population, gain, lift;
  double running = 0;
  // One point per row, ties included. Ranked responses 1, 0, 1, 0 have the total 2 and give the
  // populations 0.25, 0.5, 0.75, 1, the gains 0.5, 0.5, 1, 1 and the lifts 2, 1, 1.33, 1. Lift is
  // thus cumulative: the share of responses found over the share of rows taken.
  for (std::size_t k = 0; k < order.size(); ++k) {
    running += responses[order[k]];
    population.push_back(static_cast<double>(k + 1) / static_cast<double>(order.size()));
    gain.push_back(running / total);
    lift.push_back(gain.back() / population.back());
  }
  if (type == Evaluator::Gain) return frameOf({{L"Population", population}, {L"Gain", gain}});
  return frameOf({{L"Population", population}, {L"Lift", lift}});
}

// Lowers the score threshold step by step and records the share of other rows and of the label's
// rows at or above it. Both shares need a non-zero divisor, hence the check for rows of both
// kinds.
DataFrame rocCurve(const Numbers& responses, const Numbers& scores) {
  const std::vector<std::size_t> order = ranked(scores);
  const double positives = std::accumulate(responses.begin(), responses.end(), 0.0);
  const double negatives = static_cast<double>(responses.size()) - positives;
  if (positives == 0 || negatives == 0) {
    throw Exception("The ROC curve needs rows of the class label and of other labels.",
                    InvalidData);
  }
  // The curve starts at the origin, where no row is accepted yet; the last row brings it to (1,
  // 1).
  Numbers falseRate{0.0}, trueRate{0.0};
  double truePositive = 0, falsePositive = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    (responses[order[k]] > 0 ? truePositive : falsePositive) += 1;
    // A point is written only after the last row of a run of equal scores, since no threshold can
    // separate them; otherwise row order would shape the curve. Scores 0.9, 0.5, 0.5, 0.1 with
    // responses 1, 1, 0, 0 give (0, 0), (0, 0.5), (0.5, 1) and (1, 1).
    if (k + 1 == order.size() || scores[order[k + 1]] != scores[order[k]]) {
      falseRate.push_back(falsePositive / negatives);
      trueRate.push_back(truePositive / positives);
    }
  }
  return frameOf({{L"FalsePositiveRate", falseRate}, {L"TruePositiveRate", trueRate}});
}

// The total over- and under-estimation when each error shifts to zero.
DataFrame rrocCurve(const Numbers& actual, const Numbers& predicted) {
  Numbers errors(actual.size());
  // Predicted minus actual, so an over-estimate is positive. This is the opposite sign to the
  // residuals further down.
  for (std::size_t i = 0; i < actual.size(); ++i) errors[i] = predicted[i] - actual[i];
  Numbers shifts = errors;
  std::sort(shifts.begin(), shifts.end(), std::greater<>());
  Numbers over, under;
  // Each error serves once as the shift, largest first, so over starts at 0 and under ends at 0.
  // Errors 1, 0, -2 give over 0, 1, 5 and under -4, -2, 0. Every shift visits every error, so the
  // time grows with the square of the row count.
  for (double shift : shifts) {
    double o = 0, u = 0;
    for (double error : errors) (error - shift > 0 ? o : u) += error - shift;
    over.push_back(o);
    under.push_back(u);
  }
  return frameOf({{L"Over", over}, {L"Under", under}});
}

DataFrame classChart(Evaluator::ChartType type, const StringVector& labelList,
                     const Numbers& scores, const WString& label) {
  // Must come first: the positions ranked from the scores are used to index the responses, which
  // is valid only for equal lengths.
  requirePairs(labelList.size(), scores.size());
  const Numbers responses = classResponses(labelList, label);
  if (type == Evaluator::ROC) return rocCurve(responses, scores);
  if (type == Evaluator::Lift || type == Evaluator::Gain) return gainChart(type, responses, scores);
  throw Exception("Unknown chart type " + std::to_string(static_cast<int>(type)) + ".",
                  InvalidData);
}

DataFrame valueChart(Evaluator::ChartType type, const Numbers& actual, const Numbers& predicted) {
  requirePairs(actual.size(), predicted.size());
  // For values, ROC means the curve of over- against under-estimation; gain and lift use the
  // actual values themselves as responses, ranked by prediction.
  if (type == Evaluator::ROC) return rrocCurve(actual, predicted);
  if (type == Evaluator::Lift || type == Evaluator::Gain) return gainChart(type, actual, predicted);
  throw Exception("Unknown chart type " + std::to_string(static_cast<int>(type)) + ".",
                  InvalidData);
}

// The ranked rows of decile d (0..9); with fewer than ten rows some deciles
// are empty.
std::pair<std::size_t, std::size_t> decileRange(std::size_t rows, std::size_t d) {
  // Both bounds are d * rows / 10 rounded up, and one decile's end is the next one's start, so
  // each row falls in exactly one. With 25 rows the sizes run 3, 2, 3, 2 and so on; with 3 rows
  // the ranks land in d = 0, 3 and 6.
  return {(d * rows + 9) / 10, ((d + 1) * rows + 9) / 10};
}

DataFrame classDeciles(const StringVector& labelList, const Numbers& scores, const WString& label) {
  requirePairs(labelList.size(), scores.size());
  const Numbers responses = classResponses(labelList, label);
  const std::vector<std::size_t> order = ranked(scores);
  const double total = std::accumulate(responses.begin(), responses.end(), 0.0);
  // Guards both divisions below, as the overall rate is zero exactly when the total is.
  if (total == 0) throw Exception("The class label has no rows.", InvalidData);
  const double rate = total / static_cast<double>(order.size());
  Numbers decile, count, positives, gain, lift;
  double running = 0;
  for (std::size_t d = 0; d < 10; ++d) {
    const auto [first, end] = decileRange(order.size(), d);
    double hits = 0;
    for (std::size_t k = first; k < end; ++k) hits += responses[order[k]];
    // The running sum feeds the cumulative gain, which reaches 1 in the tenth decile, while hits
    // covers the current decile alone.
    running += hits;
    decile.push_back(static_cast<double>(d + 1));
    count.push_back(static_cast<double>(end - first));
    positives.push_back(hits);
    gain.push_back(running / total);
    // Lift here is per decile, unlike the cumulative lift of the chart. With 5 positives in 20
    // rows the rate is 0.25, so a decile of 2 rows that are both positive has lift 1 / 0.25 = 4.
    // An empty decile gets 0.
    lift.push_back(end > first ? hits / static_cast<double>(end - first) / rate : 0.0);
  }
  return frameOf({{L"Decile", decile},
                  {L"Count", count},
                  {L"Positives", positives},
                  {L"CumulativeGain", gain},
                  {L"Lift", lift}});
}

// Ranks by prediction and sets the mean prediction of each decile beside the mean actual value, so
// a good model shows both falling together from decile 1 to 10.
DataFrame valueDeciles(const Numbers& actual, const Numbers& predicted) {
  requirePairs(actual.size(), predicted.size());
  const std::vector<std::size_t> order = ranked(predicted);
  const double mean =
      std::accumulate(actual.begin(), actual.end(), 0.0) / static_cast<double>(actual.size());
  Numbers decile, count, meanPredicted, meanActual, lift;
  for (std::size_t d = 0; d < 10; ++d) {
    const auto [first, end] = decileRange(order.size(), d);
    double sumPredicted = 0, sumActual = 0;
    for (std::size_t k = first; k < end; ++k) {
      sumPredicted += predicted[order[k]];
      sumActual += actual[order[k]];
    }
    const double rows = static_cast<double>(end - first);
    decile.push_back(static_cast<double>(d + 1));
    count.push_back(rows);
    // An empty decile reports 0 for its means; its Count of 0 tells it apart from a true mean of
    // 0.
    meanPredicted.push_back(rows > 0 ? sumPredicted / rows : 0.0);
    meanActual.push_back(rows > 0 ? sumActual / rows : 0.0);
    // The decile's mean actual value relative to that of all rows: 15 against 10 gives 1.5. An
    // overall mean of 0 leaves no ratio, and 0 is written.
    lift.push_back(rows > 0 && mean != 0 ? meanActual.back() / mean : 0.0);
  }
  return frameOf({{L"Decile", decile}, {L"Count", count}, {L"MeanPredicted", meanPredicted},
                  {L"MeanActual", meanActual}, {L"Lift", lift}});
}

// Counts the pairs of actual and predicted class. Actual {a, b, a} with predicted {a, c, b} has
// the classes a, b, c; the third pair adds 1 in row a, column b.
DataFrame confusionOf(const StringVector& actual, const StringVector& predicted) {
  requirePairs(actual.size(), predicted.size());
  StringVector classes;
  const auto indexOf = [&](const WString& label) {
    // The find answers the list's size for an unknown label, which is just the position the label
    // takes when appended, so the result holds in both cases.
    const std::size_t at = classes.find(label);
    if (at == classes.size()) classes.push_back(label);
    return at;
  };
  // All classes are registered before the counts are sized, so the lookups while counting find
  // every label and add none. Classes appear in order of first occurrence, those seen only in the
  // predictions last.
  for (const WString& label : actual) indexOf(label);
  for (const WString& label : predicted) indexOf(label);
  std::vector<std::vector<std::int32_t>> counts(classes.size(),
                                                std::vector<std::int32_t>(classes.size(), 0));
  for (std::size_t i = 0; i < actual.size(); ++i)
    ++counts[indexOf(actual[i])][indexOf(predicted[i])];
  DataFrame frame;
  // Counts are stored by actual class first, but a frame is built by columns, so the loops swap
  // the two: columns are predicted classes, and the row names are the actual ones in the same
  // order.
  for (std::size_t predictedClass = 0; predictedClass < classes.size(); ++predictedClass) {
    std::vector<std::int32_t> column;
    for (std::size_t actualClass = 0; actualClass < classes.size(); ++actualClass) {
      column.push_back(counts[actualClass][predictedClass]);
    }
    frame.append(DataFrameColumn(classes[predictedClass], IntVector(std::move(column))));
  }
  frame.setRowNames(classes);
  return frame;
}

IntVector misclassified(const StringVector& actual, const StringVector& predicted) {
  requirePairs(actual.size(), predicted.size());
  IntVector rows;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Reports positions counted from 0, in ascending order; no mismatch gives an empty vector.
    if (actual.items()[i] != predicted.items()[i]) rows.push_back(static_cast<std::int32_t>(i));
  }
  return rows;
}

Vector residualsOf(const Numbers& actual, const Numbers& predicted) {
  requirePairs(actual.size(), predicted.size());
  Vector residual(actual.size());
  // Actual minus predicted: an actual 5 predicted as 7 leaves -2, so negative means
  // over-estimated.
  for (std::size_t i = 0; i < actual.size(); ++i) residual.items()[i] = actual[i] - predicted[i];
  return residual;
}

// The length check sits in residualsOf, which runs while the column list is being put together,
// before a frame is built from columns of unequal length.
DataFrame residualFrame(const Numbers& actual, const Numbers& predicted) {
  return frameOf({{L"Actual", actual},
                  {L"Predicted", predicted},
                  {L"Residual", residualsOf(actual, predicted).items()}});
}

}  // namespace

// In these class overloads the label marks the positive rows and, when the scores come as a frame,
// also picks the score column. Scores given as a vector or a single column are used whatever the
// label says.
DataFrame Evaluator::chart(ChartType t, const DataFrame& l, const Vector& s, const WString& label) {
  return classChart(t, labels(l), scores(s, label), label);
}
DataFrame Evaluator::chart(ChartType t, const StringVector& l, const Vector& s,
                           const WString& label) {
  return classChart(t, l, scores(s, label), label);
}
DataFrame Evaluator::chart(ChartType t, const DataFrame& l, const DataFrame& s,
                           const WString& label) {
  return classChart(t, labels(l), scores(s, label), label);
}
DataFrame Evaluator::chart(ChartType t, const DataFrame& l, const DataFrameColumn& s,
                           const WString& label) {
  return classChart(t, labels(l), scores(s, label), label);
}
DataFrame Evaluator::chart(ChartType t, const StringVector& l, const DataFrame& s,
                           const WString& label) {
  return classChart(t, l, scores(s, label), label);
}
DataFrame Evaluator::chart(ChartType t, const StringVector& l, const DataFrameColumn& s,
                           const WString& label) {
  return classChart(t, l, scores(s, label), label);
}
// Without a class label the two inputs are actual and predicted values, and a frame stands for its
// first column.
DataFrame Evaluator::chart(ChartType t, const Vector& a, const Vector& p) {
  return valueChart(t, numbers(a), numbers(p));
}
DataFrame Evaluator::chart(ChartType t, const DataFrame& a, const DataFrame& p) {
  return valueChart(t, numbers(a), numbers(p));
}
DataFrame Evaluator::chart(ChartType t, const DataFrameColumn& a, const DataFrameColumn& p) {
  return valueChart(t, numbers(a), numbers(p));
}

// The same split as for the charts: with a label the rows are classes and scores, without one they
// are values and predictions.
DataFrame Evaluator::decileTable(const StringVector& l, const Vector& s, const WString& label) {
  return classDeciles(l, scores(s, label), label);
}
DataFrame Evaluator::decileTable(const DataFrame& l, const Vector& s, const WString& label) {
  return classDeciles(labels(l), scores(s, label), label);
}
DataFrame Evaluator::decileTable(const StringVector& l, const DataFrame& s, const WString& label) {
  return classDeciles(l, scores(s, label), label);
}
DataFrame Evaluator::decileTable(const StringVector& l, const DataFrameColumn& s,
                                 const WString& label) {
  return classDeciles(l, scores(s, label), label);
}
DataFrame Evaluator::decileTable(const DataFrame& l, const DataFrame& s, const WString& label) {
  return classDeciles(labels(l), scores(s, label), label);
}
DataFrame Evaluator::decileTable(const DataFrame& l, const DataFrameColumn& s,
                                 const WString& label) {
  return classDeciles(labels(l), scores(s, label), label);
}
// A non-numeric cell in the frame form below throws before any decile is computed.
DataFrame Evaluator::decileTable(const Vector& a, const Vector& p) {
  return valueDeciles(numbers(a), numbers(p));
}
DataFrame Evaluator::decileTable(const DataFrame& a, const DataFrame& p) {
  return valueDeciles(numbers(a), numbers(p));
}

// Both sides are compared as texts. Numeric classes are first converted to text, so they meet a
// predicted text label only if it is spelled the way that conversion writes it.
DataFrame Evaluator::confusion(const DataFrame& a, const DataFrame& p) {
  return confusionOf(labels(a), labels(p));
}
DataFrame Evaluator::confusion(const DataFrameColumn& a, const DataFrame& p) {
  return confusionOf(labels(a), labels(p));
}
DataFrame Evaluator::confusion(const IntVector& a, const DataFrame& p) {
  return confusionOf(labels(a), labels(p));
}
DataFrame Evaluator::confusion(const Vector& a, const DataFrame& p) {
  return confusionOf(labels(a), labels(p));
}
DataFrame Evaluator::confusion(const StringVector& a, const DataFrame& p) {
  return confusionOf(a, labels(p));
}

// Uses the same text comparison as the confusion matrix, so the rows listed are those counted off
// its diagonal.
IntVector Evaluator::misclassifications(const DataFrame& a, const DataFrame& p) {
  return misclassified(labels(a), labels(p));
}
IntVector Evaluator::misclassifications(const DataFrameColumn& a, const DataFrame& p) {
  return misclassified(labels(a), labels(p));
}
IntVector Evaluator::misclassifications(const IntVector& a, const DataFrame& p) {
  return misclassified(labels(a), labels(p));
}
IntVector Evaluator::misclassifications(const Vector& a, const DataFrame& p) {
  return misclassified(labels(a), labels(p));
}
IntVector Evaluator::misclassifications(const StringVector& a, const DataFrame& p) {
  return misclassified(a, labels(p));
}
IntVector Evaluator::misclassifications(const StringVector& a, const StringVector& p) {
  return misclassified(a, p);
}

// Here both sides must be numeric, in contrast to the two measures above, which accept any labels.
Vector Evaluator::residuals(const DataFrame& a, const DataFrame& p) {
  return residualsOf(numbers(a), numbers(p));
}
Vector Evaluator::residuals(const DataFrameColumn& a, const DataFrame& p) {
  return residualsOf(numbers(a), numbers(p));
}
Vector Evaluator::residuals(const IntVector& a, const DataFrame& p) {
  return residualsOf(numbers(a), numbers(p));
}
Vector Evaluator::residuals(const Vector& a, const DataFrame& p) {
  return residualsOf(numbers(a), numbers(p));
}
// Actual values given as texts are parsed, and the first one that does not read as a number
// throws.
Vector Evaluator::residuals(const StringVector& a, const DataFrame& p) {
  return residualsOf(numbers(a), numbers(p));
}
Vector Evaluator::residuals(const Vector& a, const Vector& p) {
  return residualsOf(numbers(a), numbers(p));
}
// Returns the residuals with the inputs beside them, so that each row can be read without joining
// it back to its source.
DataFrame Evaluator::residualsDF(const DataFrame& a, const DataFrame& p) {
  return residualFrame(numbers(a), numbers(p));
}
DataFrame Evaluator::residualsDF(const Vector& a, const Vector& p) {
  return residualFrame(numbers(a), numbers(p));
}

}  // namespace Vexaro
