// The PMML documents of naive Bayes, nearest-neighbour, discriminant, ensemble, boosted and network
// models, read back with libxml2 and scored here from their elements alone:
// the scores must match the models' own predictions.
// GoogleTest (through the frames) before the library's JSON headers.
#include "VexaroTestFrames.h"

#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/NetworkModel.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace supervised_pmml {

using namespace Vexaro;

// Lets unique_ptr release the tree through libxml2. The document owns its nodes, so the xmlNode
// pointers handed out by the helpers below are borrowed and stay valid only while the Document
// lives; the tests therefore keep it in a local variable.
struct XmlDocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// Malformed XML gives a null Document instead of an error here, and model() reports it later. The
// options forbid network access and keep libxml2 from printing its own messages. Passing the byte
// count means the text needs no terminator.
Document parsed(const WString& pmml) {
  const std::string bytes = toUtf8(pmml);
  return Document(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// The type is tested first because an element's neighbours can be text or comment nodes, such as
// the white space between tags.
bool named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks one level down only and keeps document order. Callers depend on that order for layers,
// segments, regression tables and outputs.
std::vector<const xmlNode*> children(const xmlNode* parent, const char* name) {
  std::vector<const xmlNode*> found;
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (named(child, name)) found.push_back(child);
  return found;
}

// For elements that must occur exactly once. A wrong count records a failure but does not stop the
// test: with none found the parent comes back, so that nested calls such as child(child(x, "A"),
// "B") still have a node to work on instead of a null pointer.
const xmlNode* child(const xmlNode* parent, const char* name) {
  const std::vector<const xmlNode*> found = children(parent, name);
  EXPECT_EQ(found.size(), 1u) << name;
  return found.empty() ? parent : found.front();
}

// xmlGetProp returns an allocated copy, or null when the attribute is absent, so the text is
// copied into a string before xmlFree. An absent attribute and an empty one both read as "".
std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// A missing attribute reaches std::stod as an empty string and throws std::invalid_argument, which
// ends the test as a failure.
double number(const xmlNode* node, const char* name) { return std::stod(attribute(node, name)); }

// Gathers the text of the node and its descendants. As with attribute(), the buffer belongs to the
// caller and is freed after the copy.
std::string content(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The first model element under the PMML root.
const xmlNode* model(const Document& document, const char* element) {
  // The root is null when parsing failed. The null is passed on, and the tests that walk further
  // into the model stop on it with ASSERT_NE.
  const xmlNode* root = xmlDocGetRootElement(document.get());
  EXPECT_TRUE(root && named(root, "PMML"));
  return root ? child(root, element) : nullptr;
}

// Maps each class label to its count. The same TargetValueCounts layout appears below BayesOutput,
// for the classes, and below PairCounts, for one input value, so both are read here.
std::map<std::string, double> targetCounts(const xmlNode* parent) {
  std::map<std::string, double> counts;
  for (const xmlNode* count : children(child(parent, "TargetValueCounts"), "TargetValueCount"))
    counts[attribute(count, "value")] = number(count, "count");
  return counts;
}

// PMML's naive Bayes: count(class) times, per input, count(value, class) /
// count(class); normalised over the classes.
std::map<std::string, double> naiveBayesScores(const xmlNode* bayes,
                                               const std::map<std::string, std::string>& row) {
  // Scores start as the class counts, and classCounts stays unchanged as the divisor. With three
  // "no" and five "yes" rows and unsmoothed counts for outlook "s" of 2 and 1, that input alone
  // gives 3 * 2/3 = 2 and 5 * 1/5 = 1, so 2/3 and 1/3 after normalising.
  const std::map<std::string, double> classCounts = targetCounts(child(bayes, "BayesOutput"));
  std::map<std::string, double> scores = classCounts;
  for (const xmlNode* input : children(child(bayes, "BayesInputs"), "BayesInput")) {
    const std::string value = row.at(attribute(input, "fieldName"));
    for (const xmlNode* pair : children(input, "PairCounts")) {
      // Only the entry for the row's own value contributes. A value without PairCounts would leave
      // the scores as they are, while a field absent from the row makes row.at throw.
      if (attribute(pair, "value") != value) continue;
      for (const auto& [label, count] : targetCounts(pair))
        scores[label] *= count / classCounts.at(label);
    }
  }
  // One class with a zero score is fine, but the total must not be zero. Unsmoothed "o" shows
  // this: "no" drops to 0 while "yes" keeps a positive share.
  double total = 0.0;
  for (const auto& [label, score] : scores) total += score;
  for (auto& [label, score] : scores) score /= total;
  return scores;
}

using vexaro_test::played;
using vexaro_test::weather;

// Four settings change how the counts are formed. For each, the document is scored by
// naiveBayesScores and compared with the model's posteriors, so smoothing and priors must already
// be contained in the counts that were written.
TEST(SupervisedPmmlTest, NaiveBayesCountsReproduceThePosteriors) {
  const wchar_t* settings[] = {
      L"{\"smoothingAlpha\": 1}",
      L"{\"smoothingAlpha\": 0.5}",
      // "o" never occurs with "no": its probability stays 0.
      L"{\"laplaceSmoothing\": false}",
      L"{\"priorProbMethod\": 1}",
  };
  for (const wchar_t* setting : settings) {
    Classification::NaiveBayes::Estimator estimator;
    estimator.fromKelvoString(setting);
    const Classification::NaiveBayes::Model fitted = estimator.fit(weather(), played());
    const Document document = parsed(fitted.toPMML());
    const xmlNode* bayes = model(document, "NaiveBayesModel");
    ASSERT_NE(bayes, nullptr);
    // PMML uses the threshold as the probability in place of a zero count. It has to be 0 here,
    // because naiveBayesScores multiplies by the zero itself and the model's posterior stays 0 as
    // well.
    EXPECT_EQ(attribute(bayes, "threshold"), "0");
    // The class counts are the priors times the rows.
    const DataFrame priors = fitted.priorProbability();
    // The factor 8 is the number of training rows. Scaling the priors this way keeps the ratios
    // count / class count meaningful when the priors do not come straight from the class
    // frequencies.
    const std::map<std::string, double> classCounts = targetCounts(child(bayes, "BayesOutput"));
    for (std::size_t c = 0; c < 2; ++c) {
      EXPECT_NEAR(classCounts.at(toUtf8(priors(c, 0).toString())), 8 * priors(c, 1).toDouble(),
                  1e-12);
    }
    // All six combinations of the two inputs are queried, so each listed value is scored with both
    // values of the other field.
    const wchar_t* outlooks[] = {L"s", L"o", L"r"};
    const wchar_t* windies[] = {L"n", L"y"};
    for (const wchar_t* outlook : outlooks) {
      for (const wchar_t* windy : windies) {
        DataFrame query = vexaro_test::texts(L"outlook", {outlook});
        query.append(DataFrameColumn(L"windy", StringVector({windy})));
        const std::map<std::string, double> scores =
            naiveBayesScores(bayes, {{"outlook", toUtf8(outlook)}, {"windy", toUtf8(windy)}});
        const DataFrame posteriors = fitted.posteriorProbabilities(query);
        for (std::size_t c = 0; c < posteriors.getNumCols(); ++c) {
          // Looking the score up by column name makes the check independent of the order in which
          // the map and the frame hold the classes.
          EXPECT_NEAR(scores.at(toUtf8(posteriors.getColNames()[c])), posteriors(0, c).toDouble(),
                      1e-12)
              << toUtf8(setting) << toUtf8(outlook) << toUtf8(windy);
        }
      }
    }
  }
}

// The unsmoothed counts by hand: "s" occurs twice among the three "no" rows.
TEST(SupervisedPmmlTest, NaiveBayesPairCountsAreTheTrainingCountsWithoutSmoothing) {
  Classification::NaiveBayes::Estimator estimator;
  estimator.setLaplaceSmoothing(false);
  const Document document = parsed(estimator.fit(weather(), played()).toPMML());
  const xmlNode* bayes = model(document, "NaiveBayesModel");
  ASSERT_NE(bayes, nullptr);
  // Outer key is the outlook value, inner key the class. The other input is skipped, as its values
  // are not part of the hand count.
  std::map<std::string, std::map<std::string, double>> outlook;
  for (const xmlNode* input : children(child(bayes, "BayesInputs"), "BayesInput")) {
    if (attribute(input, "fieldName") != "outlook") continue;
    for (const xmlNode* pair : children(input, "PairCounts"))
      outlook[attribute(pair, "value")] = targetCounts(pair);
  }
  // The "no" counts add up to 2 + 0 + 1 = 3 and the "yes" counts to 1 + 2 + 2 = 5, together the
  // eight rows. Since operator[] yields 0 for a missing key, the zero for "o" with "no" may be
  // written out or left out of the document.
  EXPECT_NEAR(outlook["s"]["no"], 2.0, 1e-12);
  EXPECT_NEAR(outlook["s"]["yes"], 1.0, 1e-12);
  EXPECT_NEAR(outlook["o"]["no"], 0.0, 1e-12);
  EXPECT_NEAR(outlook["o"]["yes"], 2.0, 1e-12);
  EXPECT_NEAR(outlook["r"]["no"], 1.0, 1e-12);
  EXPECT_NEAR(outlook["r"]["yes"], 2.0, 1e-12);
}

// The two vectors run in parallel: targets[i] belongs to rows[i]. Targets stay text so that the
// same type can carry class labels and numbers.
struct Instances {
  std::vector<std::vector<double>> rows;
  std::vector<std::string> targets;
};

// The training rows of a NearestNeighborModel, in the order of its
// fields.
Instances trainingInstances(const xmlNode* knn, const std::vector<std::string>& fields) {
  const xmlNode* instances = child(knn, "TrainingInstances");
  // Table cells are named after columns, not fields, so the InstanceFields have to be read first
  // to translate. A field they do not declare makes columnOf.at throw.
  std::map<std::string, std::string> columnOf;
  for (const xmlNode* field : children(child(instances, "InstanceFields"), "InstanceField"))
    columnOf[attribute(field, "field")] = attribute(field, "column");
  Instances read;
  for (const xmlNode* row : children(child(instances, "InlineTable"), "row")) {
    std::vector<double> values;
    for (const std::string& field : fields)
      values.push_back(std::stod(content(child(row, columnOf.at(field).c_str()))));
    read.rows.push_back(values);
    // The target is stored like another instance field, under the name "predictions".
    read.targets.push_back(content(child(row, columnOf.at("predictions").c_str())));
  }
  return read;
}

// The k nearest rows by Euclidean distance (on equal distance the earlier
// row), scored by majority vote (the earlier class in classes on a tie)
// or by the mean of their targets.
std::string nearestScore(const Instances& instances, const std::vector<double>& query,
                         std::size_t k, const std::vector<std::string>& classes) {
  // Pairing the distance with the row index makes the sort below compare distances first and
  // indices second, which is how the earlier row wins on equal distance. k must not exceed the
  // number of rows, as the loops read the first k entries unchecked.
  std::vector<std::pair<double, std::size_t>> distances;
  for (std::size_t row = 0; row < instances.rows.size(); ++row) {
    double sum = 0.0;
    for (std::size_t col = 0; col < query.size(); ++col)
      sum += std::pow(instances.rows[row][col] - query[col], 2);
    distances.emplace_back(std::sqrt(sum), row);
  }
  std::sort(distances.begin(), distances.end());
  // An empty class list selects regression. The mean is returned as text so that both branches
  // share a return type, and std::to_string keeps six decimals, which limits how closely a caller
  // can compare it.
  if (classes.empty()) {
    double sum = 0.0;
    for (std::size_t n = 0; n < k; ++n) sum += std::stod(instances.targets[distances[n].second]);
    return std::to_string(sum / static_cast<double>(k));
  }
  // votes runs parallel to classes, so each neighbour's target must be one of the listed classes.
  // max_element returns the first maximum, which settles a tie for the earlier class: votes {1, 1}
  // over {"lo", "hi"} give "lo".
  std::vector<int> votes(classes.size(), 0);
  for (std::size_t n = 0; n < k; ++n) {
    const auto found =
        std::find(classes.begin(), classes.end(), instances.targets[distances[n].second]);
    ++votes[static_cast<std::size_t>(found - classes.begin())];
  }
  return classes[static_cast<std::size_t>(std::max_element(votes.begin(), votes.end()) -
                                          votes.begin())];
}

// Nine points in two loose groups, one near the origin and one around (6, 5). The last point, (3,
// 3.2), lies between them. Labels and targets below follow the same row order, and the other tests
// reuse these rows.
DataFrame neighbourRows() {
  return vexaro_test::numbers(
      {{L"a", {0, 1, 2, 5, 6, 7, 0.5, 6.5, 3}}, {L"b", {0, 1, 0, 5, 6, 5, 2, 4, 3.2}}});
}

// Classes and numbers of the nine rows.
DataFrameColumn neighbourLabels() {
  return DataFrameColumn(
      L"label", StringVector({L"lo", L"lo", L"lo", L"hi", L"hi", L"hi", L"lo", L"hi", L"hi"}));
}
DataFrameColumn neighbourTargets() {
  // These add up to 44.5, a sum the test of boosted ensembles relies on for its starting value.
  return DataFrameColumn(
      L"t", Vector(std::vector<double>{1.0, 2.5, 1.5, 9.0, 8.0, 10.5, 0.25, 7.75, 4.0}));
}

// Checks the stored rows first and the scores second. For the query (0.2, 0.4) and k = 3 the
// nearest rows are 0, 1 and 6, at about 0.45, 1.0 and 1.63: three votes for "lo", and a mean of (1
// + 2.5 + 0.25) / 3 = 1.25.
TEST(SupervisedPmmlTest, NearestNeighbourInstancesAndVotesMatchTheModels) {
  const DataFrame X = neighbourRows();
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  const std::vector<double> targets{1.0, 2.5, 1.5, 9.0, 8.0, 10.5, 0.25, 7.75, 4.0};
  // With two classes an odd k cannot end in a tied vote, so the result does not hang on the tie
  // rule.
  for (int k : {1, 3, 5}) {
    Classification::KNearestNeighbors::Estimator classifier;
    classifier.setNumNeighbors(k);
    const DataFrameColumn labels = neighbourLabels();
    const Classification::KNearestNeighbors::Model classes = classifier.fit(X, labels);
    Regression::KNearestNeighbors::Estimator regressor;
    regressor.setNumNeighbors(k);
    const Regression::KNearestNeighbors::Model numbers =
        regressor.fit(X, DataFrameColumn(L"t", Vector(targets)));
    // The casts give both list entries the common base pointer, without which the list would have
    // no single type. One body then checks both models.
    for (const Supervised::Modelable* fitted :
         {static_cast<const Supervised::Modelable*>(&classes),
          static_cast<const Supervised::Modelable*>(&numbers)}) {
      const Document document = parsed(fitted->toPMML());
      const xmlNode* knn = model(document, "NearestNeighborModel");
      ASSERT_NE(knn, nullptr);
      EXPECT_EQ(attribute(knn, "numberOfNeighbors"), std::to_string(k));
      EXPECT_EQ(attribute(knn, "functionName"),
                fitted->isClassifier() ? "classification" : "regression");
      EXPECT_EQ(attribute(knn, "categoricalScoringMethod"), "majorityVote");
      EXPECT_EQ(attribute(knn, "continuousScoringMethod"), "average");
      EXPECT_EQ(
          children(child(child(knn, "ComparisonMeasure"), "euclidean")->parent, "euclidean").size(),
          1u);
      EXPECT_EQ(children(child(knn, "KNNInputs"), "KNNInput").size(), 2u);
      const Instances instances = trainingInstances(knn, {"a", "b"});
      ASSERT_EQ(instances.rows.size(), X.getNumRows());
      for (std::size_t row = 0; row < X.getNumRows(); ++row) {
        // Exact equality on purpose: the coordinates must be written with enough digits to read
        // back as the same doubles, or distances would drift from the model's.
        EXPECT_EQ(instances.rows[row],
                  (std::vector<double>{X(row, 0).toDouble(), X(row, 1).toDouble()}));
        if (fitted->isClassifier())
          EXPECT_EQ(instances.targets[row], toUtf8(labels[row].toString()));
        else EXPECT_EQ(std::stod(instances.targets[row]), targets[row]);
      }
      const DataFrame predicted = fitted->predict(queries);
      // The empty list for the regressor is what makes nearestScore average instead of vote.
      const std::vector<std::string> classNames = fitted->isClassifier()
                                                      ? std::vector<std::string>{"lo", "hi"}
                                                      : std::vector<std::string>{};
      for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
        const std::string score =
            nearestScore(instances, {queries(row, 0).toDouble(), queries(row, 1).toDouble()},
                         static_cast<std::size_t>(k), classNames);
        // Labels must agree exactly. Numbers get 1e-6 because nearestScore returns its mean
        // rounded to six decimals.
        if (fitted->isClassifier())
          EXPECT_EQ(score, toUtf8(predicted(row, 0).toString())) << k << ' ' << row;
        else EXPECT_NEAR(std::stod(score), predicted(row, 0).toDouble(), 1e-6) << k << ' ' << row;
      }
    }
  }
}

// Inverse-distance weighting has a PMML scoring method of its own and is written. Ties, row
// weights and the changed prior setting must raise Unsupported rather than yield a document that
// would score differently from the model.
TEST(SupervisedPmmlTest, NearestNeighbourVotesPmmlCannotHoldAreRefused) {
  const DataFrameColumn labels = neighbourLabels();
  Classification::KNearestNeighbors::Estimator weighted;
  weighted.setWeightingScheme(Classification::KNearestNeighbors::WeightingScheme::InverseDistance);
  const Document document = parsed(weighted.fit(neighbourRows(), labels).toPMML());
  EXPECT_EQ(attribute(model(document, "NearestNeighborModel"), "categoricalScoringMethod"),
            "weightedMajorityVote");

  Classification::KNearestNeighbors::Estimator ties;
  ties.setIncludeTies(true);
  Classification::KNearestNeighbors::Estimator rowWeights;
  // One weight per training row, nine in all. The last differs, so the weights are not uniform.
  rowWeights.setWeights(Vector(std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 2}));
  Classification::KNearestNeighbors::Estimator priors;
  priors.fromKelvoString(L"{\"priorProbMethod\": 1}");
  for (const Classification::KNearestNeighbors::Estimator* estimator :
       {&ties, &rowWeights, &priors}) {
    const Classification::KNearestNeighbors::Model fitted = estimator->fit(neighbourRows(), labels);
    // Written as try and catch because EXPECT_THROW would check only the exception's type, and the
    // error code matters here. Reaching ADD_FAILURE means toPMML returned normally.
    try {
      fitted.toPMML();
      ADD_FAILURE() << "a PMML form without the model's votes";
    } catch (const Exception& error) {
      EXPECT_EQ(error.code(), Unsupported);
    }
  }
}

// PMML's binary tree: the first child whose predicate holds, down to a leaf.
std::string treeScore(const xmlNode* node, const std::map<std::string, double>& row) {
  // Recursion descends into the first matching child. A value equal to the threshold goes to the
  // lessOrEqual side: 2 against a threshold of 2 takes that child, and 2.1 takes the other.
  for (const xmlNode* next : children(node, "Node")) {
    const std::vector<const xmlNode*> predicate = children(next, "SimplePredicate");
    // A child without a SimplePredicate counts as matching, so its position among its siblings
    // matters.
    bool holds = predicate.empty();
    if (!holds) {
      const double value = row.at(attribute(predicate[0], "field"));
      const double threshold = number(predicate[0], "value");
      // Anything but lessOrEqual is read as greaterThan, so this walker fits only trees built from
      // those two operators.
      holds = attribute(predicate[0], "operator") == "lessOrEqual" ? value <= threshold
                                                                   : value > threshold;
    }
    if (holds) return treeScore(next, row);
  }
  // Reached at a leaf, where there are no Node children to loop over, or when no child matches;
  // the node's own score then stands. It is returned as text because it may be a label or a
  // number.
  return attribute(node, "score");
}

// The segments' tree scores of one row.
std::vector<std::string> segmentScores(const xmlNode* mining,
                                       const std::map<std::string, double>& row) {
  std::vector<std::string> scores;
  // Scores come back in segment order, one per tree. A True predicate on the segment means its
  // tree applies to every row, so no segment may be skipped when votes or sums are formed.
  for (const xmlNode* segment : children(child(mining, "Segmentation"), "Segment")) {
    EXPECT_EQ(children(segment, "True").size(), 1u);
    scores.push_back(treeScore(child(child(segment, "TreeModel"), "Node"), row));
  }
  return scores;
}

// Bagging and random trees, each as classifier and regressor, must write one segment per learner.
// The scores of the separate trees are combined here by vote or average and compared with the
// ensemble's prediction.
TEST(SupervisedPmmlTest, EnsemblesHoldTheirTreesAsSegments) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn labels = neighbourLabels();
  const DataFrameColumn targets = neighbourTargets();
  Classification::Bagging::Estimator baggedClasses;
  baggedClasses.setNumWeakLearners(5);
  Regression::Bagging::Estimator baggedNumbers;
  baggedNumbers.setNumWeakLearners(4);
  Classification::RandomTrees::Estimator forestClasses;
  forestClasses.fromKelvoString(L"{\"numWeakLearners\": 6}");
  Regression::RandomTrees::Estimator forestNumbers;
  forestNumbers.fromKelvoString(L"{\"numWeakLearners\": 3}");
  // Each model is paired with the number of learners it was asked for. The four numbers differ, so
  // a segment count taken from the wrong ensemble would show.
  const std::vector<std::pair<std::shared_ptr<Supervised::Modelable>, int>> fitted{
      {std::make_shared<Classification::Bagging::Model>(baggedClasses.fit(X, labels)), 5},
      {std::make_shared<BaggedModel>(baggedNumbers.fit(X, targets)), 4},
      {std::make_shared<RandomTreesModel>(forestClasses.fit(X, labels)), 6},
      {std::make_shared<RandomTreesModel>(forestNumbers.fit(X, targets)), 3},
  };
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  for (const auto& [ensemble, learners] : fitted) {
    const Document document = parsed(ensemble->toPMML());
    const xmlNode* mining = model(document, "MiningModel");
    ASSERT_NE(mining, nullptr);
    const bool classifier = ensemble->isClassifier();
    EXPECT_EQ(attribute(child(mining, "Segmentation"), "multipleModelMethod"),
              classifier ? "majorityVote" : "average");
    const DataFrame predicted = ensemble->predict(queries);
    for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
      const std::vector<std::string> scores = segmentScores(
          mining, {{"a", queries(row, 0).toDouble()}, {"b", queries(row, 1).toDouble()}});
      // Must hold before averaging: the sum below is divided by learners, not by the number of
      // scores found.
      ASSERT_EQ(scores.size(), static_cast<std::size_t>(learners));
      if (classifier) {
        const auto his = std::count(scores.begin(), scores.end(), "hi");
        const auto los = std::count(scores.begin(), scores.end(), "lo");
        // An even split, possible with six trees as 3 to 3, is left unchecked because the votes
        // alone do not decide it.
        if (his != los) {
          EXPECT_EQ(toUtf8(predicted(row, 0).toString()), his > los ? "hi" : "lo") << row;
        }
      } else {
        double sum = 0.0;
        for (const std::string& score : scores) sum += std::stod(score);
        EXPECT_NEAR(sum / learners, predicted(row, 0).toDouble(), 1e-12) << row;
      }
    }
  }
}

