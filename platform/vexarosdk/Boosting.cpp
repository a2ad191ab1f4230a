// All XGBoost calls stay in this file; they go through the XGBoost engine
// module, loaded the first time a booster is made.
#include "platform/vexarosdk/Boosting.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SuccessRule.h"
#include "platform/vexarosdk/XgboostEngine.h"
#include "platform/os/EngineModule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace Vexaro {
namespace {

// The function-local static is set once, on the first call, and later calls reuse the same
// reference. If loading throws, the static stays unset and the next call tries again.
const XgboostEngine& xgboost() {
  static const XgboostEngine& engine =
      platform::os::engineModule<XgboostEngine>("libkelvo_xgboost_engine.so", "kelvoXgboostEngine");
  return engine;
}

// XGBoost's C functions return 0 on success and keep the error text for the last failure. The text
// is therefore fetched here, before another engine call can replace it, and copied into the
// exception.
void checkBoosting(int status) {
  if (status != 0)
    throwBadModelInput(std::string("Boosting failed: ") + xgboost().XGBGetLastError());
}

// Owns one engine matrix for as long as the object lives. The values are narrowed from double to
// float on the way in, so the engine trains on and compares single-precision numbers;
// largestNumberBelow makes up for this when trees are exported.
struct BoostedMatrix {
  DMatrixHandle handle = nullptr;
  explicit BoostedMatrix(const NumericRows& data) {
    // Row-major means that cell (row, col) sits at row * cols + col: with 3 columns, row 2 and
    // column 1 land at index 7. The engine copies the buffer while it creates the matrix, so the
    // vector may end with the constructor.
    std::vector<float> rowMajor(data.rows * data.cols);
    for (std::size_t row = 0; row < data.rows; ++row) {
      for (std::size_t col = 0; col < data.cols; ++col)
        rowMajor[row * data.cols + col] = static_cast<float>(data.at(row, col));
    }
    // The NaN argument names the cell value that the engine takes as a missing entry.
    checkBoosting(xgboost().XGDMatrixCreateFromMat(
        rowMajor.data(), data.rows, data.cols, std::numeric_limits<float>::quiet_NaN(), &handle));
  }
  ~BoostedMatrix() { xgboost().XGDMatrixFree(handle); }
  // A copy would hold the same handle, and the engine object would be freed twice.
  BoostedMatrix(const BoostedMatrix&) = delete;
  BoostedMatrix& operator=(const BoostedMatrix&) = delete;
};

// Owns one engine booster. With a training matrix it is made ready for fitting; with null it
// starts blank, to be filled by XGBoosterLoadModelFromBuffer before it predicts or dumps.
struct Booster {
  BoosterHandle handle = nullptr;
  explicit Booster(const BoostedMatrix* training) {
    // Without a training matrix the count passed below is 0, so the null entry only keeps the
    // array from being empty.
    const DMatrixHandle matrices[] = {training ? training->handle : nullptr};
    checkBoosting(xgboost().XGBoosterCreate(matrices, training ? 1 : 0, &handle));
    // Set in the constructor, so it holds for boosters that train and for those that only load a
    // model: each works on one thread.
    checkBoosting(xgboost().XGBoosterSetParam(handle, "nthread", "1"));
  }
  ~Booster() { xgboost().XGBoosterFree(handle); }
  Booster(const Booster&) = delete;
  Booster& operator=(const Booster&) = delete;
  void set(const char* name, const std::string& value) {
    checkBoosting(xgboost().XGBoosterSetParam(handle, name, value.c_str()));
  }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Answers NaN both for an absent member and for one that is not a number. boosterFrame relies on
// this to fill the cells a node has no value for, such as the threshold of a leaf.
double memberNumber(const web::json::value& node, const char* key) {
  return node.has_field(key) && node.at(key).is_number() ? node.at(key).as_double() : kNaN;
}

}  // namespace

BoostedModel::BoostedModel(StringVector colNames, StringVector classes, std::string engineText,
                           int rounds, bool binary, WString targetName)
    : colNames_(std::move(colNames)),
      classes_(std::move(classes)),
      engineText_(std::move(engineText)),
      rounds_(rounds),
      binary_(binary),
      targetName_(std::move(targetName)) {
  // Text of XGBoost's own model stops here, keeping the rounds and binary flag the caller gave.
  // Ensemble text is parsed at once, so a bad one fails in the constructor rather than at the
  // first prediction.
  if (!isEnsembleText(engineText_)) return;
  ensemble_ = std::make_shared<const BoostedEnsemble>(ensembleOfText(engineText_));
  // The order must agree as well as the names, since scores are matched to classes by position.
  if (ensemble_->classes != classes_)
    throwBadModelInput("The boosted ensemble's classes do not match the model.");
  // The parsed learners decide the number of rounds, whatever count was passed in. The binary flag
  // describes only XGBoost's single-probability output, so it is cleared.
  rounds_ = static_cast<int>(ensemble_->learners.size());
  binary_ = false;
}

// The initializers run in the order the members are declared in the class: the classes and the
// text are taken from the ensemble before it is moved from, and the round count is read from
// ensemble_ after it is set. Reordering those members in the header would break this.
BoostedModel::BoostedModel(StringVector colNames, BoostedEnsemble ensemble, WString targetName)
    : colNames_(std::move(colNames)),
      classes_(ensemble.classes),
      engineText_(ensembleText(ensemble)),
      ensemble_(std::make_shared<const BoostedEnsemble>(std::move(ensemble))),
      rounds_(static_cast<int>(ensemble_->learners.size())),
      binary_(false),
      targetName_(std::move(targetName)) {}

// Loads the text into a throwaway booster, so that text the engine rejects throws here. An
// ensemble needs no such trial, because it was parsed or handed over whole at construction.
void BoostedModel::validate() const {
  if (ensemble_) return;
  Booster booster(nullptr);
  checkBoosting(xgboost().XGBoosterLoadModelFromBuffer(booster.handle, engineText_.data(),
                                                       engineText_.size()));
}

// The check runs before the assignment, so a rejected name leaves the earlier success class in
// place. The choice affects predict only; posteriorProbabilities does not use it.
BoostedModel& BoostedModel::setSuccessClass(const WString& className) {
  successClass_ = checkedSuccessClass(classes_, className);
  return *this;
}

BoostedModel& BoostedModel::setSuccessProbability(double probability) {
  successProbability_ = checkedSuccessProbability(probability);
  return *this;
}

// Gives the texts in the engine's order, round by round for trees and, within a round, class by
// class. toDataFrameVector and xgboostPmml both find a tree's round or class from its position in
// this list.
std::vector<std::string> BoostedModel::dumps() const {
  Booster booster(nullptr);
  checkBoosting(xgboost().XGBoosterLoadModelFromBuffer(booster.handle, engineText_.data(),
                                                       engineText_.size()));
  bst_ulong count = 0;
  const char** texts = nullptr;
  // The 1 asks for statistics, which is where the "cover" of each node comes from.
  checkBoosting(xgboost().XGBoosterDumpModelEx(booster.handle, "", 1, "json", &count, &texts));
  // The texts belong to the booster, so they are copied into strings before it is freed on return.
  return std::vector<std::string>(texts, texts + count);
}

// Tells the two dump forms apart by the "weight" member: a linear booster's dump has it at the
// top, while a tree's dump is its root node.
DataFrame BoostedModel::boosterFrame(const std::string& dump) const {
  const web::json::value document = web::json::value::parse(dump);
  if (document.has_field("weight")) {
    // The linear booster: the weights feature by feature, one column per
    // output, then the bias row.
    const web::json::array& weights = document.at("weight").as_array();
    const web::json::array& bias = document.at("bias").as_array();
    // There is one bias per output, so the bias count gives the stride of the flat weight list.
    // With 3 outputs, the weight of feature 2 for output 1 is at 2 * 3 + 1 = 7.
    const std::size_t outputs = bias.size();
    StringVector features = colNames_;
    features.push_back(L"(Bias)");
    DataFrame frame;
    frame.append(DataFrameColumn(L"feature", features));
    for (std::size_t k = 0; k < outputs; ++k) {
      std::vector<double> column;
      for (std::size_t f = 0; f < colNames_.size(); ++f)
        column.push_back(weights.at(f * outputs + k).as_double());
      // The bias goes last to line up with the "(Bias)" name added after the features; the columns
      // of the frame must have equal lengths.
      column.push_back(bias.at(k).as_double());
      frame.append(DataFrameColumn(
          outputs == 1 ? WString(L"weight") : L"weight" + std::to_wstring(k), Vector(column)));
    }
    return frame;
  }
  // One entry per node in each list. Every visit pushes to all seven, which keeps the rows
  // aligned.
  std::vector<double> node, feature, threshold, yes, no, leaf, cover;
  // A stack of pointers into the parsed document, which stays alive and unchanged during the walk,
  // so no subtree is copied.
  std::vector<const web::json::value*> pending{&document};
  while (!pending.empty()) {
    const web::json::value& at = *pending.back();
    pending.pop_back();
    node.push_back(memberNumber(at, "nodeid"));
    cover.push_back(memberNumber(at, "cover"));
    leaf.push_back(memberNumber(at, "leaf"));
    threshold.push_back(memberNumber(at, "split_condition"));
    yes.push_back(memberNumber(at, "yes"));
    no.push_back(memberNumber(at, "no"));
    // Splits name their feature "f<column>".
    feature.push_back(at.has_field("split") ? std::stod(at.at("split").as_string().substr(1))
                                            : kNaN);
    if (at.has_field("children")) {
      const web::json::array& children = at.at("children").as_array();
      // Pushed last to first, so that the first child is popped next. The rows thus come out in
      // pre-order: a node, its whole first branch, then its second.
      for (auto child = children.rbegin(); child != children.rend(); ++child)
        pending.push_back(&*child);
    }
  }
  return withNumberColumns(DataFrame(), {{L"node", node},
                                         {L"feature", feature},
                                         {L"threshold", threshold},
                                         {L"yes", yes},
                                         {L"no", no},
                                         {L"leaf", leaf},
                                         {L"cover", cover}});
}

DataFrameVector BoostedModel::toDataFrameVector() const {
  DataFrameVector frames;
  if (ensemble_) {
    for (const auto& learner : ensemble_->learners) frames.push_back(learner->coefficients());
    return frames;
  }
  for (const std::string& dump : dumps()) frames.push_back(boosterFrame(dump));
  return frames;
}

// Picks out one round, counted from 0. For XGBoost the dumps are cut into equal runs, one run per
// round.
DataFrameVector BoostedModel::toDataFrameVector(int round) const {
  if (ensemble_) {
    if (round < 0 || round >= rounds_)
      throwBadModelInput("The round " + std::to_string(round) + " lies outside the model's " +
                         std::to_string(rounds_) + " rounds.");
    return DataFrameVector{ensemble_->learners[static_cast<std::size_t>(round)]->coefficients()};
  }
  const std::vector<std::string> all = dumps();
  // The range test comes first and also guards the remainder: a round count of 0 fails there,
  // before the division by it. The remainder test rejects dumps that do not split evenly into
  // rounds, and the size test catches an empty list, whose remainder is 0.
  if (round < 0 || round >= rounds_ || all.size() % static_cast<std::size_t>(rounds_) != 0 ||
      all.size() < static_cast<std::size_t>(rounds_)) {
    throwBadModelInput("The round " + std::to_string(round) + " lies outside the model's " +
                       std::to_string(rounds_) + " tree rounds.");
  }
  // One tree per round for a regressor or the logistic objective, one per class for soft-max. With
  // 3 classes and 10 rounds there are 30 dumps, and round 4 takes numbers 12 to 14.
  const std::size_t perRound = all.size() / static_cast<std::size_t>(rounds_);
  DataFrameVector frames;
  for (std::size_t k = 0; k < perRound; ++k) {
    frames.push_back(boosterFrame(all[static_cast<std::size_t>(round) * perRound + k]));
  }
  return frames;
}

// Common ground of predict and posteriorProbabilities. A classifier's row has one entry per class,
// in the order of classes_, whichever engine made it.
std::vector<std::vector<double>> BoostedModel::rawPredictions(const DataFrame& features) const {
  if (ensemble_) return ensembleScores(*ensemble_, modelColumns(features, colNames_));
  // Trees and linear weights know a column only by its position, so the query is laid out by the
  // training column names.
  const NumericRows query = numericRows(modelColumns(features, colNames_), "data to predict");
  const BoostedMatrix matrix(query);
  Booster booster(nullptr);
  checkBoosting(xgboost().XGBoosterLoadModelFromBuffer(booster.handle, engineText_.data(),
                                                       engineText_.size()));
  bst_ulong length = 0;
  const float* values = nullptr;
  // The zeros ask for the transformed output rather than raw margins, for all trees, and for
  // prediction rather than training.
  checkBoosting(
      xgboost().XGBoosterPredict(booster.handle, matrix.handle, 0, 0, 0, &length, &values));
  // Soft-max gives a value per class; the logistic objective and regression give one per row. The
  // check below keeps the indexing within the engine's buffer: 10 rows of 3 classes must give 30
  // values.
  const std::size_t width = isClassifier() && !binary_ ? classes_.size() : 1;
  if (length != query.rows * width)
    throwBadModelInput("Boosting gave an unexpected number of predictions.");
  std::vector<std::vector<double>> predictions(query.rows, std::vector<double>(width));
  for (std::size_t row = 0; row < query.rows; ++row) {
    for (std::size_t k = 0; k < width; ++k) predictions[row][k] = values[row * width + k];
    // The single value is the probability of the second class. The row grows from one entry to
    // two, so that callers see the same shape as with soft-max: 0.8 becomes {0.2, 0.8}.
    if (isClassifier() && binary_) predictions[row] = {1.0 - values[row], values[row]};
  }
  return predictions;
}

DataFrame BoostedModel::predict(const DataFrame& features) const {
  const std::vector<std::vector<double>> raw = rawPredictions(features);
  if (!isClassifier()) {
    std::vector<double> numbers;
    for (const std::vector<double>& row : raw) numbers.push_back(row[0]);
    return numberColumnFrame(L"predictions", std::move(numbers));
  }
  StringVector labels;
  for (const std::vector<double>& row : raw) {
    // The rule answers an index into classes_, which is why the row's entries must follow that
    // order.
    labels.push_back(
        classes_[classBySuccessRule(row, classes_, successClass_, successProbability_)]);
  }
  return textColumnFrame(L"predictions", std::move(labels));
}

// Turns the rows of rawPredictions into one column per class, named after it. A regressor has no
// classes and gives an empty frame.
DataFrame BoostedModel::posteriorProbabilities(const DataFrame& features) const {
  if (!isClassifier()) return {};
  const std::vector<std::vector<double>> raw = rawPredictions(features);
  DataFrame frame;
  for (std::size_t c = 0; c < classes_.size(); ++c) {
    std::vector<double> column;
    for (const std::vector<double>& row : raw) column.push_back(row[c]);
    frame.append(DataFrameColumn(classes_[c], Vector(std::move(column))));
  }
  return frame;
}

// Writes the class list, engine text, round count and binary flag that the text-taking constructor
// needs. The engine text may be of either kind, since that constructor tells them apart itself.
WString BoostedModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::BOOSTING, getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  document["engine"] = web::json::value::string(engineText_);
  document["numWeakLearners"] = web::json::value::number(rounds_);
  document["binary"] = web::json::value::boolean(binary_);
  return serializedDocument(document);
}

