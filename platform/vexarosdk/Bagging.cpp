/*
 * Fits copies of one weak learner on random draws of the training rows and combines their
 * predictions, by vote for classes and by mean for numbers. Whether the class list is empty
 * decides between the two, and the position of a class in that list is its index in vote counts
 * and probability columns alike. The shared estimator builds the plain ensemble, which serves as
 * the regression model as it is. The classification part wraps that ensemble in a classifier model
 * and adds the target's name and the priors.
 */
#include "platform/vexarosdk/Bagging.h"

#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/RowDrawing.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <random>

namespace Vexaro {

BaggedModel::BaggedModel(StringVector colNames, StringVector classes,
                         std::vector<std::shared_ptr<Supervised::Modelable>> learners)
    : colNames_(std::move(colNames)), classes_(std::move(classes)), learners_(std::move(learners)) {
  // An ensemble without learners is refused, which keeps the later divisions by their number away
  // from zero. Each pointer is tested before it is asked for its kind, and isClassifier() depends
  // on classes_ being set already.
  bool consistent = !learners_.empty();
  for (const auto& learner : learners_)
    consistent = consistent && learner && learner->isClassifier() == isClassifier();
  if (!consistent) throwBadModelInput("The bagged learners do not match the model.");
}

std::vector<std::vector<double>> BaggedModel::votes(const DataFrame& features) const {
  std::vector<std::vector<double>> counts(features.getNumRows(),
                                          std::vector<double>(classes_.size(), 0.0));
  for (const auto& learner : learners_) {
    const DataFrame predicted = learner->predict(features);
    for (std::size_t row = 0; row < counts.size(); ++row) {
      const WString label = predicted(row, 0).toString();
      // Predicted labels are matched to the classes by their text. A label that is not among them
      // casts no vote, so a row's counts may add up to less than the number of learners.
      const auto found = std::find(classes_.begin(), classes_.end(), label);
      if (found != classes_.end())
        counts[row][static_cast<std::size_t>(found - classes_.begin())] += 1.0;
    }
  }
  return counts;
}

DataFrame BaggedModel::predict(const DataFrame& features) const {
  if (isClassifier()) {
    StringVector labels;
    for (const std::vector<double>& rowVotes : votes(features)) {
      // std::max_element returns the first of equal maxima, so a tie goes to the class with the
      // lower index: votes of {4, 4, 2} give class 0.
      labels.push_back(classes_[static_cast<std::size_t>(
          std::max_element(rowVotes.begin(), rowVotes.end()) - rowVotes.begin())]);
    }
    return textColumnFrame(L"predictions", std::move(labels));
  }
  std::vector<double> sums(features.getNumRows(), 0.0);
  for (const auto& learner : learners_) {
    const std::vector<double> predicted =
        numericValues(learner->predict(features)(Util::all, std::size_t{0}), "predictions");
    for (std::size_t row = 0; row < sums.size(); ++row) sums[row] += predicted[row];
  }
  // The plain mean: predictions of 2, 4 and 9 from three learners give 5.
  for (double& sum : sums) sum /= static_cast<double>(learners_.size());
  return numberColumnFrame(L"predictions", std::move(sums));
}

DataFrame BaggedModel::posteriorProbabilities(const DataFrame& features) const {
  // A regressor has no classes to share votes among and answers with an empty frame.
  if (!isClassifier()) return {};
  const std::vector<std::vector<double>> counts = votes(features);
  DataFrame frame;
  for (std::size_t c = 0; c < classes_.size(); ++c) {
    std::vector<double> shares;
    // Divides by the number of learners, not by the votes counted: 7 votes from 10 learners give
    // 0.7.
    for (const std::vector<double>& rowVotes : counts)
      shares.push_back(rowVotes[c] / static_cast<double>(learners_.size()));
    frame.append(DataFrameColumn(classes_[c], Vector(std::move(shares))));
  }
  return frame;
}

WString BaggedModel::ensemblePMML(const WString& modelName) const {
  PmmlEnsemble ensemble{modelName, isClassifier() ? L"classification" : L"regression", colNames_,
                        classes_, {}, {}};
  for (const std::shared_ptr<Supervised::Modelable>& learner : learners_)
    ensemble.segments.push_back(learner->toPMML());
  return ensemblePmml(ensemble);
}

WString BaggedModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::BAGGING, getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  web::json::value learners = web::json::value::array(learners_.size());
  // Each learner's JSON text is parsed again so that it is nested as an object rather than as a
  // quoted string.
  for (std::size_t i = 0; i < learners_.size(); ++i)
    learners[i] = parsedModelDocument(learners_[i]->toJSON());
  document["learners"] = learners;
  return serializedDocument(document);
}

DataFrameVector BaggedModel::toDataFrameVector() const {
  DataFrameVector frames;
  for (const std::shared_ptr<Supervised::Modelable>& learner : learners_)
    frames.push_back(learner->coefficients());
  return frames;
}

// Learners are numbered from 0, so with ten of them 9 is the last valid index.
DataFrameVector BaggedModel::toDataFrameVector(int learner) const {
  if (learner < 0 || static_cast<std::size_t>(learner) >= learners_.size()) {
    throwBadModelInput("No weak learner " + std::to_string(learner) + " in the bagged model.");
  }
  return DataFrameVector{learners_[static_cast<std::size_t>(learner)]->coefficients()};
}

