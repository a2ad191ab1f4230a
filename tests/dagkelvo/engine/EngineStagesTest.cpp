// Optimization, simulation and calculation stages of workflows, run
// through the optimisation engine: their stage documents, result tables in
// the result database, result index and metrics.

#include "dagkelvo/engine/EngineStages.h"
#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace DAG::Kelvo;
using web::json::value;

namespace {

// A workflow text solved into a result document in a folder of its own.
struct Flow {
  explicit Flow(const std::string& text) {
    const auto modelPath = folder.path() / "model.kelvo";
    std::ofstream(modelPath) << text;
    engine.model = modelPath.wstring();
    engine.resultJSONFile = (folder.path() / "result.json").wstring();
  }
  void useDatabase() {
    engine.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
    engine.resultDBFile = (folder.path() / "results.db").wstring();
  }
  value solve() {
    engine.solve();
    return document();
  }
  value solve(const std::wstring& stage) {
    engine.solve(stage);
    return document();
  }
  value document() const {
    return value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile)));
  }
  kelvo::test::TempDirectory folder;
  IModeler engine;
};

std::string members(const value& object) {
  std::string names;
  for (const auto& member : object.as_object()) names += (names.empty() ? "" : ",") + member.first;
  return names;
}

const char* const kCalculationFlow = R"M({
  flowName: "calc",
  Calc: {
    modelType: "calculation",
    outputResults: {x: {finalValue: []}},
    data: {price: {value: 2.5}, units: {value: 4}},
    formulas: {x: {formula: "=price*units"}, label: {formula: "=\"a\"&\"b\""}}
  }
})M";

const char* const kOptimizationFlow = R"M({
  flowName: "mix",
  Mix: {
    modelType: "optimization",
    outputResults: {x: {finalValue: [], dualValue: []}, c: {slackValue: []}},
    variables: {x: {value: 0, lower: 0, upper: 3}, y: {value: 0, lower: 0}},
    constraints: {c: {formula: "=x + y", upper: 4}},
    objective: {name: "profit", formula: "=3*x + 2*y", sense: "max"}
  },
  Sim: {
    modelType: "simulation",
    outputResults: {demand: {trials: [], percentiles: []}, profit: {finalValue: []}},
    data: {price: {value: 12}},
    uncertainVariables: {demand: {formula: "=QorNormal(100,10)"}},
    uncertainFunctions: {profit: {formula: "=demand*price-800"}},
    engineSettings: {trials: 5, seed: 42}
  }
})M";

TEST(EngineStages, Explore) {
  Flow flow(kOptimizationFlow);
  const value document = flow.solve();
  std::cout << document.serialize() << "\n";
}

}  // namespace