namespace {

// The largest number that the engine, which reads numbers in single
// precision, finds below split: a number rounds to the float below split
// up to the midpoint of the two, and at the midpoint when that float's
// last bit is even.
double largestNumberBelow(float split) {
  // For a split of 1.0 the float below has an odd last bit, so the midpoint itself would round up
  // to 1.0, and the answer is the next double under it. For the float just above 1.0, the one
  // below is 1.0 itself, which is even, so the midpoint still rounds down and is the answer.
  const float below = std::nextafter(split, -std::numeric_limits<float>::infinity());
  const double middle = (static_cast<double>(below) + static_cast<double>(split)) / 2.0;
  const bool belowIsEven = (std::bit_cast<std::uint32_t>(below) & 1U) == 0;
  return belowIsEven ? middle : std::nextafter(middle, -std::numeric_limits<double>::infinity());
}

// A tree of the engine's JSON dump as a PMML tree: the engine sends a value
// below the split to "yes", which PMML's "at or below" reaches at the
// largest number below the split.
PmmlTree pmmlTreeOfDump(const web::json::value& dump, const StringVector& colNames) {
  PmmlTree tree{L"", L"regression", colNames, {}, {}};
  // Adds a node and its subtree and answers the node's index; the root gets 0. A std::function is
  // used because the lambda calls itself.
  std::function<int(const web::json::value&)> add = [&](const web::json::value& node) {
    // The slot is taken before the branches are added, so a parent always comes ahead of its
    // children in the list.
    const auto index = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    if (!node.has_field("children")) {
      tree.nodes[static_cast<std::size_t>(index)].score =
          kelvoNumberText(memberNumber(node, "leaf"));
      return index;
    }
    // The dump gives the split as decimal text, read as a double. Narrowing it brings back the
    // float the engine compares with, which largestNumberBelow needs to find the right neighbour.
    const auto split = static_cast<float>(memberNumber(node, "split_condition"));
    const double yes = memberNumber(node, "yes");
    const web::json::array& children = node.at("children").as_array();
    const web::json::value* low = nullptr;
    const web::json::value* high = nullptr;
    // The "yes" member holds a node id, so the low branch is found by id and not by its place
    // among the children.
    for (const web::json::value& child : children)
      (memberNumber(child, "nodeid") == yes ? low : high) = &child;
    if (!low || !high) throwBadModelInput("A boosted tree's split lacks a branch.");
    const int left = add(*low);
    const int right = add(*high);
    // The reference is taken only after both branches are in, because adding nodes can move the
    // vector's storage and leave an earlier reference dangling.
    PmmlTreeNode& added = tree.nodes[static_cast<std::size_t>(index)];
    // The name "f12" gives 12, an index into the column names.
    added.field = std::stoi(node.at("split").as_string().substr(1));
    added.threshold = largestNumberBelow(split);
    added.left = left;
    added.right = right;
    return index;
  };
  add(dump);
  return tree;
}

// A regression tree of one leaf answering the value.
WString constantTreePmml(const StringVector& colNames, double value) {
  return treePmml({L"",
                   L"regression",
                   colNames,
                   {},
                   {PmmlTreeNode{-1, 0.0, -1, -1, kelvoNumberText(value), {}}}});
}

}  // namespace

