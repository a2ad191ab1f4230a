/*
 * Scores rows with one linear table per class and turns the scores into class probabilities. The
 * constructor checks the tables once and collects their categories into classes_, in table order.
 * classProbabilities relies on those checks and gives its columns in that same order, so predict
 * and posteriorProbabilities can pair them with classes_. Both document writers start from the
 * stored regression.
 */
#include "platform/vexarosdk/Classification/ScoreTablesModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Classification {

ScoreTablesModel::ScoreTablesModel(PmmlRegression regression) : regression_(std::move(regression)) {
  // Refers to the member, because the constructor's parameter has already been moved from.
  const std::vector<PmmlRegressionTable>& tables = regression_.tables;
  bool consistent = regression_.functionName == L"classification" &&
                    regression_.normalizationMethod == L"softmax" && tables.size() >= 2;
  for (const PmmlRegressionTable& table : tables) {
    // A category is looked up among those of the earlier tables before its own is added, so a
    // second table for the same class makes the model inconsistent.
    consistent =
        consistent && table.colNames == tables.front().colNames &&
        table.slopes.size() == table.colNames.size() && !table.targetCategory.empty() &&
        std::find(classes_.begin(), classes_.end(), table.targetCategory) == classes_.end();
    for (const PmmlPredictorTerm& product : table.products)
      consistent = consistent && product.first < table.colNames.size() &&
                   product.second < table.colNames.size();
    classes_.push_back(table.targetCategory);
  }
  // The test of consistent comes first: it implies at least two tables, so front() is not reached
  // on an empty list.
  if (!consistent || tables.front().colNames.empty())
    throwBadModelInput(
        "The PMML regression tables are not one soft-max table per class over the same columns.");
}

std::vector<std::vector<double>> ScoreTablesModel::classProbabilities(
    const DataFrame& features) const {
  // The columns of the first table serve all tables, as the constructor requires equal names in
  // equal order; slopes and product terms index into them.
  const NumericRows X =
      numericRows(modelColumns(features, regression_.tables.front().colNames), "data to predict");
  std::vector<std::vector<double>> probabilities;
  for (std::size_t row = 0; row < X.rows; ++row) {
    std::vector<double> scores;
    for (const PmmlRegressionTable& table : regression_.tables) {
      double score = table.intercept;
      for (std::size_t col = 0; col < X.cols; ++col) score += table.slopes[col] * X.at(row, col);
      for (const PmmlPredictorTerm& product : table.products)
        score += product.coefficient * X.at(row, product.first) * X.at(row, product.second);
      scores.push_back(score);
    }
    // Subtracting the top score leaves the shares unchanged but keeps exp from overflowing. Scores
    // 1000 and 998 become 1 and about 0.135, which gives about 0.88 and 0.12.
    const double top = *std::max_element(scores.begin(), scores.end());
    double total = 0.0;
    // Each score is replaced by its exponential before that is added; the top one contributes 1,
    // so finite scores never give a zero total.
    for (double& score : scores) total += score = std::exp(score - top);
    for (double& score : scores) score /= total;
    probabilities.push_back(std::move(scores));
  }
  return probabilities;
}

DataFrame ScoreTablesModel::predict(const DataFrame& features) const {
  return mostLikelyClassFrame(classes_, classProbabilities(features));
}

DataFrame ScoreTablesModel::posteriorProbabilities(const DataFrame& features) const {
  return classScoreFrame(classes_, classProbabilities(features));
}

WString ScoreTablesModel::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::DISCRIMINANT_ANALYSIS,
                    getName(), getModelName(), regression_.tables.front().colNames);
  document["classes"] = jsonTexts(classes_);
  document["pmml"] = web::json::value::string(toUtf8(modelPMML()));
  return serializedDocument(document);
}

WString ScoreTablesModel::modelPMML() const {
  // Works on a copy, so that the document carries the model's current name while the stored
  // regression stays as it was read.
  PmmlRegression regression = regression_;
  regression.modelName = getModelName();
  return regressionPmml(regression);
}

}  // namespace Vexaro::Classification