// Names are PMML's spellings of the activation functions. One not listed fails the expectation at
// the end and is then treated as the identity, so the test goes on and reports its other
// differences too.
double activated(const std::string& activation, double z) {
  if (activation == "tanh") return std::tanh(z);
  if (activation == "rectifier") return std::max(0.0, z);
  if (activation == "logistic") return 1.0 / (1.0 + std::exp(-z));
  if (activation == "Gauss") return std::exp(-z * z);
  EXPECT_EQ(activation, "identity");
  return z;
}

// PMML's network: the inputs' linear norms, then layer by layer each
// neuron's activation of its bias plus its weighted connections (a softmax
// layer normalised over its neurons); per output, its neuron's value.
std::vector<double> networkOutputs(const xmlNode* network,
                                   const std::map<std::string, double>& row) {
  // Holds the outputs of inputs and neurons alike, keyed by id. This lets a connection refer to
  // either through its "from" attribute.
  std::map<std::string, double> values;
  for (const xmlNode* input : children(child(network, "NeuralInputs"), "NeuralInput")) {
    const xmlNode* norm = child(child(input, "DerivedField"), "NormContinuous");
    const std::vector<const xmlNode*> points = children(norm, "LinearNorm");
    const double x = row.at(attribute(norm, "field"));
    // The norm is the straight line through the first two points, which need different "orig"
    // values. With points (0, -1) and (4, 1) the slope is 0.5, so x = 3 becomes -1 + 3 * 0.5 =
    // 0.5.
    const double slope = (number(points[1], "norm") - number(points[0], "norm")) /
                         (number(points[1], "orig") - number(points[0], "orig"));
    values[attribute(input, "id")] =
        number(points[0], "norm") + (x - number(points[0], "orig")) * slope;
  }
  for (const xmlNode* layer : children(network, "NeuralLayer")) {
    // A layer is collected apart and added to values only when finished. Its neurons can thus read
    // earlier layers but not each other, and values.at throws on an id that has not been computed
    // yet.
    std::map<std::string, double> next;
    for (const xmlNode* neuron : children(layer, "Neuron")) {
      double z = number(neuron, "bias");
      for (const xmlNode* connection : children(neuron, "Con"))
        z += number(connection, "weight") * values.at(attribute(connection, "from"));
      next[attribute(neuron, "id")] = activated(attribute(layer, "activationFunction"), z);
    }
    if (attribute(layer, "normalizationMethod") == "softmax") {
      double total = 0.0;
      // The assignment is evaluated first: value becomes its exponential and that result is added
      // to the total. The division needs the complete total, hence the second loop. Both must run
      // before the layer is copied into values.
      for (auto& [id, value] : next) total += value = std::exp(value);
      for (auto& [id, value] : next) value /= total;
    }
    for (const auto& [id, value] : next) values[id] = value;
  }
  // Outputs follow the order of the NeuralOutput elements, not the ids, and this is the order
  // compared with the engine's output vector.
  std::vector<double> outputs;
  for (const xmlNode* output : children(child(network, "NeuralOutputs"), "NeuralOutput"))
    outputs.push_back(values.at(attribute(output, "outputNeuron")));
  return outputs;
}