// Builds one PMML text per margin, a margin being the sum before the logistic or soft-max link. A
// regressor's only margin is already the prediction; a classifier's margins are chained to the
// link at the end.
WString BoostedModel::xgboostPmml() const {
  const web::json::value engine = web::json::value::parse(engineText_);
  const web::json::value& learner = engine.at("learner");
  const double baseScore =
      std::stod(learner.at("learner_model_param").at("base_score").as_string());
  // With the logistic objective the base score is kept as a probability, while trees and weights
  // add up in log-odds. It is converted to match: 0.5 becomes 0, and 0.8 becomes ln 4, about
  // 1.386.
  const double base = binary_ ? std::log(baseScore / (1.0 - baseScore)) : baseScore;
  const std::size_t margins = isClassifier() && !binary_ ? classes_.size() : 1;
  const std::vector<std::string> boosters = dumps();
  std::vector<WString> marginTexts;
  if (learner.at("gradient_booster").at("name").as_string() == "gblinear") {
    const web::json::value dump = web::json::value::parse(boosters.at(0));
    const web::json::array& weights = dump.at("weight").as_array();
    const web::json::array& bias = dump.at("bias").as_array();
    // The base score is not part of the dumped bias, so it is added to the intercept of each
    // margin.
    for (std::size_t k = 0; k < margins; ++k) {
      std::vector<double> slopes;
      for (std::size_t f = 0; f < colNames_.size(); ++f)
        slopes.push_back(weights.at(f * margins + k).as_double());
      marginTexts.push_back(
          regressionPmml({getModelName(),
                          L"regression",
                          L"",
                          {{L"", bias.at(k).as_double() + base, colNames_, slopes, {}}}}));
    }
  } else {
    // One sum per margin, each starting without segments.
    std::vector<PmmlEnsemble> sums(
        margins, PmmlEnsemble{getModelName(), L"regression", colNames_, {}, {}, {}});
    for (std::size_t t = 0; t < boosters.size(); ++t) {
      // Trees come class by class within a round, so the remainder gives the class: with 3
      // classes, tree 4 is the second tree of the second round and belongs to class 1.
      PmmlEnsemble& sum = sums[t % margins];
      sum.segments.push_back(
          treePmml(pmmlTreeOfDump(web::json::value::parse(boosters[t]), colNames_)));
      sum.weights.push_back(1.0);
    }
    // The base score joins each sum as a one-leaf tree of weight 1. Segments and weights are
    // paired by position, so both lists must grow together.
    for (PmmlEnsemble& sum : sums) {
      sum.segments.push_back(constantTreePmml(colNames_, base));
      sum.weights.push_back(1.0);
      marginTexts.push_back(ensemblePmml(sum));
    }
  }
  if (!isClassifier()) return marginTexts.front();
  return marginChainPmml({getModelName(), colNames_, classes_, std::move(marginTexts)});
}

