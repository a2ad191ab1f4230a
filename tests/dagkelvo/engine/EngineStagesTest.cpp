// Optimization, simulation and calculation stages of workflows, run
// through the optimisation engine: their stage documents, result tables in
// the result database, result index and metrics.

#include "ScriptedEngine.h"
#include "dagkelvo/engine/EngineStages.h"
#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
    outputResults: {x: {finalValue: [], dualValue: [], dualUpper: []}, c: {slackValue: []}},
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

value stageStatus(const value& document, const char* stage) {
  return document.at(stage).at("status");
}

// A decision stage runs as a calculation stage does.
TEST(EngineStages, DecisionStageRunsAsACalculation) {
  std::string text = kCalculationFlow;
  text.replace(text.find("\"calculation\""), 13, "\"decision\"");
  Flow flow(text);
  const value stage = flow.solve().at("Calc");
  EXPECT_EQ(members(stage), "status,x") << stage.serialize();
  EXPECT_EQ(stage.at("status").at("modelType").as_string(), "decision");
  EXPECT_TRUE(stage.at("status").at("success").as_bool());
}

TEST(EngineStages, CalculationStageWritesTheOutputsItDeclares) {
  Flow flow(kCalculationFlow);
  const value document = flow.solve();
  const value& stage = document.at("Calc");
  EXPECT_EQ(members(stage), "status,x") << stage.serialize();
  EXPECT_EQ(members(stage.at("status")),
            "id,code,codeText,solveTimestamp,solveTime,modelType,success");
  EXPECT_EQ(stage.at("status").at("code").as_integer(), 0);
  EXPECT_EQ(stage.at("status").at("codeText").as_string(), "Calculation finished.");
  EXPECT_EQ(stage.at("status").at("id").as_string().rfind("+Calc+", 0), 0u);
  EXPECT_EQ(stage.at("x").at("finalValue").at("data").serialize(), "[[10]]");
  EXPECT_FALSE(stage.at("x").at("finalValue").has_field("rowNames"));
  EXPECT_EQ(document.at("results").serialize(), R"({"Calc.x":["finalValue"]})");
  EXPECT_EQ(flow.engine.getStageMetrics(L"Calc").calculation.numObservations, 2);
  // Simplified final results are bare values.
  flow.engine.simplifyFinalResults = true;
  EXPECT_EQ(flow.solve().at("Calc").at("x").at("finalValue").serialize(), "10");
}

// A stage calculated twice lists x per calculation and its parameter per
// calculation; the second calculation's error value does not change the
// stage's status, read at the first calculation as in the head.
TEST(EngineStages, ACalculationStageRunTwiceListsEachCalculation) {
  Flow flow(R"M({
    flowName: "calc",
    Calc: {
      modelType: "calculation",
      outputResults: {x: {finalValue: []}},
      data: {p: {formula: "=QorCalcParam(1,0)"}},
      formulas: {x: {formula: "=1/p"}},
      engineSettings: {calculations: 2}
    }
  })M");
  const value stage = flow.solve().at("Calc");
  EXPECT_EQ(members(stage), "status,numCalculations,numExecutedCalculations,parameters,x")
      << stage.serialize();
  EXPECT_EQ(stage.at("status").at("code").as_integer(), 0);
  EXPECT_TRUE(stage.at("status").at("success").as_bool());
  EXPECT_EQ(stage.at("status").at("warnings").serialize(),
            R"(["Calculation 2: The formula 'x' gives #DIV/0!."])");
  EXPECT_EQ(stage.at("parameters").at("colNames").serialize(), R"(["calculationIndex","p"])");
  const value& calculations = stage.at("x").at("finalValue").at("data");
  EXPECT_EQ(members(calculations), "Calculation 1,Calculation 2");
  EXPECT_EQ(calculations.at("Calculation 1").at("data").serialize(), "[[1]]");
  EXPECT_EQ(calculations.at("Calculation 2").at("data").serialize(), "[[null]]");
}

TEST(EngineStages, OptimizationStageWritesTheRequestedValuesOfItsElements) {
  Flow flow(kOptimizationFlow);
  const value document = flow.solve(L"Mix");
  const value& stage = document.at("Mix");
  EXPECT_EQ(members(stage), "status,engine,x,c") << stage.serialize();
  EXPECT_EQ(stage.at("engine").as_string(), "Clp");
  EXPECT_EQ(stage.at("status").at("codeText").as_string(), "Optimal solution found.");
  EXPECT_EQ(stage.at("x").at("colNames").serialize(), R"(["finalValue","dualValue","dualUpper"])");
  // x sits at its upper bound 3, worth 1 more per unit than y.
  EXPECT_EQ(stage.at("x").at("data").serialize(), "[[3],[1],[1]]");
  EXPECT_EQ(stage.at("c").at("colNames").serialize(), R"(["slackValue"])");
  EXPECT_EQ(document.at("results").serialize(),
            R"({"Mix.c":["slackValue"],"Mix.x":["dualUpper","dualValue","finalValue"]})");
  const OptimizationMetrics& metrics = flow.engine.getStageMetrics(L"Mix").optimization;
  EXPECT_EQ(metrics.numVariables, 2);
  EXPECT_EQ(metrics.numIntegerVariables, 0);
  EXPECT_EQ(metrics.numFunctions, 2);
}