// The scorers read back the naive Bayes, nearest-neighbour and ensemble
// documents: predictions and class probabilities as the models give them.
TEST(SupervisedPmmlTest, ScorersReadTheDocumentsBack) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn labels(
      L"label", StringVector({L"lo", L"lo", L"lo", L"hi", L"hi", L"hi", L"lo", L"hi", L"hi"}));
  const DataFrameColumn targets(
      L"t", Vector(std::vector<double>{1.0, 2.5, 1.5, 9.0, 8.0, 10.5, 0.25, 7.75, 4.0}));
  Classification::NaiveBayes::Estimator bayes;
  bayes.fromKelvoString(L"{\"smoothingAlpha\": 0.5}");
  Classification::KNearestNeighbors::Estimator classNeighbours;
  // Inverse distance is used for both neighbour models here, since the hand-written scoring above
  // covers only plain votes and means.
  classNeighbours.setNumNeighbors(3).setWeightingScheme(
      Classification::KNearestNeighbors::WeightingScheme::InverseDistance);
  Regression::KNearestNeighbors::Estimator numberNeighbours;
  numberNeighbours.setNumNeighbors(2).setWeightingScheme(
      Regression::KNearestNeighbors::WeightingScheme::InverseDistance);
  Classification::Bagging::Estimator baggedClasses;
  baggedClasses.setNumWeakLearners(5);
  Regression::RandomTrees::Estimator forestNumbers;
  forestNumbers.fromKelvoString(L"{\"numWeakLearners\": 3}");
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  // Naive Bayes is scored on its own training rows because its inputs are categories; the others
  // take the four numeric queries. The base pointer lets the loop choose the scorer from
  // isClassifier().
  const std::pair<std::shared_ptr<Supervised::Modelable>, DataFrame> cases[] = {
      {std::make_shared<Classification::NaiveBayes::Model>(bayes.fit(weather(), played())),
       weather()},
      {std::make_shared<Classification::KNearestNeighbors::Model>(classNeighbours.fit(X, labels)),
       queries},
      {std::make_shared<Regression::KNearestNeighbors::Model>(numberNeighbours.fit(X, targets)),
       queries},
      {std::make_shared<Classification::Bagging::Model>(baggedClasses.fit(X, labels)), queries},
      {std::make_shared<RandomTreesModel>(forestNumbers.fit(X, targets)), queries},
  };
  for (const auto& [fitted, data] : cases) {
    const WString pmml = fitted->toPMML();
    // Labels a failure with the 80 characters around functionName, enough to tell the models
    // apart. The attribute must start at least 40 characters into the text, otherwise the unsigned
    // subtraction wraps and substr throws.
    SCOPED_TRACE(toUtf8(pmml.substr(pmml.find(L"functionName") - 40, 80)));
    const DataFrame expected = fitted->predict(data);
    if (fitted->isClassifier()) {
      Scoring::Classifier classifier;
      classifier.fromPMMLString(pmml);
      for (std::size_t row = 0; row < data.getNumRows(); ++row)
        EXPECT_EQ(classifier.predict(data)(row, 0).toString(), expected(row, 0).toString());
      const DataFrame probabilities = classifier.posteriorProbability(data);
      const DataFrame own = fitted->posteriorProbabilities(data);
      // The loops below compare by column index, so names and order of the classes must agree
      // first.
      ASSERT_EQ(probabilities.getColNames(), own.getColNames());
      for (std::size_t col = 0; col < own.getNumCols(); ++col)
        for (std::size_t row = 0; row < data.getNumRows(); ++row)
          EXPECT_NEAR(probabilities(row, col).toDouble(), own(row, col).toDouble(), 1e-12);
    } else {
      Scoring::Predictor predictor;
      predictor.fromPMMLString(pmml);
      for (std::size_t row = 0; row < data.getNumRows(); ++row)
        EXPECT_NEAR(predictor.predict(data)(row, 0).toDouble(), expected(row, 0).toDouble(), 1e-12);
    }
  }
}

