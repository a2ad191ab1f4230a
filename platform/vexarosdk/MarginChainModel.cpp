/*
 * Turns the raw outputs of regressors into class probabilities, and writes the model as JSON or
 * PMML. Prediction and posterior scores both go through classProbabilities, so they cannot
 * disagree. The order of margins_ must follow classes_, as the two are matched by position alone.
 */
#include "platform/vexarosdk/MarginChainModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro {

MarginChainModel::MarginChainModel(StringVector colNames, StringVector classes,
                                   std::vector<std::shared_ptr<Supervised::Modelable>> margins)
    : colNames_(std::move(colNames)), classes_(std::move(classes)), margins_(std::move(margins)) {
  // Three classes need three regressors; two classes may have two or just one. The checks read the
  // members because the arguments have been moved from. The pointers must not be null.
  const bool counted = classes_.size() >= 2 && (margins_.size() == classes_.size() ||
                                                (margins_.size() == 1 && classes_.size() == 2));
  if (!counted || std::any_of(margins_.begin(), margins_.end(),
                              [](const auto& m) { return m->isClassifier(); }))
    throwBadModelInput("A margin chain needs a regressor per class, or one of two classes.");
}

std::vector<std::vector<double>> MarginChainModel::classProbabilities(
    const DataFrame& features) const {
  std::vector<std::vector<double>> margins;
  for (const std::shared_ptr<Supervised::Modelable>& margin : margins_)
    margins.push_back(
        numericValues(margin->predict(features)(Util::all, std::size_t{0}), "predictions"));
  // The first regressor sets the row count, so the others must return as many rows. The
  // constructor ensures that there is a first one.
  const std::size_t rows = margins.front().size();
  std::vector<std::vector<double>> probabilities(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    std::vector<double>& p = probabilities[row];
    if (margins.size() == 1) {
      // A single margin speaks for the second class: 0 gives {0.5, 0.5} and 2 gives about {0.12,
      // 0.88}.
      const double second = 1.0 / (1.0 + std::exp(-margins[0][row]));
      p = {1.0 - second, second};
      continue;
    }
    // Subtracting the row's largest margin keeps exp from overflowing without changing the ratios:
    // 1000 and 999 become exp(0) and exp(-1), so about 0.73 and 0.27.
    double top = -INFINITY;
    for (const std::vector<double>& margin : margins) top = std::max(top, margin[row]);
    double total = 0.0;
    for (const std::vector<double>& margin : margins)
      total += p.emplace_back(std::exp(margin[row] - top));
    for (double& share : p) share /= total;
  }
  return probabilities;
}

DataFrame MarginChainModel::predict(const DataFrame& features) const {
  return mostLikelyClassFrame(classes_, classProbabilities(features));
}

DataFrame MarginChainModel::posteriorProbabilities(const DataFrame& features) const {
  return classScoreFrame(classes_, classProbabilities(features));
}

WString MarginChainModel::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::BOOSTING, getName(),
                    getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  // The whole PMML text is embedded as one JSON string, so the regressors travel inside this
  // document.
  document["pmml"] = web::json::value::string(toUtf8(modelPMML()));
  return serializedDocument(document);
}

// Each regressor writes its own PMML first, in class order, and marginChainPmml joins the texts.
WString MarginChainModel::modelPMML() const {
  std::vector<WString> margins;
  for (const std::shared_ptr<Supervised::Modelable>& margin : margins_)
    margins.push_back(margin->toPMML());
  return marginChainPmml({getModelName(), colNames_, classes_, std::move(margins)});
}

}  // namespace Vexaro
