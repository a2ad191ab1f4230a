/*
 * Turns the class probabilities of a concrete classifier into labels, tables and documents. The
 * concrete model supplies classProbabilities; predict passes each of its rows through chosenClass,
 * while posteriorProbabilities lays the same rows out by column. Position ties everything
 * together: entry c of a row, of the priors and of the classes must mean the same class. The facts
 * are checked on construction, and the success rule can change later through the assign methods or
 * the Kelvo text, with the concrete model's settings read last.
 */
#include "platform/vexarosdk/Classification/ClassifierModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Classification {

ClassifierModel::ClassifierModel(ClassifierFacts facts) : facts_(std::move(facts)) { validate(); }

void ClassifierModel::validate() const {
  bool consistent = !facts_.colNames.empty() && facts_.classes.size() >= 2 &&
                    facts_.priors.size() == facts_.classes.size();
  // Written as a demand that must hold, so a NaN prior fails too. A prior of 0 is refused, which
  // means each class needs some share.
  for (double prior : facts_.priors) consistent = consistent && prior > 0.0 && prior <= 1.0;
  if (!consistent)
    throwBadModelInput(
        "A classifier needs columns, two classes or more and a prior for each class.");
}

void ClassifierModel::assignSuccessClass(const WString& className) {
  // The empty name skips the search, since it means that no success class is wanted.
  if (!className.empty() &&
      std::find(facts_.classes.begin(), facts_.classes.end(), className) == facts_.classes.end()) {
    throwBadModelInput("The success class is no class of the model.");
  }
  successClass_ = className;
}

void ClassifierModel::assignSuccessProbability(double probability) {
  // The negated form also turns away NaN, which would make each later comparison with the
  // threshold false.
  if (!(probability > 0.0 && probability < 1.0))
    throwBadModelInput("The success probability must lie between 0 and 1.");
  successProbability_ = probability;
}

// With a success class at 0.4, another at 0.6 and a threshold of 0.3, the success class is chosen
// although it is less probable. At a threshold of 0.5 the other class is chosen.
std::size_t ClassifierModel::chosenClass(const std::vector<double>& probabilities) const {
  const auto success = std::find(facts_.classes.begin(), facts_.classes.end(), successClass_);
  const auto successIndex = static_cast<std::size_t>(success - facts_.classes.begin());
  // The end test guards the index: without a match, successIndex equals the number of classes and
  // lies outside the row.
  if (success != facts_.classes.end() && probabilities[successIndex] >= successProbability_)
    return successIndex;
  // The number of classes serves as "none yet". Since a model has two classes or more, one always
  // remains after the success class is skipped.
  std::size_t best = facts_.classes.size();
  for (std::size_t c = 0; c < probabilities.size(); ++c) {
    // A success class that missed its threshold must not win as the largest: with 0.45 for it
    // against 0.30 and 0.25 and a threshold of 0.5, the class at 0.30 is the answer.
    if (c == successIndex && success != facts_.classes.end()) continue;
    // The strict comparison lets the earlier class win a tie.
    if (best == facts_.classes.size() || probabilities[c] > probabilities[best]) best = c;
  }
  return best;
}

DataFrame ClassifierModel::predict(const DataFrame& features) const {
  StringVector labels;
  for (const std::vector<double>& row : classProbabilities(features))
    labels.push_back(facts_.classes[chosenClass(row)]);
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame ClassifierModel::posteriorProbabilities(const DataFrame& features) const {
  // Computed once and then read column by column, so the model is not evaluated again for each
  // class.
  const std::vector<std::vector<double>> rows = classProbabilities(features);
  DataFrame frame;
  for (std::size_t c = 0; c < facts_.classes.size(); ++c) {
    std::vector<double> column;
    column.reserve(rows.size());
    for (const std::vector<double>& row : rows) column.push_back(row[c]);
    frame.append(DataFrameColumn(facts_.classes[c], Vector(std::move(column))));
  }
  return frame;
}

DataFrame ClassifierModel::priorProbability() const {
  DataFrame frame = textColumnFrame(L"class", facts_.classes);
  frame.append(DataFrameColumn(L"prior", Vector(facts_.priors)));
  return frame;
}

WString ClassifierModel::toKelvo() const {
  web::json::value document = web::json::value::object();
  document["successClass"] = web::json::value::string(toUtf8(successClass_));
  document["successProbability"] = web::json::value::number(successProbability_);
  writeSettings(document);
  return serializedDocument(document);
}

void ClassifierModel::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  WString successClass = successClass_;
  double successProbability = successProbability_;
  settings.read(L"successClass", successClass);
  settings.read(L"successProbability", successProbability);
  // The old values are kept because a later step can throw after the class has already been
  // replaced.
  const WString keptClass = successClass_;
  const double keptProbability = successProbability_;
  // Stays outside the try block because it throws before it assigns, leaving nothing to restore.
  assignSuccessClass(successClass);
  try {
    assignSuccessProbability(successProbability);
    // The handler restores only the two success members, so readSettings has to check its own
    // values before it changes any.
    readSettings(settings);
  } catch (...) {
    successClass_ = keptClass;
    successProbability_ = keptProbability;
    throw;
  }
}

// Holds what training fixed; the success class and probability are not added here but travel in
// toKelvo.
web::json::value ClassifierModel::classifierDocument(const WString& algorithm) const {
  web::json::value document = modelDocument(Kelvo::ModelType::CLASSIFICATION, algorithm, getName(),
                                            getModelName(), facts_.colNames);
  document["classes"] = jsonTexts(facts_.classes);
  document["priors"] = jsonNumbers(facts_.priors);
  document["targetName"] = web::json::value::string(toUtf8(facts_.targetName));
  return document;
}

// Priors and target name are optional in the document. Nothing is validated here; the
// ClassifierModel constructor does that when it receives the facts.
ClassifierFacts classifierFactsOfDocument(const web::json::value& document,
                                          std::vector<double> fallbackPriors) {
  ClassifierFacts facts{documentTexts(document, "colNames"), L"",
                        documentTexts(document, "classes"), std::move(fallbackPriors)};
  if (document.has_field("priors")) facts.priors = documentNumbers(document, "priors");
  if (document.has_field("targetName")) facts.targetName = documentText(document, "targetName");
  return facts;
}

// Indices 0, 0, 1, 0 give shares 0.75 and 0.25. At least one row is needed for the division, and a
// class without rows gets 0, which validate rejects as a prior.
std::vector<double> classShares(const ClassLabels& labels) {
  std::vector<double> shares(labels.classes.size(), 0.0);
  for (int index : labels.indices) ++shares[static_cast<std::size_t>(index)];
  for (double& share : shares) share /= static_cast<double>(labels.indices.size());
  return shares;
}

}  // namespace Vexaro::Classification