// Compares three routes for each network: the engine's outputs, those of the model read back from
// PMML, and those worked out by networkOutputs from the XML elements.
TEST(SupervisedPmmlTest, NetworkWeightsReproduceTheEngineOutputs) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn labels = neighbourLabels();
  const DataFrameColumn targets = neighbourTargets();
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  // Every hidden activation with every output activation (a regression's
  // but softmax), one hidden layer and two.
  for (int hidden = 0; hidden <= 6; ++hidden) {
    for (int output = 0; output <= 6; ++output) {
      // An odd hidden value gives two hidden layers of 3 and 2 neurons, an even one a single layer
      // of 2. Twenty epochs are enough, because the test compares outputs and not the quality of
      // the fit.
      const std::wstring settings = L"{\"hiddenLayerActivation\": " + std::to_wstring(hidden) +
                                    L", \"outputLayerActivation\": " + std::to_wstring(output) +
                                    L", \"numNeurons\": " + (hidden % 2 ? L"[3, 2]" : L"[2]") +
                                    L", \"numEpochs\": 20}";
      Classification::NeuralNetwork::Estimator classifier;
      classifier.fromKelvoString(settings);
      Regression::NeuralNetwork::Estimator regressor;
      regressor.fromKelvoString(settings);
      std::vector<NeuralNetworks::NeuralNetworkModel> fitted{classifier.fit(X, labels)};
      // The classifier runs for all 49 pairs of activations, the regressor for the 42 without
      // output 6.
      if (output != 6) fitted.push_back(regressor.fit(X, targets));
      for (const NeuralNetworks::NeuralNetworkModel& network : fitted) {
        const WString pmml = network.toPMML();
        const Document document = parsed(pmml);
        const xmlNode* element = model(document, "NeuralNetwork");
        ASSERT_NE(element, nullptr);
        const std::vector<std::vector<double>> engine = network.networkOutputs(queries);
        const DataFrame predicted = network.predict(queries);
        // Read back, the network gives its outputs again.
        const std::shared_ptr<Supervised::Modelable> read = supervisedModelFromPMML(pmml);
        // Casting to a reference makes a model of another type throw std::bad_cast instead of
        // giving a null pointer.
        const std::vector<std::vector<double>> readOutputs =
            dynamic_cast<const NetworkModel&>(*read).networkOutputs(queries);
        // The tolerance below is 1e-9 * (1 + |value|): close to absolute for small outputs and
        // relative for large ones, so an output of 99 may differ by 1e-7. Unbounded output
        // activations need this.
        ASSERT_EQ(readOutputs.size(), engine.size());
        for (std::size_t row = 0; row < engine.size(); ++row)
          for (std::size_t k = 0; k < engine[row].size(); ++k)
            EXPECT_NEAR(readOutputs[row][k], engine[row][k], 1e-9 * (1 + std::abs(engine[row][k])))
                << toUtf8(settings);
        for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
          const std::vector<double> outputs = networkOutputs(
              element, {{"a", queries(row, 0).toDouble()}, {"b", queries(row, 1).toDouble()}});
          ASSERT_EQ(outputs.size(), engine[row].size());
          for (std::size_t k = 0; k < outputs.size(); ++k)
            EXPECT_NEAR(outputs[k], engine[row][k], 1e-9 * (1 + std::abs(outputs[k])))
                << toUtf8(settings) << row;
          if (network.isClassifier()) {
            // The largest output decides the class, with output 0 standing for "lo" and output 1
            // for "hi". Equal outputs would give "lo", since max_element returns the first.
            const std::size_t best = static_cast<std::size_t>(
                std::max_element(outputs.begin(), outputs.end()) - outputs.begin());
            EXPECT_EQ(best == 0 ? L"lo" : L"hi", predicted(row, 0).toString())
                << toUtf8(settings) << row;
          } else {
            EXPECT_NEAR(outputs[0], predicted(row, 0).toDouble(),
                        1e-9 * (1 + std::abs(outputs[0])));
          }
        }
      }
    }
  }
}