WString BoostedModel::modelPMML() const {
  if (!ensemble_) return xgboostPmml();
  PmmlEnsemble ensemble{
      getModelName(), isClassifier() ? L"classification" : L"regression", colNames_, classes_, {},
      ensemble_->says};
  // The learners must keep their order, since the weights copied from says are matched to them by
  // position.
  for (const std::shared_ptr<Supervised::Modelable>& learner : ensemble_->learners)
    ensemble.segments.push_back(learner->toPMML());
  if (!isClassifier()) {
    // The start, counted once.
    ensemble.segments.push_back(constantTreePmml(colNames_, ensemble_->start));
    ensemble.weights.push_back(1.0);
  }
  return ensemblePmml(ensemble);
}

BoostingEstimator::BoostingEstimator(bool classifier)
    : classifier_(classifier), learner_(Kelvo::ModelAlgorithm::DECISION_TREE) {}

// On the ensemble path only the rounds, learning rate, seed and weak learner count; the booster
// name, tree depth and method are read by xgboostFit alone.
BoostedModel BoostingEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  if (!ensemble_) return xgboostFit(X, y);
  const BoostingRounds rounds{rounds_, learningRate_, seed_};
  BoostedModel model(X.getColNames(),
                     classifier_ ? sammeEnsemble(X, y, learner_, rounds)
                                 : residualEnsemble(X, y, learner_, rounds),
                     y.getName());
  model.setName(getName());
  return model;
}

