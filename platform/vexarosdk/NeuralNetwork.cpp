/*
 * Turns a data frame and a target into a trained perceptron model, and turns the settings for that
 * to and from a model document. The public fits all end in NeuralNetworkEstimator::trained, which
 * builds target rows, hands them to a NetworkTrainer, and after each epoch measures the error and
 * asks the stopping rules whether to go on. The weights travel as the trainer's text inside a
 * NetworkRun, which the model takes over with the log, the stopping reason and the time. Settings
 * must pass checkNetworkSettings before an estimator adopts them, since enumerations read from
 * numbers are cast unchecked. The estimator itself stays unchanged by a fit, so one can be fitted
 * repeatedly.
 */
#include "platform/vexarosdk/NeuralNetwork.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/EstimatorSettings.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/NetworkTrainer.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SuccessRule.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace Vexaro::NeuralNetworks {
namespace {

constexpr const char* kAlgorithm = "neural network";
// Stands for a value that does not exist: the validation error without validation rows, and the
// error's change in the first epoch. Comparisons with it are false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows of targets: one-hot class indicators, or the one number.
std::vector<std::vector<double>> targetRows(const TreeData& data) {
  // The width of a row becomes the number of output neurons. With classes a, b, c a target of 2
  // gives {0, 0, 1}; without classes a target of 3.7 gives {3.7}.
  std::vector<std::vector<double>> rows;
  for (double target : data.targets) {
    if (data.classes.empty()) {
      rows.push_back({target});
    } else {
      std::vector<double> row(data.classes.size(), 0.0);
      // A classifier's target is a class index held as a double, so it must lie below the number
      // of classes.
      row[static_cast<std::size_t>(target)] = 1.0;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The validation rows in the training data's columns, each target a number
// or, for a classifier, the index of its label (a text or a number) among
// the training classes.
TreeData validationData(const TreeData& training, const DataFrame& X, const DataFrameColumn& y) {
  TreeData validation;
  validation.rows = numericRows(modelColumns(X, training.colNames), "validation data");
  // Rows and targets are paired by position, so their counts must agree before anything is indexed
  // by row.
  if (y.size() != validation.rows.rows)
    throwBadModelInput("The validation target and data differ in rows.");
  // No training classes means regression: the targets stay plain numbers and validation.classes
  // stays empty, which makes targetRows build rows of one number.
  if (training.classes.empty()) {
    validation.targets = numericValues(y, "validation target");
    return validation;
  }
  // These indices count among the validation labels alone and can differ from the training ones,
  // so each label is looked up again by its text. With training classes a, b, c a row labelled c
  // becomes 2, even if c is the sole class among the validation rows.
  const ClassLabels labels = classLabels(y);
  for (int index : labels.indices) {
    const WString& label = labels.classes[static_cast<std::size_t>(index)];
    const auto known = std::find(training.classes.begin(), training.classes.end(), label);
    if (known == training.classes.end()) {
      throwBadModelInput("The validation target holds the class " + quoted(label) +
                         ", unknown to the model.");
    }
    validation.targets.push_back(static_cast<double>(known - training.classes.begin()));
  }
  // Taking over the full training list keeps the indicator rows as wide as the network's output
  // layer, even when some class has no validation row.
  validation.classes = training.classes;
  return validation;
}

// The trainer's setup for the settings: the library's activation and cost
// enumerations are the trainer's, in the same order.
NetworkSetup networkSetup(const NetworkSettings& settings, bool classifier) {
  // The casts below carry bare numbers from one enumeration to the other. The asserts compare the
  // last enumerators, so they catch one inserted before the end on one side, but not two swapped
  // in the middle; keep both lists in step by hand.
  static_assert(static_cast<int>(NetworkActivation::Softmax) ==
                static_cast<int>(ActivationType::Softmax));
  static_assert(static_cast<int>(NetworkCost::CrossEntropy) ==
                static_cast<int>(ErrorFunction::CrossEntropy));
  NetworkSetup setup;
  setup.hiddenNeurons.assign(settings.numNeurons.begin(), settings.numNeurons.end());
  setup.hiddenActivation = static_cast<NetworkActivation>(settings.hiddenLayerActivation);
  setup.outputActivation = static_cast<NetworkActivation>(settings.outputLayerActivation);
  setup.cost = static_cast<NetworkCost>(settings.costFunction);
  setup.classIndicators = classifier;
  setup.learningRate = settings.learningRate;
  setup.momentum = settings.weightMomentum;
  setup.weightDecay = settings.weightDecay;
  setup.minibatchSize = settings.minibatchSize;
  setup.sequential = settings.learningOrder == LearningOrder::Sequential;
  setup.responseCorrection = settings.responseCorrection;
  setup.weightSeed = settings.weightInitSeed;
  setup.orderSeed = settings.learningOrderSeed;
  return setup;
}

// An activation given by its number, by its word in the model language
// (EstimatorSettings.h) or by the library's own name (activationName); an
// unknown name throws.
void readActivation(const KelvoSettings& settings, const wchar_t* name, ActivationType& target) {
  // Text is tried first; a value that cannot be read as text falls through to the number branch.
  WString word;
  try {
    settings.read(name, word);
  } catch (const Exception&) {
    int value = static_cast<int>(target);
    settings.read(name, value);
    // An enum class can hold any int, so a number out of range survives this cast. fromKelvoString
    // relies on checkNetworkSettings to refuse it afterwards.
    target = static_cast<ActivationType>(value);
    return;
  }
  // An empty word leaves the activation as it was.
  if (word.empty()) return;
  if (const std::optional<int> value = Kelvo::settingWord(name, word)) {
    target = static_cast<ActivationType>(*value);
    return;
  }
  // The bounds match those activationName accepts, so the lookup itself cannot throw here and an
  // unmatched word reaches the error below.
  for (int value = 0; value <= static_cast<int>(ActivationType::Softmax); ++value) {
    if (activationName(static_cast<ActivationType>(value)) == word) {
      target = static_cast<ActivationType>(value);
      return;
    }
  }
  throwBadModelInput("The activation " + quoted(word) + " is not offered.");
}

// The neurons of each hidden layer: "numNeurons" gives one count for every
// layer (a number or a list of one) or a count per layer (a list);
// "numHiddenLayers" gives the number of layers, which a list of several
// counts must match.
IntVector hiddenLayers(const KelvoSettings& settings, const IntVector& current) {
  // Starts from the present layers, so a document that gives just numHiddenLayers is still
  // measured against them: present layers {10, 5} with numHiddenLayers 3 throw, while {10} grows
  // to {10, 10, 10}.
  IntVector neurons = current;
  const web::json::value& parameters = settings.parameters();
  if (parameters.has_field("numNeurons")) {
    // A given numNeurons replaces the present layers altogether instead of adding to them.
    neurons.clear();
    if (parameters.at("numNeurons").is_number()) {
      int count = 0;
      settings.read(L"numNeurons", count);
      neurons.push_back(count);
    } else {
      for (double count : documentNumbers(parameters, "numNeurons"))
        neurons.push_back(static_cast<int>(count));
    }
  }
  // The list's own length is the starting value, so that the two agree unless numHiddenLayers says
  // otherwise.
  int layers = static_cast<int>(neurons.size());
  settings.read(L"numHiddenLayers", layers);
  // Must come before the cast below, where a negative count would turn into a huge unsigned one.
  // It also stops an empty list, whose length of 0 is the starting value.
  if (layers < 1) throwBadModelInput("A network needs at least one hidden layer.");
  if (static_cast<std::size_t>(layers) == neurons.size()) return neurons;
  if (neurons.size() != 1) {
    throwBadModelInput("numHiddenLayers is " + std::to_string(layers) + ", but numNeurons gives " +
                       std::to_string(neurons.size()) + " layers.");
  }
  // A single count is repeated for each layer: numNeurons 10 with numHiddenLayers 3 gives {10, 10,
  // 10}.
  return IntVector(static_cast<std::size_t>(layers), neurons[0]);
}

}  // namespace

// The names stand in the order of ActivationType, whose value is the index into them, so a new
// activation needs its name at the same place. readActivation compares words with these names, so
// changing one also changes what a document may say.
WString activationName(ActivationType type) {
  static const wchar_t* const names[] = {L"identity",  L"symmetricSigmoid", L"gaussian", L"relu",
                                         L"leakyRelu", L"logistic",         L"softmax"};
  const int index = static_cast<int>(type);
  // Guards the array access, as a cast from an int can yield a value outside the enumeration.
  if (index < 0 || index > static_cast<int>(ActivationType::Softmax)) {
    throwBadModelInput("The activation " + std::to_string(index) + " is unknown.");
  }
  return names[index];
}

// Looks at the whole set at once, so callers change a copy, check it and adopt it only when
// nothing is thrown. The neuron counts are checked here too, after hiddenLayers has settled how
// many layers there are.
void checkNetworkSettings(const NetworkSettings& settings) {
  // Compares as numbers against the last enumerator and relies on the enumerations starting at 0
  // without gaps. An enumerator added at the end must also replace the one named in the calls
  // below.
  const auto within = [](auto value, auto last) {
    return static_cast<int>(value) >= 0 && static_cast<int>(value) <= static_cast<int>(last);
  };
  if (!within(settings.costFunction, ErrorFunction::CrossEntropy) ||
      !within(settings.dataForErrorComputation,
              StoppingRule::DataForErrorComputation::TrainingAndValidation) ||
      !within(settings.learningOrder, LearningOrder::Sequential) ||
      !within(settings.hiddenLayerActivation, ActivationType::Softmax) ||
      !within(settings.outputLayerActivation, ActivationType::Softmax)) {
    throwBadModelInput("A network setting lies outside its enumeration.");
  }
  if (settings.errorTolerance < 0.0 || settings.maxTrainingTimeSeconds < 0.0 ||
      settings.minRelativeErrorChange < 0.0 ||
      settings.minRelativeErrorChangeComparedToNullModel < 0.0 || settings.weightDecay < 0.0 ||
      settings.weightMomentum < 0.0 || settings.maxNumEpochsWithNoImprovement < 0) {
    throwBadModelInput("A network tolerance, limit or rate cannot be negative.");
  }
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(settings.learningRate > 0.0)) throwBadModelInput("The learning rate must be above 0.");
  // The share is taken off both ends of the activation's range, so 0.5 would leave no width to map
  // onto. With 0.1 the symmetric sigmoid's range of -1 to 1 shrinks to -0.8 to 0.8. NaN is refused
  // too.
  if (!(settings.responseCorrection >= 0.0 && settings.responseCorrection < 0.5))
    throwBadModelInput("The response correction must lie in [0, 0.5).");
  if (settings.numEpochs < 1 || settings.minibatchSize < 1) {
    throwBadModelInput("numEpochs and minibatchSize must be at least 1.");
  }
  if (settings.numNeurons.empty()) throwBadModelInput("A network needs at least one hidden layer.");
  for (int neurons : settings.numNeurons) {
    if (neurons < 1) throwBadModelInput("A hidden layer needs at least one neuron.");
  }
}

// The base class is initialised before the members, so it reads colNames, classes and
// run.engineText while they are still intact; the moves into the members come afterwards.
NeuralNetworkModel::NeuralNetworkModel(StringVector colNames, WString targetName,
                                       StringVector classes, std::vector<double> priors,
                                       NetworkRun run)
    : TrainedNetworkModel(colNames, classes, run.engineText),
      colNames_(std::move(colNames)),
      targetName_(std::move(targetName)),
      classes_(std::move(classes)),
      priors_(std::move(priors)),
      run_(std::move(run)) {}

DataFrame NeuralNetworkModel::predict(const DataFrame& features) const {
  // The success rule needs class probabilities and a chosen class; a regression, or a classifier
  // without a success class, answers with the base class's prediction.
  if (!isClassifier() || successClass_.empty()) return TrainedNetworkModel::predict(features);
  return predictionsBySuccessRule(posteriorProbabilities(features), classes_, successClass_,
                                  successProbability_);
}

WString NeuralNetworkModel::modelPMML() const {
  // An untrained model throws here, before the base class is asked to write anything.
  validate();
  return TrainedNetworkModel::modelPMML();
}

DataFrameVector NeuralNetworkModel::toDataFrameVector() const {
  // The log comes first, then the layers from the first hidden one to the output layer: one hidden
  // layer gives three frames.
  DataFrameVector frames{run_.log};
  for (const DataFrame& layer : run_.weights) frames.push_back(layer);
  return frames;
}

void NeuralNetworkModel::validate() const {
  // trained sets the text and the epoch count together, so a model from a fit passes, while one
  // built from a default NetworkRun does not.
  if (run_.engineText.empty() || run_.epochs < 1)
    throwBadModelInput("The network holds no trained weights.");
}

NeuralNetworkModel& NeuralNetworkModel::setSuccessClass(const WString& className) {
  // The check runs before the assignment, so a class name it refuses leaves the former success
  // class in place.
  successClass_ = checkedSuccessClass(classes_, className);
  return *this;
}

NeuralNetworkModel& NeuralNetworkModel::setSuccessProbability(double probability) {
  successProbability_ = checkedSuccessProbability(probability);
  return *this;
}

DataFrame NeuralNetworkModel::priorProbability() const {
  return priorFrame(classes_, priors_);
}

// The one path behind all fits. validX and validY are both null or both set; they are read during
// the call and not kept.
NeuralNetworkModel NeuralNetworkEstimator::trained(const DataFrame& X, const DataFrameColumn& y,
                                                   const DataFrame* validX,
                                                   const DataFrameColumn* validY) const {
  categorical_.requireNone(kAlgorithm);
  const TreeData data = treeData(X, y, classifier_, RowWeights(), priors_);
  const std::vector<std::vector<double>> targets = targetRows(data);
  // An empty validation frame counts as none, and validY is then never dereferenced.
  const bool validated = validX != nullptr && !validX->empty();
  TreeData validation;
  std::vector<std::vector<double>> validTargets;
  if (validated) {
    validation = validationData(data, *validX, *validY);
    validTargets = targetRows(validation);
  }
  // The rows whose error the stopping rules watch (the partitions are
  // numbered as the setting's words).
  static_assert(static_cast<int>(StoppingRule::Partition::TrainingAndValidation) ==
                static_cast<int>(StoppingRule::DataForErrorComputation::TrainingAndValidation));
  // Without validation rows the dataForErrorComputation setting has no effect and the training
  // error is watched.
  const StoppingRule::Partition partition =
      validated ? static_cast<StoppingRule::Partition>(settings_.dataForErrorComputation)
                : StoppingRule::Partition::Training;
  // These gathered targets serve the null model's error alone, which must cover the same rows as
  // the watched error to be comparable with it.
  std::vector<std::vector<double>> watchedTargets;
  if (partition != StoppingRule::Partition::Validation) watchedTargets = targets;
  if (partition != StoppingRule::Partition::Training)
    watchedTargets.insert(watchedTargets.end(), validTargets.begin(), validTargets.end());
  // The mean error over the watched rows.
  const auto watchedError = [&](double trainingError, double validationError) {
    if (partition == StoppingRule::Partition::Training) return trainingError;
    if (partition == StoppingRule::Partition::Validation) return validationError;
    const double training = static_cast<double>(targets.size());
    const double valid = static_cast<double>(validTargets.size());
    // Weighted by rows, as both errors are means: 80 training rows at 0.2 and 20 validation rows
    // at 0.4 give (16 + 8) / 100 = 0.24, not 0.3.
    return (training * trainingError + valid * validationError) / (training + valid);
  };
  // Only the training rows reach the trainer; the validation rows are measured but never move a
  // weight.
  NetworkTrainer trainer(data.rows, targets, networkSetup(settings_, classifier_));
  // Depends on the targets and not on the weights, so once before the loop is enough.
  const double nullError = trainer.nullModelError(watchedTargets);
  NetworkRun run;
  run.partition = partition;
  std::vector<double> epochs, trainingErrors, validationErrors, watchedErrors;
  double best = std::numeric_limits<double>::infinity();
  int sinceBest = 0;
  const auto start = std::chrono::steady_clock::now();
  // Has no end condition of its own: the last rule below holds at numEpochs at the latest, and as
  // the rules are asked after training, at least one epoch runs.
  for (int epoch = 1;; ++epoch) {
    fitStep("epoch", static_cast<std::size_t>(epoch - 1),
            static_cast<std::size_t>(settings_.numEpochs));
    trainer.runEpoch();
    const double trainingError = trainer.meanError(data.rows, targets);
    const double validationError =
        validated ? trainer.meanError(validation.rows, validTargets) : kNaN;
    // Stops before the epoch enters the log or can be kept as the best one.
    if (!std::isfinite(trainingError))
      throwBadModelInput("The network's training diverged; a lower learning rate may help.");
    epochs.push_back(epoch);
    trainingErrors.push_back(trainingError);
    validationErrors.push_back(validationError);
    const double error = watchedError(trainingError, validationError);
    // Reads the previous epoch's error from the back of the list, so it must come before the
    // push_back below. The first epoch has no predecessor.
    const double change = epoch > 1 ? std::fabs(watchedErrors.back() - error) : kNaN;
    watchedErrors.push_back(error);
    // The comparison is strict, so an epoch that merely equals the best one counts as no
    // improvement.
    if (error < best) {
      best = error;
      sinceBest = 0;
      // A copy as text is needed because network() refers to the trainer's live weights, which the
      // next epoch changes.
      run.engineText = networkText(trainer.network());
      run.weights = trainer.layerWeights();
      run.epochs = epoch;
    } else {
      ++sinceBest;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::optional<StoppingRule::Type> reason;
    // The first rule that holds gives the reported reason, so the order is a ranking. An error
    // within the tolerance in the very last epoch is reported as ErrorTolerance, not MaxEpochs.
    if (settings_.errorTolerance > 0.0 && error <= settings_.errorTolerance) {
      reason = StoppingRule::Type::ErrorTolerance;
    } else if (settings_.minRelativeErrorChange > 0.0 && epoch > 1 &&
               change / error < settings_.minRelativeErrorChange) {
      // A fall from 0.50 to 0.48 is a relative change of 0.02 / 0.48, about 0.042; a rise by the
      // same step counts by its size too. At an error of 0 the quotient is NaN or infinite, so the
      // rule does not hold.
      reason = StoppingRule::Type::RelativeErrorChange;
    } else if (settings_.minRelativeErrorChangeComparedToNullModel > 0.0 && epoch > 1 &&
               nullError > 0.0 &&
               change / nullError < settings_.minRelativeErrorChangeComparedToNullModel) {
      // Here the divisor stays fixed: the same step of 0.02 against a null error of 2 is 0.01. A
      // null error of 0 switches the rule off, as there is nothing to divide by.
      reason = StoppingRule::Type::RelativeErrorChangeComparedToNullModel;
    } else if (settings_.maxNumEpochsWithNoImprovement > 0 &&
               sinceBest >= settings_.maxNumEpochsWithNoImprovement) {
      // With a limit of 5 and the best error at epoch 12, epochs 13 to 17 bring the count to 5;
      // training ends after 17 and the weights of 12 stay in run.
      reason = StoppingRule::Type::NoImprovement;
    } else if (settings_.maxTrainingTimeSeconds > 0.0 &&
               run.seconds >= settings_.maxTrainingTimeSeconds) {
      // The clock is looked at between epochs, so training can overrun the limit by the rest of an
      // epoch.
      reason = StoppingRule::Type::MaxTrainingTime;
    } else if (epoch >= settings_.numEpochs) {
      reason = StoppingRule::Type::MaxEpochs;
    }
    if (reason) {
      run.reason = *reason;
      // Only early stopping goes back to the best epoch's weights.
      if (*reason != StoppingRule::Type::NoImprovement) {
        // Replaces the best epoch's copy with the final state, even if an earlier epoch had a
        // lower error. Text, weights and epoch count change together so that they describe the
        // same network.
        run.engineText = networkText(trainer.network());
        run.weights = trainer.layerWeights();
        run.epochs = epoch;
      }
      break;
    }
  }
  // Holds a row for each epoch run, including those after the best one, so after early stopping it
  // is longer than run.epochs says.
  run.log = withNumberColumns(DataFrame(), {{L"epoch", epochs},
                                            {L"trainingError", trainingErrors},
                                            {L"validationError", validationErrors}});
  NeuralNetworkModel model(data.colNames, data.targetName, data.classes, data.priors,
                           std::move(run));
  model.setName(getName());
  return model;
}

NeuralNetworkModel NeuralNetworkEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  // Null pointers tell trained that there are no validation rows.
  return trained(X, y, nullptr, nullptr);
}

NeuralNetworkModel NeuralNetworkEstimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return trained(X, Supervised::targetColumn(Y), nullptr, nullptr);
}

NeuralNetworkModel NeuralNetworkEstimator::fit(const DataFrame& trainX, const DataFrame& validX,
                                               const DataFrameColumn& trainY,
                                               const DataFrameColumn& validY) const {
  return trained(trainX, trainY, &validX, &validY);
}

NeuralNetworkModel NeuralNetworkEstimator::fit(const DataFrame& trainX, const DataFrame& validX,
                                               const DataFrame& trainY,
                                               const DataFrame& validY) const {
  // Returns before a target column is sought in validY, which may have none when there are no
  // validation rows.
  if (validX.empty()) return trained(trainX, Supervised::targetColumn(trainY), nullptr, nullptr);
  return trained(trainX, Supervised::targetColumn(trainY), &validX,
                 &Supervised::targetColumn(validY));
}

std::shared_ptr<Supervised::Modelable> NeuralNetworkEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<NeuralNetworkModel>(fit(X, y));
}