TEST(EngineStages, CalculationOnlyOptimizationWritesCurrentValuesWithoutEngine) {
  Flow flow(kOptimizationFlow);
  flow.engine.calculationOnly = true;
  const value stage = flow.solve(L"Mix").at("Mix");
  EXPECT_EQ(members(stage), "status,x") << stage.serialize();
  EXPECT_EQ(stage.at("x").at("colNames").serialize(), R"(["currentValue"])");
  EXPECT_DOUBLE_EQ(stage.at("x").at("data").at(0).at(0).as_double(), 0);
}

TEST(EngineStages, SimulationStageWritesTrialsAndPercentilesButNoFinalValues) {
  Flow flow(kOptimizationFlow);
  const value document = flow.solve(L"Sim");
  const value& stage = document.at("Sim");
  EXPECT_EQ(members(stage), "status,demand") << stage.serialize();
  EXPECT_EQ(members(stage.at("demand")), "trials,percentiles");
  const value& trials = stage.at("demand").at("trials");
  EXPECT_EQ(trials.at("colNames").serialize(), R"(["Trial","demand"])");
  EXPECT_EQ(trials.at("data").at(0).size(), 5u);
  EXPECT_EQ(stage.at("demand").at("percentiles").at("data").at(0).size(), 99u);
  EXPECT_EQ(document.at("results").serialize(),
            R"({"Sim.demand.percentiles":[],"Sim.demand.trials":[]})");
  const auto& metrics = flow.engine.getStageMetrics(L"Sim").simulation;
  EXPECT_EQ(metrics.numUncertainVariables, 1);
  EXPECT_EQ(metrics.numUncertainFunctions, 1);
}

// A packet given to the run is a data entry of its name in the stage's
// model, so the stage draws its trials from the packet.
TEST(EngineStages, SipModelsAreDataEntriesOfTheirNames) {
  Flow flow(R"M({
    flowName: "sip",
    Sim: {
      modelType: "simulation",
      outputResults: {demand: {trials: []}},
      uncertainVariables: {demand: {formula: "=QorSIP(packet)"}},
      uncertainFunctions: {twice: {formula: "=demand*2"}},
      engineSettings: {trials: 7, seed: 1}
    }
  })M");
  // Five one-byte values 0, 10, 20, 30, 255 scaled into [0, 255], mean 63.
  flow.engine.sipModels[L"packet"] =
      L"<dist avg=\"63\" min=\"0\" max=\"255\" count=\"5\" type=\"single\" ver=\"1.1\">AAoUHv8=";
  const value document = flow.solve(L"Sim");
  EXPECT_EQ(stageStatus(document, "Sim").at("code").as_integer(), 0) << document.serialize();
  const value& trials = document.at("Sim").at("demand").at("trials");
  EXPECT_EQ(trials.at("data").at(1).serialize(), "[0,10,20,30,255,0,10]");
}

// The model's header sets the response format when the model is read; the
// format asked afterwards holds for the next runs.
TEST(EngineStages, ResponseFormatsOfTheStageKinds) {
  Flow optimization(kOptimizationFlow);
  optimization.solve(L"Mix");
  optimization.engine.responseFormat = static_cast<Vexaro::Kelvo::ResponseFormatType>(3);
  const value status = stageStatus(optimization.solve(L"Mix"), "Mix");
  EXPECT_EQ(status.at("code").as_integer(), 400) << status.serialize();
  EXPECT_EQ(status.at("codeText").as_string(),
            "XML response format can only be used for Excel models.");
  Flow calculation(kCalculationFlow);
  calculation.solve();
  calculation.engine.responseFormat = static_cast<Vexaro::Kelvo::ResponseFormatType>(3);
  const value stage = calculation.solve().at("Calc");
  EXPECT_EQ(members(stage), "status,x") << stage.serialize();
}

// Standalone models of each kind, asking for their results in their entries.
const char* const kStandaloneOptimization = R"M({
  modelType: "optimization",
  variables: {x: {value: 0, lower: 0, upper: 3, finalValue: []}, y: {value: 0, lower: 0}},
  constraints: {c: {formula: "=x + y", upper: 4}},
  objective: {profit: {formula: "=3*x + 2*y", sense: "max", finalValue: []}}
})M";
const char* const kStandaloneSimulation = R"M({
  modelType: "simulation",
  uncertainVariables: {demand: {formula: "=QorNormal(100,10)", trials: []}},
  uncertainFunctions: {profit: {formula: "=demand*12-800", mean: []}},
  engineSettings: {trials: 5, seed: 42}
})M";
const char* const kStandaloneCalculation = R"M({
  modelType: "calculation",
  data: {price: {value: 2.5}},
  formulas: {x: {formula: "=price*4", finalValue: []}}
})M";