// PMML's regression table: the intercept, the numeric predictors and the
// products of fields.
double regressionScore(const xmlNode* table, const std::map<std::string, double>& row) {
  // Each PredictorTerm multiplies its coefficient by all fields it refers to. A field listed twice
  // is squared: coefficient 2 with a and a, for a = 3, adds 18.
  double score = number(table, "intercept");
  for (const xmlNode* predictor : children(table, "NumericPredictor"))
    score += number(predictor, "coefficient") * row.at(attribute(predictor, "name"));
  for (const xmlNode* term : children(table, "PredictorTerm")) {
    double product = number(term, "coefficient");
    for (const xmlNode* field : children(term, "FieldRef"))
      product *= row.at(attribute(field, "field"));
    score += product;
  }
  return score;
}

// A classifying regression model's probabilities: the soft-max over its
// tables, or the logistic of the first table with the second its rest.
std::vector<double> linkedProbabilities(const xmlNode* regression,
                                        const std::map<std::string, double>& row) {
  // The row may hold input fields, as for the discriminant, or margins computed by earlier
  // segments, as for the boosted models. Either way its keys must match the predictor names in the
  // tables.
  std::vector<double> scores;
  for (const xmlNode* table : children(regression, "RegressionTable"))
    scores.push_back(regressionScore(table, row));
  // Only the first table's score counts for the logit; a score of 0 gives 0.5 for both classes.
  // The second probability is the remainder, whatever its table holds.
  if (attribute(regression, "normalizationMethod") == "logit") {
    const double first = 1.0 / (1.0 + std::exp(-scores[0]));
    return {first, 1.0 - first};
  }
  EXPECT_EQ(attribute(regression, "normalizationMethod"), "softmax");
  double total = 0.0;
  // Stores the exponential and adds it to the total in one step; the next loop divides by the
  // finished total.
  for (double& score : scores) total += score = std::exp(score);
  for (double& score : scores) score /= total;
  return scores;
}