// Trains in a fixed order: check the data, hand over matrix and labels, set every parameter, run
// the rounds, then save the model as text. The returned model holds only that text, not the engine
// objects.
BoostedModel BoostingEstimator::xgboostFit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows training = numericRows(X, "training data");
  StringVector classes;
  std::vector<float> labels;
  if (classifier_) {
    const ClassLabels classLabelsOfY = classLabels(y);
    if (classLabelsOfY.classes.size() < 2)
      throwBadModelInput("The target column holds only one class.");
    // This order becomes the model's class order. The labels below are indices into it, and the
    // engine's output columns follow the same numbering.
    classes = classLabelsOfY.classes;
    if (method_ == 1 && classes.size() != 2)
      throwBadModelInput("The logistic method needs exactly two classes.");
    labels.assign(classLabelsOfY.indices.begin(), classLabelsOfY.indices.end());
  } else {
    const std::vector<double> target = numericValues(y, "target");
    labels.assign(target.begin(), target.end());
  }
  if (labels.size() != training.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  // Declared before the booster so that it is destroyed after it, as the booster refers to the
  // matrix throughout training.
  const BoostedMatrix matrix(training);
  checkBoosting(
      xgboost().XGDMatrixSetFloatInfo(matrix.handle, "label", labels.data(), labels.size()));
  Booster booster(&matrix);
  booster.set("booster", toUtf8(booster_));
  // The method matters only for a classifier; a regressor ignores it and uses squared error.
  const bool binary = classifier_ && method_ == 1;
  if (binary) {
    booster.set("objective", "binary:logistic");
  } else if (classifier_) {
    booster.set("objective", "multi:softprob");
    // Soft-max needs the class count to know how many trees to grow per round; the other
    // objectives have a single output.
    booster.set("num_class", std::to_string(classes.size()));
  } else {
    booster.set("objective", "reg:squarederror");
  }
  booster.set("eta", std::to_string(learningRate_));
  booster.set("max_depth", std::to_string(maxDepth_));
  // Splits are sought among the engine's histogram bins of each column
  // (256 a column) rather than among every distinct value: several times
  // faster, with an accuracy that matches the exact search's.
  booster.set("tree_method", "hist");
  booster.set("seed", std::to_string(seed_));
  for (int round = 0; round < rounds_; ++round) {
    fitStep("round", static_cast<std::size_t>(round), static_cast<std::size_t>(rounds_));
    // Each call adds one round to what the booster has learned so far, so the calls must run in
    // sequence.
    checkBoosting(xgboost().XGBoosterUpdateOneIter(booster.handle, round, matrix.handle));
  }
  bst_ulong length = 0;
  const char* text = nullptr;
  // JSON is asked for because xgboostPmml later parses this text to read the base score and the
  // booster's name.
  checkBoosting(xgboost().XGBoosterSaveModelToBuffer(booster.handle, "{\"format\": \"json\"}",
                                                     &length, &text));
  // The buffer belongs to the booster, so it is copied by its length before the booster goes out
  // of scope.
  BoostedModel model(X.getColNames(), std::move(classes), std::string(text, length), rounds_,
                     binary, y.getName());
  model.setName(getName());
  return model;
}