// Response format 2: the stage writes the document that format 1 answers
// with as the result file and keeps a status of code and text.
TEST(EngineStages, ResponseFormatTwoWritesTheStageDocumentAsTheResultFile) {
  const struct {
    const char* model;
    const char* members;
    const char* codeText;
  } cases[] = {
      {kStandaloneOptimization, "status,results,engine,x,profit", "Optimal solution found."},
      {kStandaloneSimulation, "status,results,demand,profit", "Simulation finished."},
      {kStandaloneCalculation, "status,results,x", "Calculation finished."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    Flow flow(c.model);
    flow.engine.responseFormat = Vexaro::Kelvo::ResponseWithResults;
    flow.engine.solve();
    EXPECT_TRUE(flow.engine.success) << Vexaro::toUtf8(flow.engine.statusMessage);
    const value file = flow.document();
    EXPECT_EQ(members(file), c.members) << file.serialize();
    EXPECT_EQ(file.at("status").at("codeText").as_string(), c.codeText);
    const StageMetrics& metrics = flow.engine.stageMetrics.at(L"");
    EXPECT_EQ(Vexaro::toUtf8(metrics.iStatusText), c.codeText);
    EXPECT_EQ(metrics.statusCode, file.at("status").at("code").as_integer());
  }
  Flow optimization(kStandaloneOptimization);
  optimization.engine.responseFormat = Vexaro::Kelvo::ResponseWithResults;
  optimization.engine.solve();
  EXPECT_DOUBLE_EQ(optimization.document().at("profit").at("data").at(0).at(0).as_double(), 11);
}

// A stage that fails in format 2 leaves the file with what could be made
// and the failure's status; a file that cannot be written ends the run with
// the engine's exception.
TEST(EngineStages, ResponseFormatTwoFailures) {
  Flow failing(R"M({modelType: "optimization", variables: {x: {value: 0, lower: 2, upper: 1}},
                    objective: {p: {formula: "=x", sense: "max"}}})M");
  failing.engine.responseFormat = Vexaro::Kelvo::ResponseWithResults;
  failing.engine.solve();
  EXPECT_FALSE(failing.engine.success);
  const value status = failing.document().at("status");
  EXPECT_FALSE(status.at("success").as_bool()) << status.serialize();
  EXPECT_EQ(status.at("code").as_integer(), failing.engine.stageMetrics.at(L"").statusCode);

  Flow unwritable(kStandaloneCalculation);
  unwritable.engine.responseFormat = Vexaro::Kelvo::ResponseWithResults;
  unwritable.engine.resultJSONFile = (unwritable.folder.path() / "none" / "result.json").wstring();
  try {
    unwritable.engine.solve();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
  }
}

// Format 3 is for workbook models: a stage of model text refuses it.
TEST(EngineStages, ResponseFormatThreeIsRefusedForModelText) {
  for (const char* model : {kStandaloneOptimization, kStandaloneSimulation}) {
    Flow flow(model);
    // Reading the model sets the format; the one asked afterwards holds.
    flow.engine.solve();
    std::filesystem::remove(std::wstring(flow.engine.resultJSONFile));
    flow.engine.responseFormat = static_cast<Vexaro::Kelvo::ResponseFormatType>(3);
    flow.engine.solve();
    EXPECT_FALSE(flow.engine.success);
    const StageMetrics& metrics = flow.engine.stageMetrics.at(L"");
    EXPECT_EQ(metrics.statusCode, 400);
    EXPECT_EQ(metrics.iStatusText, L"XML response format can only be used for Excel models.");
    EXPECT_FALSE(std::filesystem::exists(std::wstring(flow.engine.resultJSONFile)));
  }
}

