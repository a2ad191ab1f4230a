// solve-models RESULT_FOLDER: the workflow road. Solves model texts with the
// workflow modeler: a linear program, a mixed-integer program and a
// simulation, each a plain model (a model without stages), then a flow of an
// optimization stage and a calculation stage, and reads results back from
// the result file of each run. A text that cannot be read ends with its
// status. Prints one line per result.
#include "dagkelvo/engine/Modeler.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

using DAG::Kelvo::Modeler;

// Kelvo's texts are wide; the terminal takes UTF-8.
std::string narrow(const std::wstring& text) { return std::filesystem::path(text).string(); }

// x is held at 4 and x + y at 6: x = 4, y = 2, gain 16.
const wchar_t* const kLinearProgram = LR"kelvo({
  modelType: "optimization",
  variables: {x: {value: 0, lower: 0, upper: 4}, y: {value: 0, lower: 0}},
  constraints: {c: {formula: "=x + y", upper: 6}},
  objective: {name: "gain", formula: "=3*x + 2*y", sense: "max", finalValue: []}
})kelvo";

// Its relaxation stops at x = 3, y = 1.5 (21); in whole numbers x = 4, y = 0.
const wchar_t* const kMixedIntegerProgram = LR"kelvo({
  modelType: "optimization",
  variables: {x: {value: 0, lower: 0, type: "integer", finalValue: []},
              y: {value: 0, lower: 0, type: "integer", finalValue: []}},
  constraints: {a: {formula: "=6*x + 4*y", upper: 24}, b: {formula: "=x + 2*y", upper: 6}},
  objective: {name: "gain", formula: "=5*x + 4*y", sense: "max", finalValue: []}
})kelvo";

// The takings' mean is 4.5 * E[visitors] * E[share] - 100 = 80.
const wchar_t* const kSimulation = LR"kelvo({
  modelType: "simulation",
  data: {price: {value: 4.5}, rent: {value: 100}},
  uncertainVariables: {visitors: {formula: "=QorTriangular(80, 120, 200)"},
                       share: {formula: "=QorUniform(0.2, 0.4)"}},
  uncertainFunctions: {takings: {formula: "=visitors*share*price - rent", mean: [], stddev: []}},
  engineSettings: {trials: 2000, seed: 7}
})kelvo";

// Plan makes 50 chairs and 20 tables; Report prices the chairs.
const wchar_t* const kFlow = LR"kelvo({
  flowName: "production",
  Plan: {
    modelType: "optimization",
    outputResults: {chairs: {finalValue: []}},
    variables: {chairs: {value: 0, lower: 0}, tables: {value: 0, lower: 0, upper: 30}},
    constraints: {hours: {formula: "=2*chairs + 5*tables", upper: 200},
                  wood: {formula: "=chairs + 4*tables", upper: 130}},
    objective: {name: "profit", formula: "=30*chairs + 90*tables", sense: "max"}
  },
  Report: {
    modelType: "calculation",
    inputParameters: {chairsMade: {value: "Plan.chairs.finalValue"}},
    outputResults: {revenue: {finalValue: []}},
    data: {price: {value: 45}},
    formulas: {revenue: {formula: "=price*chairsMade"}}
  }
})kelvo";

// Runs one model text; its results go to RESULT_FOLDER/NAME.json, from where
// getResult reads them (a flow's inner stages are kept there too).
Modeler solved(const wchar_t* text, const std::wstring& name, const std::filesystem::path& folder) {
  Modeler modeler;
  modeler.setModel(text)
      .setModelSource(Vexaro::Kelvo::ModelText)
      .setResourceID(name)
      .setResultJSONFile((folder / (name + L".json")).wstring())
      .setResultDataStorage(Vexaro::Kelvo::StorageNone)
      .setKeepIntermediateResults(true);
  modeler.solve();
  if (modeler.getStatusCode() != Vexaro::Kelvo::StatusSuccess)
    throw std::runtime_error(narrow(name) + ": " + narrow(modeler.getStatusMessage()));
  return modeler;
}

// The first value of a result frame.
double firstValue(const Vexaro::DataFrame& frame) { return frame(0, 0).toDouble(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: solve-models RESULT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  try {
    for (const auto& [text, name] :
         {std::pair{kLinearProgram, L"lp"}, std::pair{kMixedIntegerProgram, L"mip"}}) {
      Modeler modeler = solved(text, name, folder);
      // The engine that solved it is a member of the result document.
      const std::wstring engine = Modeler::getResultAsJSON(modeler.getResultJSONFile(), L"engine");
      std::cout << narrow(name) << ": engine " << narrow(engine) << ", gain "
                << firstValue(modeler.getResult(L"gain")) << '\n';
    }
    Modeler simulation = solved(kSimulation, L"simulation", folder);
    // A simulation's output keeps its statistics one level down.
    const Vexaro::DataFrame statistics = simulation.getResult(L"takings.statistics");
    std::cout << "simulation: takings mean " << statistics(0, 0).toDouble() << ", stddev "
              << statistics(0, 1).toDouble() << '\n';
    Modeler flow = solved(kFlow, L"flow", folder);
    // An optimization stage's entry is a frame; a calculation stage's entry
    // holds a frame per asked-for value.
    std::cout << "flow: Plan.chairs " << firstValue(flow.getResult(L"Plan", L"chairs"))
              << ", Report.revenue " << firstValue(flow.getResult(L"Report", L"revenue.finalValue"))
              << '\n';
    // A text that cannot be read: the run says so in its status, under the
    // resource's name.
    Modeler broken;
    broken.setModel(L"{modelType: \"optimization\",")
        .setModelSource(Vexaro::Kelvo::ModelText)
        .setResourceID(L"broken")
        .setResultJSONFile((folder / "broken.json").wstring());
    broken.solve();
    std::cout << "broken: status " << broken.getStatusCode() << ", id "
              << narrow(Modeler::getResultAsJSON(broken.getResultJSONFile(), L"status.id")) << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "solve-models: " << e.what() << '\n';
    return 1;
  }
}