BoostedModel BoostingEstimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

void BoostingEstimator::setRounds(int rounds) {
  if (rounds < 1) throwBadModelInput("numWeakLearners must be at least 1.");
  rounds_ = rounds;
}

void BoostingEstimator::setStep(double step) {
  // Written as a negated range so that NaN, for which every comparison is false, is rejected too.
  if (!(step > 0.0 && step <= 1.0))
    throwBadModelInput("The parameter \"learningRate\" must lie in (0, 1].");
  learningRate_ = step;
}

// The three base setters override one another, and the last call wins. This one and setLinearBase
// clear the ensemble flag, so a learner stored earlier in learner_ is no longer used by fit.
void BoostingEstimator::setTreeBase(int maxDepth) {
  booster_ = L"gbtree";
  maxDepth_ = maxDepth;
  ensemble_ = false;
}

void BoostingEstimator::setLinearBase() {
  booster_ = L"gblinear";
  ensemble_ = false;
}

// Stores the learner before raising the flag, so a throw while storing leaves the previous choice
// of engine in force.
void BoostingEstimator::setEnsembleBase(const WString& algorithm,
                                        const Supervised::Estimatable& learner) {
  learner_.set(algorithm, learner);
  ensemble_ = true;
}

// The accepted values match the MethodType enumeration, whose members are cast to and from this
// number.
void BoostingEstimator::setObjective(int method) {
  if (method != 0 && method != 1)
    throwBadModelInput("The boosting method " + std::to_string(method) + " is unknown.");
  method_ = method;
}