// Response format 3 over the model forms: a workbook or program that runs
// answers with its XML result document; a workbook, program or text whose
// problem fails to load leaves the XML document of the failure; a text that
// runs refuses the format. The format is asked after the model was read.
TEST(EngineStages, ResponseFormatThreeOfEachModelForm) {
  using kelvo::test::SketchSheet;
  const struct {
    const char* name;
    const char* file;  // the model file's name in the folder
    std::function<void(const std::filesystem::path&)> write;
    bool workbookDriver;  // solveExcelOrLPMPS, else solve
    bool success;
    std::int32_t code;     // of the stage's status
    const char* codeText;  // a part of it
    const char* xmlPart;   // of the XML result document; null: none is written
  } cases[] = {
      {"a workbook that runs", "book.xlsx",
       [](const std::filesystem::path& path) {
         kelvo::test::writeWorkbook(path, {{SketchSheet{"S",
                                                        {{"A1", "0"},
                                                         {"A2", "=3*A1"},
                                                         {"B1", "=QorVar(A1,0,4)"},
                                                         {"B2", "=QorObj(A2,\"max\")"}}}},
                                           {},
                                           {}});
       },
       true, true, 0, "", "<number name=\"code\">0</number>"},
      {"a workbook that fails to load", "book.xlsx",
       [](const std::filesystem::path& path) { std::ofstream(path) << "no workbook"; }, true, false,
       1, "is neither a workbook nor", "<boolean name=\"success\">false</boolean>"},
      {"a program that runs", "mix.lp",
       [](const std::filesystem::path& path) {
         std::ofstream(path) << "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\n"
                                "Bounds\n x <= 3\nEnd\n";
       },
       true, true, 0, "", "<object name=\"profit\">"},
      {"a program that fails to load", "mix.lp",
       [](const std::filesystem::path& path) { std::ofstream(path) << "Maximize\n 3 x +\n"; }, true,
       false, 1, "is no LP file", "<string name=\"codeText\">The file"},
      {"a text that fails to load", "model.kelvo",
       [](const std::filesystem::path& path) {
         std::ofstream(path) << R"M({modelType: "optimization", variables: {x: {value: 0}},
                                   objective: {p: {formula: "=3*x+", sense: "max"}}})M";
       },
       false, false, 0, "", "<boolean name=\"success\">false</boolean>"},
      {"a text that runs", "model.kelvo",
       [](const std::filesystem::path& path) { std::ofstream(path) << kStandaloneOptimization; },
       false, false, 400, "XML response format can only be used for Excel models.", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kelvo::test::TempDirectory folder;
    const auto model = folder.path() / c.file;
    c.write(model);
    IModeler engine;
    engine.model = model.wstring();
    engine.resultJSONFile = (folder.path() / "result.xml").wstring();
    const auto run = [&] {
      if (c.workbookDriver)
        engine.solveExcelOrLPMPS(L"");
      else
        engine.solve();
    };
    run();
    std::filesystem::remove(std::wstring(engine.resultJSONFile));
    engine.responseFormat = static_cast<Vexaro::Kelvo::ResponseFormatType>(3);
    ASSERT_NO_THROW(run());
    EXPECT_EQ(engine.success, c.success);
    const StageMetrics& metrics = engine.stageMetrics.at(L"");
    if (c.code != 0) {
      EXPECT_EQ(metrics.statusCode, c.code);
    }
    EXPECT_NE(Vexaro::toUtf8(metrics.iStatusText).find(c.codeText), std::string::npos)
        << Vexaro::toUtf8(metrics.iStatusText);
    const bool written = std::filesystem::exists(std::wstring(engine.resultJSONFile));
    ASSERT_EQ(written, c.xmlPart != nullptr);
    if (!written) continue;
    const std::string xml = Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile));
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resultDocument>", 0), 0u)
        << xml;
    EXPECT_NE(xml.find(c.xmlPart), std::string::npos) << xml;
    // The failure the document reports is the run's own.
    if (!c.success) {
      EXPECT_NE(xml.find(Vexaro::toUtf8(metrics.iStatusText)), std::string::npos) << xml;
    }
  }
}

// Workbook models run as the kind their cells declare, answering with the
// stage document or, in response format 3, with the XML result document
// (a calculation answers format 3 as format 1); a workbook that declares
// nothing is an invalid model type.
TEST(EngineStages, WorkbookModelsRunAsTheirKindAndAnswerInXml) {
  using kelvo::test::SketchSheet;
  const struct {
    SketchSheet sheet;
    const char* kind;
    const char* xmlPart;  // of the XML result document; null: none is written
  } cases[] = {
      {{"S",
        {{"A1", "0"}, {"A2", "=3*A1"}, {"B1", "=QorVar(A1,0,4)"}, {"B2", "=QorObj(A2,\"max\")"}}},
       "optimization",
       "<object name=\"S_A1\"><string name=\"objectType\">dataFrame</string>"},
      {{"S",
        {{"A1", "=QorNormal(5,1)"},
         {"A2", "=QorOutput(A1*2)"},
         {"C1", "=QorModel(\"trials\",100)"}}},
       "simulation",
       "<object name=\"S_A2\"><object name=\"statistics\">"},
      {{"S", {{"A1", "2"}, {"A2", "=A1*3"}}}, "calculation", nullptr},
  };
  for (const auto& c : cases) {
    kelvo::test::TempDirectory folder;
    const auto book = folder.path() / "book.xlsx";
    kelvo::test::writeWorkbook(book, {{c.sheet}, {}, {}});
    IModeler engine;
    engine.model = book.wstring();
    engine.resultJSONFile = (folder.path() / "result.json").wstring();
    engine.solveExcelOrLPMPS(L"");
    const std::string text = Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile));
    const value document = value::parse(text);
    EXPECT_EQ(document.at(U("status")).at(U("modelType")).as_string(), c.kind) << text;
    EXPECT_TRUE(engine.success) << text;

    engine.responseFormat = static_cast<Vexaro::Kelvo::ResponseFormatType>(3);
    std::filesystem::remove(std::wstring(engine.resultJSONFile));
    engine.solveExcelOrLPMPS(L"");
    EXPECT_TRUE(engine.success);
    if (!c.xmlPart) {
      EXPECT_FALSE(std::filesystem::exists(std::wstring(engine.resultJSONFile)));
      continue;
    }
    const std::string xml = Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile));
    EXPECT_EQ(
        xml.rfind(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resultDocument><object name=\"status\">",
            0),
        0u)
        << xml;
    EXPECT_NE(xml.find(c.xmlPart), std::string::npos) << xml;
  }
  kelvo::test::TempDirectory folder;
  const auto book = folder.path() / "data.xlsx";
  kelvo::test::writeWorkbook(book, {{SketchSheet{"S", {{"A1", "1"}}}}, {}, {}});
  IModeler engine;
  engine.model = book.wstring();
  engine.resultJSONFile = (folder.path() / "result.json").wstring();
  engine.solveExcelOrLPMPS(L"");
  EXPECT_FALSE(engine.success);
  EXPECT_EQ(engine.stageMetrics.at(L"").iStatusText, L"Invalid or unknown model type.");
}