std::shared_ptr<Supervised::Modelable> NeuralNetworkEstimator::validated_fit(
    const DataFrame& X, const DataFrameColumn& y, const DataFrame& validX,
    const DataFrame& validY) const {
  // As in the fit from frames, an empty validation frame must be caught before its target column
  // is sought.
  if (validX.empty()) return internal_fit(X, y);
  return std::make_shared<NeuralNetworkModel>(
      trained(X, y, &validX, &Supervised::targetColumn(validY)));
}

// Enumerations are written as their numbers, so renumbering one would change the meaning of
// documents already written.
WString NeuralNetworkEstimator::toKelvo() const {
  const NetworkSettings& s = settings_;
  web::json::value document = web::json::value::object();
  document["costFunction"] = web::json::value::number(static_cast<int>(s.costFunction));
  document["dataForErrorComputation"] =
      web::json::value::number(static_cast<int>(s.dataForErrorComputation));
  document["errorTolerance"] = web::json::value::number(s.errorTolerance);
  document["hiddenLayerActivation"] =
      web::json::value::number(static_cast<int>(s.hiddenLayerActivation));
  document["outputLayerActivation"] =
      web::json::value::number(static_cast<int>(s.outputLayerActivation));
  document["learningOrder"] = web::json::value::number(static_cast<int>(s.learningOrder));
  document["learningOrderSeed"] = web::json::value::number(s.learningOrderSeed);
  document["learningRate"] = web::json::value::number(s.learningRate);
  document["maxNumEpochsWithNoImprovement"] =
      web::json::value::number(s.maxNumEpochsWithNoImprovement);
  document["maxTrainingTimeSeconds"] = web::json::value::number(s.maxTrainingTimeSeconds);
  document["minRelativeErrorChange"] = web::json::value::number(s.minRelativeErrorChange);
  document["minRelativeErrorChangeComparedToNullModel"] =
      web::json::value::number(s.minRelativeErrorChangeComparedToNullModel);
  document["minibatchSize"] = web::json::value::number(s.minibatchSize);
  document["numEpochs"] = web::json::value::number(s.numEpochs);
  document["responseCorrection"] = web::json::value::number(s.responseCorrection);
  document["weightDecay"] = web::json::value::number(s.weightDecay);
  document["weightInitSeed"] = web::json::value::number(s.weightInitSeed);
  document["weightMomentum"] = web::json::value::number(s.weightMomentum);
  // Always a list with a count per layer. numHiddenLayers is not written, as hiddenLayers takes
  // the list's length for it.
  document["numNeurons"] =
      jsonNumbers(std::vector<double>(s.numNeurons.begin(), s.numNeurons.end()));
  // Priors concern classes, so a regression's document leaves them out.
  if (classifier_) writePriors(priors_, document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as they
// were.
void NeuralNetworkEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  NetworkSettings s = settings_;
  const auto readEnum = [&settings](const wchar_t* name, auto& target) {
    // The present value goes in first, so a setting the read does not touch keeps it. The cast is
    // unchecked until checkNetworkSettings below.
    int value = static_cast<int>(target);
    settings.read(name, value);
    target = static_cast<std::remove_reference_t<decltype(target)>>(value);
  };
  readEnum(L"costFunction", s.costFunction);
  int errorData = static_cast<int>(s.dataForErrorComputation);
  settings.readWord(L"dataForErrorComputation", errorData);
  s.dataForErrorComputation = static_cast<StoppingRule::DataForErrorComputation>(errorData);
  settings.read(L"errorTolerance", s.errorTolerance);
  readActivation(settings, L"hiddenLayerActivation", s.hiddenLayerActivation);
  readActivation(settings, L"outputLayerActivation", s.outputLayerActivation);
  int order = static_cast<int>(s.learningOrder);
  settings.readWord(L"learningOrder", order);
  s.learningOrder = static_cast<LearningOrder>(order);
  settings.read(L"learningOrderSeed", s.learningOrderSeed);
  settings.read(L"learningRate", s.learningRate);
  settings.read(L"maxNumEpochsWithNoImprovement", s.maxNumEpochsWithNoImprovement);
  settings.read(L"maxTrainingTimeSeconds", s.maxTrainingTimeSeconds);
  settings.read(L"minRelativeErrorChange", s.minRelativeErrorChange);
  settings.read(L"minRelativeErrorChangeComparedToNullModel",
                s.minRelativeErrorChangeComparedToNullModel);
  settings.read(L"minibatchSize", s.minibatchSize);
  settings.read(L"numEpochs", s.numEpochs);
  settings.read(L"responseCorrection", s.responseCorrection);
  settings.read(L"weightDecay", s.weightDecay);
  settings.read(L"weightInitSeed", s.weightInitSeed);
  settings.read(L"weightMomentum", s.weightMomentum);
  // Needs the present layers as its starting point, since either of its two settings may be given
  // alone.
  s.numNeurons = hiddenLayers(settings, s.numNeurons);
  // Comes after all network settings are read, because the casts above can leave values outside
  // their enumerations.
  checkNetworkSettings(s);
  // Reading the priors or the categorical settings may still throw, so they too go into a copy;
  // the assignment at the end is the only step that changes this estimator.
  NeuralNetworkEstimator read = *this;
  read.settings_ = s;
  readPriors(settings, read.priors_);
  read.categorical_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro::NeuralNetworks