BaggingEstimator::BaggingEstimator(bool classifier)
    : classifier_(classifier), learner_(Kelvo::ModelAlgorithm::DECISION_TREE) {}

// Each learner gets as many rows as the training data has, drawn with repetition: of four rows,
// one learner may see 0, 2, 2 and 3.
BaggedModel BaggingEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  if (y.size() != X.getNumRows())
    throwBadModelInput("The target column and the training data differ in their number of rows.");
  // The target is put in a frame so that frameRows can pick the same drawn rows from it as from X,
  // which keeps features and targets paired.
  DataFrame Y;
  Y.append(y);
  // One generator serves the whole loop: each learner continues its sequence and so gets its own
  // draw, while the same seed repeats the entire series. Seeding inside the loop would give all
  // learners the same rows. A negative seed wraps, -1 becoming 4294967295.
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  std::vector<std::shared_ptr<Supervised::Modelable>> learners;
  for (int i = 0; i < numLearners_; ++i) {
    fitStep("learner", static_cast<std::size_t>(i), static_cast<std::size_t>(numLearners_));
    const std::vector<std::size_t> rows =
        drawnRows(allRows(X.getNumRows()), X.getNumRows(), true, random);
    std::unique_ptr<Supervised::Estimatable> learner =
        learner_.make(classifier_);
    learners.push_back(
        learner->fit(frameRows(X, rows), DataFrame(), frameRows(Y, rows), DataFrame()));
  }
  // Classes come from the full target, not from the samples, so a class that no draw happened to
  // include still has its place. The empty list passed otherwise is what marks the model as a
  // regressor.
  BaggedModel model(X.getColNames(), classifier_ ? classLabels(y).classes : StringVector(),
                    std::move(learners));
  model.setName(getName());
  return model;
}

BaggedModel BaggingEstimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Supervised::Modelable> BaggingEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<BaggedModel>(fit(X, y));
}

// Zero learners would only fail later, when the fitted model is built, so the count is refused
// here.
void BaggingEstimator::setLearnerCount(int count) {
  if (count < 1) throwBadModelInput("Bagging needs at least one weak learner.");
  numLearners_ = count;
}

void BaggingEstimator::setWeakLearner(const WString& algorithm,
                                      const Supervised::Estimatable& learner) {
  learner_.set(algorithm, learner);
}

WString BaggingEstimator::toKelvo() const {
  return L"{\"numWeakLearners\":" + std::to_wstring(numLearners_) + L",\"seed\":" +
         std::to_wstring(seed_) + L"," + learner_.kelvoMember() + L"}";
}

// The count and the seed are held in locals until the weak learner has been read too, so a throw
// on the way leaves both unchanged.
void BaggingEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int numLearners = numLearners_;
  int seed = seed_;
  settings.readAtLeast(L"numWeakLearners", 1, numLearners);
  settings.read(L"seed", seed);
  learner_.read(settings, classifier_);
  numLearners_ = numLearners;
  seed_ = seed;
}

namespace Classification::Bagging {

Model::Model(ClassifierFacts facts, BaggedModel ensemble)
    : ClassifierModel(std::move(facts)), ensemble_(std::move(ensemble)) {
  // Tests the member, since the parameter has been moved from. A regression ensemble would give no
  // probability columns.
  if (!ensemble_.isClassifier())
    throwBadModelInput("The bagged classifier needs classifying learners.");
}

// Turns the frame of one column per class into one vector per row: columns {0.7, 0.2} and {0.3,
// 0.8} become rows {0.7, 0.3} and {0.2, 0.8}.
std::vector<std::vector<double>> Model::classProbabilities(const DataFrame& features) const {
  const DataFrame shares = ensemble_.posteriorProbabilities(modelColumns(features, getColNames()));
  std::vector<std::vector<double>> rows(shares.getNumRows(),
                                        std::vector<double>(shares.getNumCols()));
  for (std::size_t c = 0; c < shares.getNumCols(); ++c) {
    const std::vector<double> column = numericValues(shares(Util::all, c), "vote shares");
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row][c] = column[row];
  }
  return rows;
}

// Starts from the ensemble's document, which holds the learners and classes, and then sets the
// names, priors and target name from this classifier, replacing the names the ensemble wrote for
// itself.
WString Model::modelJSON() const {
  web::json::value document = parsedModelDocument(ensemble_.toJSON());
  const web::json::value facts = classifierDocument(Kelvo::ModelAlgorithm::BAGGING);
  document["name"] = facts.at("name");
  document["modelName"] = facts.at("modelName");
  document["priors"] = facts.at("priors");
  document["targetName"] = facts.at("targetName");
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  // The base class must be named here, or the call would find this same method and recurse without
  // end.
  BaggedModel ensemble = BaggingEstimator::fit(X, y);
  // The labels come from the same full target the ensemble used, so the class order of the facts
  // matches that of the vote shares.
  const ClassLabels labels = classLabels(y);
  Model model(ClassifierFacts{X.getColNames(), y.getName(), labels.classes, classShares(labels)},
              std::move(ensemble));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

}  // namespace Classification::Bagging

}  // namespace Vexaro