TEST(EngineStages, AnUnknownModelTypeFailsTheStage) {
  Flow flow(kCalculationFlow);
  flow.engine.modelType = L"bogus";
  const value status = stageStatus(flow.solve(), "Calc");
  EXPECT_EQ(status.at("code").as_integer(), 400);
  EXPECT_EQ(status.at("codeText").as_string(), "Invalid or unknown model type.");
  EXPECT_EQ(flow.engine.statusCode, -1);
}

TEST(EngineStages, RuntimeParameterValuesSplitAtTheFirstDot) {
  const struct {
    const wchar_t* value;
    const wchar_t* repository;
    const wchar_t* address;
  } cases[] = {{L"p.a.x", L"p", L"a.x"}, {L"whole", L"whole", L"whole"}, {L".x", L"", L"x"},
               {L"p.", L"p", L""}};
  for (const auto& c : cases) {
    const RuntimeParameterSource source = splitRuntimeParameterValue(c.value);
    EXPECT_EQ(source.repository, c.repository) << Vexaro::toUtf8(c.value);
    EXPECT_EQ(source.address, c.address) << Vexaro::toUtf8(c.value);
  }
}

}  // namespace

namespace {

TEST(EngineStages, DiagnosisOfEachStageKind) {
  Flow flow(kOptimizationFlow);
  EXPECT_THROW(flow.engine.diagnose(L""), DiagnosticsNotAvailable);
  try {
    flow.engine.diagnose(L"");
  } catch (const DiagnosticsNotAvailable& e) {
    EXPECT_STREQ(e.what(),
                 "Diagnostics is not available for multi-stage flows. Please select a stage.");
  }
  flow.engine.diagnose(L"Sim");
  const value simulation = flow.document();
  EXPECT_EQ(members(simulation), "status,Type,UncertainVars,UncertainFcns");
  EXPECT_EQ(members(simulation.at("status")),
            "id,code,codeText,solveTimestamp,solveTime,modelType,success");
  EXPECT_EQ(simulation.at("status").at("code").as_integer(), 100);
  EXPECT_EQ(simulation.at("status").at("codeText").as_string(), "Model Diagnosis Complete.");
  EXPECT_EQ(simulation.at("Type").as_string(), "simulation");
  EXPECT_EQ(simulation.at("UncertainVars").as_integer(), 1);
  EXPECT_EQ(simulation.at("UncertainFcns").as_integer(), 1);

  flow.engine.diagnose(L"Mix");
  const value shortReport = flow.document();
  EXPECT_EQ(shortReport.size(), 29u) << shortReport.serialize();
  EXPECT_EQ(shortReport.at("ModelType").as_string(), "LP");
  EXPECT_FALSE(shortReport.has_field("Scaling"));
  flow.engine.diagnosticVerboseFormat = true;
  flow.engine.diagnose(L"Mix");
  const value verboseReport = flow.document();
  EXPECT_EQ(verboseReport.size(), 26u) << verboseReport.serialize();
  EXPECT_EQ(verboseReport.at("Problem Type").as_string(), "optimization");

  Flow calculation(kCalculationFlow);
  calculation.engine.diagnose(L"");
  const value decision = calculation.document();
  EXPECT_EQ(decision.at("status").at("code").as_integer(), 100);
  EXPECT_EQ(decision.at("Observations").as_integer(), 2);
}

TEST(EngineStages, DiagnosisOfAStageTheModelLacksFailsThatStage) {
  Flow flow(kOptimizationFlow);
  flow.engine.diagnose(L"Missing");
  const value status = flow.document().at("status");
  EXPECT_EQ(status.at("code").as_integer(), 400);
  EXPECT_EQ(status.at("codeText").as_string(), "Stage 'Missing' does not exist.");
  EXPECT_FALSE(status.at("success").as_bool());
}

}  // namespace