// A margin: a regression model, or the sum of its segments' trees.
double marginValue(const xmlNode* segment, const std::map<std::string, double>& row) {
  // Takes the element that directly holds the margin's model: the PMML root for a regression, a
  // Segment for one class of a chain. A linear booster has a RegressionModel there, a tree booster
  // a nested MiningModel whose tree scores are added up, not averaged.
  if (!children(segment, "RegressionModel").empty())
    return regressionScore(child(child(segment, "RegressionModel"), "RegressionTable"), row);
  double sum = 0.0;
  for (const std::string& score : segmentScores(child(segment, "MiningModel"), row))
    sum += std::stod(score);
  return sum;
}

// A quadratic discriminant's class score is a polynomial of degree two, so it fits regression
// tables with product terms, and the softmax over those tables must equal the posteriors. The
// second half checks that the reader recovers the products.
TEST(SupervisedPmmlTest, QuadraticDiscriminantScoresAreRegressionsWithProducts) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn labels = neighbourLabels();
  Classification::DiscriminantAnalysis::Estimator estimator;
  estimator.setQuadratic(true);
  const Classification::DiscriminantAnalysis::Model fitted = estimator.fit(X, labels);
  const Document document = parsed(fitted.toPMML());
  const xmlNode* regression = model(document, "RegressionModel");
  ASSERT_NE(regression, nullptr);
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  const DataFrame posteriors = fitted.posteriorProbabilities(queries);
  for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
    const std::vector<double> probabilities = linkedProbabilities(
        regression, {{"a", queries(row, 0).toDouble()}, {"b", queries(row, 1).toDouble()}});
    // Table k is compared with posterior column k, so the tables must be written in the order of
    // the classes.
    for (std::size_t k = 0; k < 2; ++k)
      EXPECT_NEAR(probabilities[k], posteriors(row, k).toDouble(), 1e-12) << row;
  }
  // The products read back: x'Qx over the two columns.
  const PmmlRegression read = readRegressionPmml(fitted.toPMML());
  ASSERT_EQ(read.tables.size(), 2u);
  // With two columns the quadratic form has three distinct products: a with a, a with b, and b
  // with b. The middle one pairs columns 0 and 1.
  ASSERT_EQ(read.tables[0].products.size(), 3u);
  EXPECT_EQ(read.tables[0].products[1].first, 0u);
  EXPECT_EQ(read.tables[0].products[1].second, 1u);
}