std::shared_ptr<Supervised::Modelable> BoostingEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<BoostedModel>(fit(X, y));
}

// The booster name can go in unescaped, as it is only ever "gbtree" or "gblinear". The weak
// learner is written only on the ensemble path; for XGBoost, the booster and depth already tell
// the base.
WString BoostingEstimator::toKelvo() const {
  return L"{\"numWeakLearners\":" + std::to_wstring(rounds_) + L",\"learningRate\":" +
         kelvoNumberText(learningRate_) + L",\"maxNumLevels\":" + std::to_wstring(maxDepth_) +
         L",\"booster\":\"" + booster_ + L"\",\"method\":" + std::to_wstring(method_) +
         L",\"seed\":" + std::to_wstring(seed_) +
         (ensemble_ ? L"," + learner_.kelvoMember() : WString()) + L"}";
}

// Reads into a copy first, so that a bad value leaves the settings as they
// were.
void BoostingEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  BoostingEstimator read = *this;
  settings.readAtLeast(L"numWeakLearners", 1, read.rounds_);
  // Read into a local first, so that the value passes through setStep and its range check before
  // it is stored.
  double rate = learningRate_;
  settings.read(L"learningRate", rate);
  read.setStep(rate);
  settings.readAtLeast(L"maxNumLevels", 1, read.maxDepth_);
  settings.read(L"booster", read.booster_);
  // This check keeps booster_ to the two names that toKelvo and xgboostFit rely on.
  if (read.booster_ != L"gbtree" && read.booster_ != L"gblinear")
    throwUnsupportedAlgorithm(read.booster_);
  int method = method_;
  settings.read(L"method", method);
  read.setObjective(method);
  settings.read(L"seed", read.seed_);
  // A weak learner, when given, has the last word over the "booster" member read above: a decision
  // tree together with "gblinear" ends up as "gbtree".
  if (read.learner_.read(settings, classifier_)) {
    const WString& algorithm = read.learner_.algorithm();
    if (algorithm == Kelvo::ModelAlgorithm::DECISION_TREE) {
      // Starts from the outer depth, which the tree's own "maxNumLevels" can replace.
      int depth = read.maxDepth_;
      KelvoSettings(read.learner_.parameters()).readAtLeast(L"maxNumLevels", 1, depth);
      read.setTreeBase(depth);
    } else if (algorithm == Kelvo::ModelAlgorithm::LOGISTIC_REGRESSION ||
               algorithm == Kelvo::ModelAlgorithm::LINEAR_REGRESSION) {
      read.setLinearBase();
    } else {
      read.ensemble_ = true;
    }
  }
  *this = read;
}