namespace {

TEST(EngineStages, AParentWithoutAStageRecordFailsTheStage) {
  DAG::Kelvo::test::ScriptedEngine scripted;
  scripted.reader.stage(DAG::Kelvo::test::stageWithParents(L"S", {L"Ghost"}))
      .stage(DAG::Kelvo::test::stageWithParents(L"T"))
      .flow(L"flow", L"");
  kelvo::test::TempDirectory folder;
  scripted.engine.resultJSONFile = (folder.path() / "result.json").wstring();
  scripted.engine.diagnose(L"S");
  const value status = value::parse(
      Vexaro::toUtf8(Vexaro::Util::readFile(scripted.engine.resultJSONFile))).at("status");
  EXPECT_EQ(status.at("code").as_integer(), 400);
  EXPECT_EQ(status.at("codeText").as_string(), "Stage 'Ghost' does not exist.");
}

}  // namespace

namespace {

// A program file runs as an optimization of the engine's own kind, every
// element reported.
TEST(EngineStages, AProgramFileRunsAsAnOptimization) {
  Flow flow("");
  const auto program = flow.folder.path() / "mix.lp";
  std::ofstream(program) << "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\n"
                            "Bounds\n x <= 3\nEnd\n";
  flow.engine.model = program.wstring();
  flow.engine.solveExcelOrLPMPS(L"");
  const value document = flow.document();
  EXPECT_EQ(members(document), "status,results,engine,x,y,labour,profit") << document.serialize();
  EXPECT_EQ(document.at("status").at("modelType").as_string(), "optimization");
  EXPECT_EQ(document.at("y").at("data").serialize(), "[[1]]");
  EXPECT_EQ(flow.engine.getStageMetrics(L"").iKind, L"LpMps");
}

}  // namespace

namespace {

// A calculation stage whose input is bound to the optimum of its parent.
std::string boundFlow(const char* inputValue) {
  return std::string(R"M({
  flowName: "bound",
  Plan: {
    modelType: "optimization",
    outputResults: {chairs: {finalValue: []}},
    variables: {chairs: {value: 7, lower: 0, upper: 50}},
    objective: {name: "most", formula: "=chairs", sense: "max"}
  },
  Report: {
    modelType: "calculation",
    inputParameters: {made: {value: ")M") +
         inputValue + R"M("}},
    outputResults: {revenue: {finalValue: []}},
    data: {price: {value: 2}},
    formulas: {revenue: {formula: "=price*made"}}
  }
})M";
}

// The child reads the parent's optimum from the result document or from
// the result database; a calculation-only parent gives its current value
// where the child asks for the final value.
TEST(EngineStages, StageInputsReadTheirParentsResults) {
  const struct {
    bool database;
    bool calculationOnly;
    double revenue;
  } cases[] = {{false, false, 100}, {true, false, 100}, {false, true, 14}, {true, true, 14}};
  for (const auto& c : cases) {
    Flow flow(boundFlow("Plan.chairs.finalValue"));
    if (c.database) flow.useDatabase();
    flow.engine.calculationOnly = c.calculationOnly;
    const value document = flow.solve();
    const std::string which = std::to_string(c.database) + std::to_string(c.calculationOnly);
    EXPECT_TRUE(document.at("status").at("success").as_bool()) << which << document.serialize();
    EXPECT_EQ(members(document), "status,results,Report") << which;
    EXPECT_EQ(
        document.at("Report").at("revenue").at("finalValue").at("data").at(0).at(0).as_double(),
        c.revenue)
        << which;
  }
}

// An input that names no parent result fails its stage with the engine's
// code and text; the parent's results stay as they were.
TEST(EngineStages, StageInputsThatNameNoParentResultFailTheirStage) {
  const struct {
    const char* value;
    const char* says;
  } cases[] = {{"Plan.", "names no result of 'Plan'"},
               {".chairs", "'' is no parent stage"}};
  for (const auto& c : cases) {
    Flow flow(boundFlow(c.value));
    flow.engine.keepIntermediateResults = true;
    const value document = flow.solve();
    const value status = stageStatus(document, "Report");
    EXPECT_FALSE(status.at("success").as_bool()) << c.value;
    EXPECT_EQ(status.at("code").as_integer(), Corvane::kSolverErrorBadArgument) << c.value;
    EXPECT_NE(status.at("codeText").as_string().find(c.says), std::string::npos)
        << status.serialize();
    EXPECT_EQ(document.at("Plan").at("chairs").at("data").serialize(), "[[50]]") << c.value;
  }
}