// XGBoost's boosters: trees summing to a margin (a regression's prediction,
// or a class's margin chained into the link) or linear margins.
TEST(SupervisedPmmlTest, BoostedMarginsReproduceTheEngine) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn twoClasses = neighbourLabels();
  const DataFrameColumn threeClasses(
      L"label", StringVector({L"lo", L"lo", L"mid", L"hi", L"hi", L"hi", L"mid", L"hi", L"mid"}));
  const DataFrameColumn targets = neighbourTargets();
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {0.2, 6.1, 3.0, 4.0}}, {L"b", {0.4, 5.2, 3.0, 2.5}}});
  // Both boosters go through the same checks; marginValue tells from the elements whether a margin
  // is a sum of trees or a linear formula.
  for (const wchar_t* booster : {L"gbtree", L"gblinear"}) {
    const WString settings = L"{\"numWeakLearners\": 7, \"maxNumLevels\": 2, \"booster\": \"" +
                             WString(booster) + L"\"}";
    Regression::Boosting::Estimator regressor;
    regressor.fromKelvoString(settings);
    Classification::Boosting::Estimator binary;
    binary.fromKelvoString(settings);
    // The logistic method needs a single margin for two classes, which leads to a chain of two
    // segments: that margin and the link.
    binary.setMethod(Classification::Boosting::MethodType::Logistic);
    Classification::Boosting::Estimator softmax;
    softmax.fromKelvoString(settings);
    // Two classes by the soft-max keep a margin per class.
    const std::vector<BoostedModel> fitted{regressor.fit(X, targets), binary.fit(X, twoClasses),
                                           softmax.fit(X, threeClasses),
                                           softmax.fit(X, twoClasses)};
    for (const BoostedModel& boosted : fitted) {
      SCOPED_TRACE(toUtf8(booster));
      const Document document = parsed(boosted.toPMML());
      const xmlNode* root = xmlDocGetRootElement(document.get());
      const DataFrame predicted = boosted.predict(queries);
      const DataFrame posteriors = boosted.posteriorProbabilities(queries);
      for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
        const std::map<std::string, double> values{{"a", queries(row, 0).toDouble()},
                                                   {"b", queries(row, 1).toDouble()}};
        // A regression has no link, so the margin found directly below the root already is the
        // prediction. XGBoost computes in single precision, hence the wider tolerances in this
        // test than the 1e-12 used elsewhere.
        if (!boosted.isClassifier()) {
          EXPECT_NEAR(marginValue(root, values), predicted(row, 0).toDouble(), 1e-4) << row;
          continue;
        }
        const xmlNode* chain = child(model(document, "MiningModel"), "Segmentation");
        EXPECT_EQ(attribute(chain, "multipleModelMethod"), "modelChain");
        const std::vector<const xmlNode*> segments = children(chain, "Segment");
        std::map<std::string, double> margins;
        // The last segment is the link and is left out. Writing k + 1 < size() avoids the unsigned
        // wrap of size() - 1 on an empty list. The names margin0, margin1 and so on must match the
        // fields the link's tables refer to, or row.at throws.
        for (std::size_t k = 0; k + 1 < segments.size(); ++k)
          margins["margin" + std::to_string(k)] = marginValue(segments[k], values);
        const std::vector<double> probabilities =
            linkedProbabilities(child(segments.back(), "RegressionModel"), margins);
        // Read back, the chain gives the engine's probabilities.
        const DataFrame read =
            supervisedModelFromPMML(boosted.toPMML())->posteriorProbabilities(queries);
        // Guards the comparison by column index that follows.
        ASSERT_EQ(read.getColNames(), posteriors.getColNames());
        for (std::size_t c = 0; c < read.getNumCols(); ++c)
          EXPECT_NEAR(read(row, c).toDouble(), posteriors(row, c).toDouble(), 1e-5)
              << row << " " << c;
        // The link's tables come in the classes' order, the second class
        // first for the logistic link.
        for (std::size_t k = 0; k < probabilities.size(); ++k) {
          // Two segments mean one margin, the logistic case, where table 0 belongs to column 1 and
          // table 1 to column 0. With a margin per class there are at least three segments, and
          // tables and columns run in step.
          const std::size_t column = segments.size() == 2 ? 1 - k : k;
          EXPECT_NEAR(probabilities[k], posteriors(row, column).toDouble(), 1e-5)
              << row << " " << k;
        }
      }
    }
  }
}