namespace Classification::Boosting {

// Only the depth is taken from the tree; its other settings do not reach XGBoost.
Estimator& Estimator::setBaseEstimator(const DecisionTree::Estimator& learner) {
  setTreeBase(learner.getMaxNumLevels());
  return *this;
}
Estimator& Estimator::setBaseEstimator(const DiscriminantAnalysis::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::DISCRIMINANT_ANALYSIS, learner);
  return *this;
}
// The parameter is unnamed because its type alone selects the linear booster; none of its settings
// are read.
Estimator& Estimator::setBaseEstimator(const LogisticModel::Estimator&) {
  setLinearBase();
  return *this;
}
Estimator& Estimator::setBaseEstimator(const KNearestNeighbors::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS, learner);
  return *this;
}
Estimator& Estimator::setBaseEstimator(const NaiveBayes::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::NAIVE_BAYES, learner);
  return *this;
}
Estimator& Estimator::setBaseEstimator(const NeuralNetwork::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::NEURAL_NETWORK, learner);
  return *this;
}

}  // namespace Classification::Boosting

namespace Regression::Boosting {

Estimator& Estimator::setBaseEstimator(const DecisionTree::Estimator& learner) {
  setTreeBase(learner.getMaxNumLevels());
  return *this;
}
Estimator& Estimator::setBaseEstimator(const KNearestNeighbors::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS, learner);
  return *this;
}
// As with the logistic base for classification, the type alone decides and the learner's settings
// are not used.
Estimator& Estimator::setBaseEstimator(const LinearModel::Estimator&) {
  setLinearBase();
  return *this;
}
Estimator& Estimator::setBaseEstimator(const NeuralNetwork::Estimator& learner) {
  setEnsembleBase(Kelvo::ModelAlgorithm::NEURAL_NETWORK, learner);
  return *this;
}

}  // namespace Regression::Boosting

}  // namespace Vexaro