// Input values set for a stage replace the values of its data entries, in
// the calculator and in the optimisation model alike; a name the stage's
// data lacks fails the stage.
TEST(EngineStages, InputValuesReplaceTheStagesData) {
  const struct {
    const wchar_t* stage;
    const wchar_t* name;
    const wchar_t* text;
    const char* revenue;  // of Report, or the failure's text
  } cases[] = {{L"Report", L"price", L"5", "[[250]]"},
               {L"Report", L"PRICE", L"2.5e1", "[[1250]]"},
               {L"Plan", L"limit", L"10", "[[20]]"},
               {L"Report", L"volume", L"3", "no data entry 'volume'"}};
  for (const auto& c : cases) {
    std::string text = boundFlow("Plan.chairs.finalValue");
    text.replace(text.find("variables:"), 0,
                 "data: {limit: {value: 50}},\n"
                 "    constraints: {cap: {formula: \"=chairs-limit\", upper: 0}},\n    ");
    Flow flow(text);
    flow.engine.setInputParam(std::wstring(c.stage) + L"." + c.name, c.text);
    const value report = flow.solve().at("Report");
    if (report.has_field("revenue")) {
      EXPECT_EQ(report.at("revenue").at("finalValue").at("data").serialize(), c.revenue);
    } else {
      EXPECT_NE(report.at("status").at("codeText").as_string().find(c.revenue), std::string::npos)
          << report.serialize();
    }
  }
}

// An input's own value table is data of the stage; a text without "." that
// names no parent is that text.
TEST(EngineStages, StageInputsWithAValueTableGiveThatTable) {
  Flow flow(R"M({
  flowName: "table",
  Calc: {
    modelType: "calculation",
    inputParameters: {units: {value: [[1], [2], [4]]}, label: {value: "ab"}},
    outputResults: {total: {finalValue: []}},
    formulas: {total: {formula: "=SUM(units)*10+ROWS(units)+LEN(label)*1000"}}
  }
})M");
  const value stage = flow.solve().at("Calc");
  EXPECT_EQ(stage.at("total").at("finalValue").at("data").serialize(), "[[2073]]")
      << stage.serialize();
}

}  // namespace

namespace {

// Three optimizations whose capacity takes the values of a table in turn.
const char* const kOptimizationRunsFlow = R"M({
  flowName: "runs",
  Mix: {
    modelType: "optimization",
    outputResults: {y: {finalValue: []}, c: {slackValue: []}},
    data: {cap: {formula: "=QorOptParam({4,6,8})"}},
    variables: {x: {value: 0, lower: 0, upper: 3}, y: {value: 1, lower: 0}},
    constraints: {c: {formula: "=x + y - cap", upper: 0}},
    objective: {name: "profit", formula: "=3*x + 2*y", sense: "max"},
    engineSettings: {optimizations: 3}
  }
})M";

// Solved, each run's optimum; evaluated only, each run's current values
// counted as executed calculations.
TEST(EngineStages, SeveralOptimizationsListEachRun) {
  const struct {
    bool calculationOnly;
    const char* members;
    const char* yColumns;
    const char* yValues;
  } cases[] = {
      {false, "status,engine,numOptimizations,numExecutedOptimizations,parameters,y,c",
       R"(["optimizationIndex","finalValue"])", "[1,3,5]"},
      {true, "status,numOptimizations,numExecutedCalculations,parameters,y,c",
       R"(["optimizationIndex","currentValue"])", "[1,1,1]"},
  };
  for (const auto& c : cases) {
    Flow flow(kOptimizationRunsFlow);
    flow.engine.calculationOnly = c.calculationOnly;
    const value stage = flow.solve(L"Mix").at("Mix");
    EXPECT_EQ(members(stage), c.members) << stage.serialize();
    EXPECT_EQ(stage.at("numOptimizations").as_integer(), 3);
    const value& status = stage.at("status");
    EXPECT_EQ(status.at("code").as_integer(), 0);
    EXPECT_EQ(status.at("codeText").as_string(), "Completed");
    EXPECT_TRUE(status.at("success").as_bool());
    ASSERT_EQ(status.at("optimizations").size(), 3u);
    EXPECT_EQ(status.at("optimizations").at(2).at("optimizationIndex").as_integer(), 3);
    EXPECT_EQ(stage.at("parameters").at("data").at(1).serialize(), "[4,6,8]");
    EXPECT_EQ(stage.at("y").at("colNames").serialize(), c.yColumns);
    EXPECT_EQ(stage.at("y").at("data").at(1).serialize(), c.yValues) << c.calculationOnly;
  }
}

// Keeps the result file as it stands after every stage.
class ResultFileSnapshots : public WorkflowTracker {
 public:
  explicit ResultFileSnapshots(const Vexaro::WString& path) : path_(path) {}
  void onStageSolve() const override {
    texts.push_back(Vexaro::toUtf8(Vexaro::Util::readFile(path_)));
  }
  mutable std::vector<std::string> texts;