// Boosting other learners: their own models as weighted segments (a
// regression's start a tree of one leaf).
TEST(SupervisedPmmlTest, BoostedEnsemblesWeighTheirLearners) {
  const DataFrame X = neighbourRows();
  const DataFrameColumn labels = neighbourLabels();
  const DataFrameColumn targets = neighbourTargets();
  Classification::KNearestNeighbors::Estimator classNeighbours;
  classNeighbours.setNumNeighbors(3);
  Classification::Boosting::Estimator classes;
  // The base estimator replaces the boosters of the previous test by nearest neighbours; three
  // rounds are requested here and in the regression.
  classes.setBaseEstimator(classNeighbours).setNumWeakLearners(3);
  Regression::KNearestNeighbors::Estimator numberNeighbours;
  numberNeighbours.setNumNeighbors(2);
  Regression::Boosting::Estimator numbers;
  numbers.setBaseEstimator(numberNeighbours).setNumWeakLearners(3).setStepSize(0.5);
  for (const BoostedModel& boosted : {classes.fit(X, labels), numbers.fit(X, targets)}) {
    const Document document = parsed(boosted.toPMML());
    const xmlNode* segmentation = child(model(document, "MiningModel"), "Segmentation");
    EXPECT_EQ(attribute(segmentation, "multipleModelMethod"),
              boosted.isClassifier() ? "weightedMajorityVote" : "weightedSum");
    const std::vector<const xmlNode*> segments = children(segmentation, "Segment");
    // The expected count comes from the fitted model's own number of learners, not from the three
    // requested. A regression adds one segment for its starting value.
    ASSERT_EQ(segments.size(), static_cast<std::size_t>(boosted.getNumWeakLearners()) +
                                   (boosted.isClassifier() ? 0 : 1));
    for (const xmlNode* segment : segments) EXPECT_GT(number(segment, "weight"), 0.0);
    if (!boosted.isClassifier()) {
      // Exact comparison works because 0.5 has an exact binary form. The step size is carried by
      // the segment's weight, so the learner's own predictions stay unscaled in the document.
      EXPECT_EQ(number(segments[0], "weight"), 0.5);
      // The starting value is the last segment. An empty row suffices because a lone leaf tests no
      // field, and its score is the mean of the nine targets, 44.5 / 9, about 4.944.
      EXPECT_NEAR(std::stod(treeScore(child(child(segments.back(), "TreeModel"), "Node"), {})),
                  44.5 / 9.0, 1e-12);
    }
  }
}

// When a scaler is passed to toPMML, the document takes raw fields and derives the rescaled ones.
// The test checks where the derived fields are placed, which names the models use, and that an
// ensemble still scores as fitted.
TEST(SupervisedPmmlTest, ScalerFieldsComeFirst) {
  const DataFrame X = neighbourRows();
  const Scaler::Model scaler = Scaler::Estimator().fit(X);
  Regression::KNearestNeighbors::Estimator regressor;
  regressor.setNumNeighbors(2);
  // The model is fitted on rescaled rows, just as the document will feed it. Constant targets do,
  // since only the structure is examined here.
  const Regression::KNearestNeighbors::Model fitted = regressor.fit(
      scaler.transform(X), DataFrameColumn(L"t", Vector(std::vector<double>(9, 1.0))));
  const Document document = parsed(fitted.toPMML(scaler));
  const xmlNode* knn = model(document, "NearestNeighborModel");
  ASSERT_NE(knn, nullptr);
  // The element functions skip white space between tags, which plain child and next pointers would
  // not. They take non-const nodes, hence the casts, but nothing is modified.
  const xmlNode* first = xmlFirstElementChild(const_cast<xmlNode*>(knn));
  EXPECT_TRUE(named(first, "MiningSchema"));
  EXPECT_TRUE(named(xmlNextElementSibling(const_cast<xmlNode*>(first)), "LocalTransformations"));
  std::vector<std::string> inputs;
  for (const xmlNode* input : children(child(knn, "KNNInputs"), "KNNInput"))
    inputs.push_back(attribute(input, "field"));
  // The neighbours must be searched on the rescaled fields. With the raw names here, distances
  // would be taken between raw queries and rescaled training rows.
  EXPECT_EQ(inputs, (std::vector<std::string>{"normalized(a)", "normalized(b)"}));

  // An ensemble's trees read the rescaled fields through their own schemas.
  Regression::Bagging::Estimator bagging;
  bagging.setNumWeakLearners(3);
  const BaggedModel ensemble =
      bagging.fit(scaler.transform(X),
                  DataFrameColumn(L"t", Vector(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9})));
  const Document ensembleDocument = parsed(ensemble.toPMML(scaler));
  const xmlNode* mining = model(ensembleDocument, "MiningModel");
  ASSERT_NE(mining, nullptr);
  std::vector<std::string> outer;
  for (const xmlNode* field : children(child(mining, "MiningSchema"), "MiningField"))
    outer.push_back(attribute(field, "name"));
  // The outer schema lists what a caller supplies, so it keeps the raw names, while the trees'
  // schemas below list the derived fields on which their splits were learned.
  EXPECT_EQ(outer, (std::vector<std::string>{"a", "b", "predictions"}));
  for (const xmlNode* segment : children(child(mining, "Segmentation"), "Segment")) {
    std::vector<std::string> inner;
    for (const xmlNode* field :
         children(child(child(segment, "TreeModel"), "MiningSchema"), "MiningField"))
      inner.push_back(attribute(field, "name"));
    EXPECT_EQ(inner, (std::vector<std::string>{"normalized(a)", "normalized(b)", "predictions"}));
  }
  const DataFrame queries = vexaro_test::numbers({{L"a", {0.2, 6.1}}, {L"b", {0.4, 5.2}}});
  // The queries are rescaled by hand because segmentScores does not evaluate LocalTransformations.
  // The map keys must be the derived names, as the trees' predicates look them up.
  const DataFrame scaled = scaler.transform(queries);
  const DataFrame predicted = ensemble.predict(scaled);
  for (std::size_t row = 0; row < queries.getNumRows(); ++row) {
    double sum = 0.0;
    for (const std::string& score :
         segmentScores(mining, {{"normalized(a)", scaled(row, 0).toDouble()},
                                {"normalized(b)", scaled(row, 1).toDouble()}}))
      sum += std::stod(score);
    // The average over the three weak learners set above, compared with the prediction for the
    // same rescaled row.
    EXPECT_NEAR(sum / 3, predicted(row, 0).toDouble(), 1e-12) << row;
  }
}

}  // namespace supervised_pmml
