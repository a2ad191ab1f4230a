#pragma once
// A fitted multi-layer perceptron as the model that scores with it, over
// the project's own forward pass (NetworkTrainer.h). A classifier predicts
// the class of its largest output and gives as class probabilities its
// outputs clipped at 0 and scaled to sum to 1 (equal shares when none is
// above 0); a regressor predicts its one output. The network is kept as
// its trainer's text (TrainedNetworkModel, whose JSON document holds the
// text as "engine") or as the layers of a PMML NeuralNetwork
// (PmmlNetworkModel, whose JSON document holds its PMML as "pmml").

#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Supervised.h"

#include <string>
#include <vector>

namespace Vexaro {

class NetworkModel : public Supervised::Modelable {
 public:
  NetworkModel(StringVector colNames, StringVector classes);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  // The network's outputs per row: one per class, or the one number.
  virtual std::vector<std::vector<double>> networkOutputs(const DataFrame& features) const = 0;

 protected:
  const StringVector& networkColNames() const { return colNames_; }
  const StringVector& networkClasses() const { return classes_; }
  // Throws unless the network has an input per column and an output per
  // class (one for a regressor).
  void checkShape(std::size_t inputs, std::size_t outputs) const;

 private:
  StringVector colNames_;
  StringVector classes_;  // empty for a regressor
};

class TrainedNetworkModel : public NetworkModel {
 public:
  VEXARO_MODEL_NAMED_AS(TrainedNetworkModel)
  // A text that holds no network of the columns and classes throws.
  TrainedNetworkModel(StringVector colNames, StringVector classes, std::string networkText);

  std::vector<std::vector<double>> networkOutputs(const DataFrame& features) const override;

 protected:
  const std::string& networkText() const { return networkText_; }
  // A NeuralNetwork computing the outputs, for every activation (a leaky
  // rectifier as a pair of rectifiers).
  WString modelPMML() const override;

 private:
  WString modelJSON() const override;

  std::string networkText_;
};

// Each layer applies its activation ("identity", "tanh", "Gauss",
// "rectifier" or "logistic") to its neurons' sums, then its normalization
// (none or "softmax"); the last layer's neurons are the outputs. Its PMML
// is the network written again; its JSON document holds that PMML as
// "pmml" in place of the trainer's text, which the layers do not give back.
class PmmlNetworkModel : public NetworkModel {
 public:
  VEXARO_MODEL_NAMED_AS(PmmlNetworkModel)
  explicit PmmlNetworkModel(PmmlNeuralNetwork network);

  std::vector<std::vector<double>> networkOutputs(const DataFrame& features) const override;

 private:
  WString modelJSON() const override;
  WString modelPMML() const override;

  PmmlNeuralNetwork network_;
};

}  // namespace Vexaro