 private:
  Vexaro::WString path_;
};

// After every stage the result file holds the run document so far, in
// web::json's own print: the provisional head, then one member per stage
// run, each appended to what the file held before.
TEST(EngineStages, TheResultFileGrowsByOneStageMemberAfterEachStage) {
  Flow flow(boundFlow("Plan.chairs.finalValue"));
  flow.engine.keepIntermediateResults = true;
  ResultFileSnapshots snapshots(flow.engine.resultJSONFile);
  flow.engine.tracker = &snapshots;
  const value document = flow.solve();
  ASSERT_EQ(snapshots.texts.size(), 2u);
  const char* const expectedMembers[] = {"status,results,Plan", "status,results,Plan,Report"};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& text = snapshots.texts[i];
    const value parsed = value::parse(text);
    EXPECT_EQ(text, parsed.serialize()) << i;
    EXPECT_EQ(members(parsed), expectedMembers[i]);
    EXPECT_EQ(parsed.at("status").at("code").as_integer(), 0) << i;
  }
  const std::string& first = snapshots.texts[0];
  EXPECT_EQ(snapshots.texts[1].substr(0, first.size() - 1), first.substr(0, first.size() - 1));
  EXPECT_EQ(members(document), "status,results,Plan,Report");
  EXPECT_TRUE(document.at("status").at("success").as_bool()) << document.serialize();
}

// A parent of thousands of results, most of them error values, read by a
// child through as many input parameters: every binding reaches its
// result, the parent's warnings name the first 100 errors and count the
// rest, and the child sums what it read. (Each of the parent's outputs is matched against the
// child's bindings, each of the child's sources against its bindings and each parameter against the
// parameters before it: done by look-ups, which a scan made quadratic in the count.)
TEST(EngineStages, ThousandsOfErrorResultsReachAChildThroughItsBindings) {
  constexpr int kCount = 3000;
  std::string outputs, formulas, parameters, sum;
  for (int i = 0; i < kCount; ++i) {
    const std::string x = "x" + std::to_string(i);
    const std::string p = "p" + std::to_string(i);
    const char* comma = i == 0 ? "" : ",";
    outputs += comma + x + ": {finalValue: []}";
    // Every tenth result a number (its own index), the others #DIV/0!.
    formulas += comma + x + ": {formula: \"=" + (i % 10 == 0 ? std::to_string(i) : "1/zero") + "\"}";
    parameters += comma + p + ": {value: \"Parent." + x + ".finalValue\"}";
    if (i % 10 == 0) sum += (sum.empty() ? "" : "+") + p;
  }
  const std::string text =
      "{flowName: \"many\", Parent: {modelType: \"calculation\", outputResults: {" + outputs +
      "}, data: {zero: {value: 0}}, formulas: {" + formulas +
      "}}, Child: {modelType: \"calculation\", inputParameters: {" + parameters +
      "}, outputResults: {total: {finalValue: []}}, formulas: {total: {formula: \"=" + sum +
      "\"}}}}";
  // The parent's results in the document, or as tables of a database file
  // (written in one transaction, each found by name).
  for (const bool database : {false, true}) {
    Flow flow(text);
    if (database) flow.useDatabase();
    flow.engine.keepIntermediateResults = true;
    const value document = flow.solve();
    ASSERT_TRUE(document.at("status").at("success").as_bool())
        << database << document.at("status").serialize();
    const value parent = stageStatus(document, "Parent");
    EXPECT_EQ(parent.at("code").as_integer(), 200);
    const auto& warnings = parent.at("warnings").as_array();
    ASSERT_EQ(warnings.size(), std::size_t{101});
    EXPECT_EQ(warnings.at(0).as_string(), "The formula 'x1' gives #DIV/0!.");
    EXPECT_EQ(warnings.at(99).as_string(), "The formula 'x111' gives #DIV/0!.");
    EXPECT_EQ(warnings.at(100).as_string(),
              std::to_string(kCount - kCount / 10 - 100) + " more formulas give #DIV/0!.");
    EXPECT_EQ(document.at("results").size(), std::size_t{kCount + 1});
    EXPECT_TRUE(document.at("results").has_field("Parent.x2999"));
    // 0 + 10 + ... + 2990.
    EXPECT_EQ(document.at("Child").at("total").at("finalValue").at("data").at(0).at(0).as_double(),
              10.0 * (kCount / 10) * (kCount / 10 - 1) / 2)
        << database;
    if (!database) continue;
    Vexaro::Database::IDatabase tables;
    tables.open(flow.engine.resultDBFile, Vexaro::Database::OpenMode::ReadOnly);
    EXPECT_TRUE(tables.tableExists(L"Parent.x2999.finalValue"));
    EXPECT_EQ(tables.readDataFrame(L"Parent.x10.finalValue")(0, 0).toDouble(), 10);
  }
}

}  // namespace
