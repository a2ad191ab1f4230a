// Stage documents of calculations, optimizations and simulations solved by
// the optimisation engine: which members, tables and result index entries
// each placement of the results gives.

// The test framework comes before the JSON library, whose U macro it
// would otherwise meet.
#include <gtest/gtest.h>

#include "dagkelvo/results/StageDocuments.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <string>

using namespace DAG::Kelvo;
using web::json::value;

namespace {

// Joins the member names in the object's own order, so the tests fix the order as well as the
// presence. The JSON library sorts members by default; a text such as "id,code,codeText" matches
// only an object that keeps its insertion order.
std::string members(const value& object) {
  std::string names;
  for (const auto& member : object.as_object()) names += (names.empty() ? "" : ",") + member.first;
  return names;
}

// Writes each table with its columns in braces, "S.x{finalValue;}". The index iterates in sorted
// order, so the text does not depend on the order in which results were written.
std::string indexText(const ResultIndex& index) {
  std::string text;
  for (const auto& [name, columns] : index) {
    text += name + "{";
    for (const auto& column : columns) text += Vexaro::toUtf8(column) + ";";
    text += "}";
  }
  return text;
}

// A stage S of a run whose intermediate tables go into an in-memory
// result database.
struct StageFixture {
  // What is not set here keeps the context's defaults, with which results go into the document.
  // The context points into this same object, so a copied fixture would still refer to the
  // database and index of its source.
  StageFixture() {
    database.openMixed();
    context.stageName = L"S";
    context.database = &database;
    context.resultIndex = &index;
    context.standalone = false;
  }
  // Turns the fixture into a stage whose results serve later stages. requested holds what the
  // stage declares and bindings what later stages use; with keep off, a declared result that
  // nothing binds is not stored. Call it before the document is made.
  void intermediate(Vexaro::StringVector requested, Vexaro::StringVector bindings) {
    context.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
    context.terminal = context.keep = false;
    context.requested = std::move(requested);
    context.bindings = std::move(bindings);
  }
  Vexaro::Database::IDatabase database;
  ResultIndex index;
  StageDocumentContext context;
};

// A calculation with p = 2, hence x = 6, y = 3 and z = 2, 4, 6. The name and user ID are set
// because the status id is composed from them.
struct Calculated {
  Calculated() {
    calculator.set_Name(L"S");
    calculator.set_UserID(L"U");
    calculator.Execute(
        LR"M({"data": {"p": {"value": 2}, "years": {"value": [1, 2, 3]}},
      "formulas": {"x": {"formula": "=p*3"}, "y": {"formula": "=p+1"},
                   "z": {"formula": "=p*years"}}})M",
        L"");
    calculator.Calculate();
  }
  Corvane::DAG::CJSONCalculator calculator;
};

TEST(StageDocuments, CalculationOutputsOfAnIntermediateStageGoToTheDatabase) {
  StageFixture stage;
  stage.intermediate({L"x.finalValue", L"y.finalValue", L"z.finalValue"},
                     {L"x.finalValue", L"z.finalValue"});
  Calculated run;
  const value document = makeCalculationStageDocument(run.calculator, stage.context);
  // The outputs went to the database, which leaves the status alone in the document.
  EXPECT_EQ(members(document), "status");
  EXPECT_EQ(members(document.at("status")), "id,code,codeText");
  // Searching backwards from position 0 tests the beginning only; what follows the user ID and the
  // name is left open.
  EXPECT_EQ(document.at("status").at("id").as_string().rfind("U+S+", 0), 0u);
  // y is declared but bound by no later stage, and the run keeps nothing.
  EXPECT_EQ(stage.database.getTables(),
            (Vexaro::StringVector{L"S.x.finalValue", L"S.z.finalValue"}));
  EXPECT_DOUBLE_EQ(stage.database.readDataFrame(L"S.x.finalValue")(0, 0).toDouble(), 6);
  // A list is a table of its shape: one row of three.
  const Vexaro::DataFrame z = stage.database.readDataFrame(L"S.z.finalValue");
  EXPECT_EQ(z.getColNames(), (Vexaro::StringVector{L"z_1", L"z_2", L"z_3"}));
  ASSERT_EQ(z.getNumRows(), 1);
  EXPECT_DOUBLE_EQ(z(0, 2).toDouble(), 6);
  // The index splits what the database joins: the table S.x.finalValue is entered as S.x with the
  // column finalValue.
  EXPECT_EQ(indexText(stage.index), "S.x{finalValue;}S.z{finalValue;}");
}

TEST(StageDocuments, CalculationOutputsOfATerminalStageGoIntoTheDocument) {
  StageFixture stage;
  // A bare name is enough to request an output. x is calculated as well but not requested, so it
  // stays out of the document.
  stage.context.requested = Vexaro::StringVector{L"y", L"z"};
  Calculated run;
  const value document = makeCalculationStageDocument(run.calculator, stage.context);
  EXPECT_EQ(members(document), "status,y,z");
  EXPECT_EQ(document.at("y").at("finalValue").at("data").serialize(), "[[3]]");
  EXPECT_EQ(document.at("z").at("finalValue").at("colNames").serialize(),
            R"(["z_1","z_2","z_3"])");
  // Documents list data by column, so one row of three becomes three arrays of one value.
  EXPECT_EQ(document.at("z").at("finalValue").at("data").serialize(), "[[2],[4],[6]]");
  EXPECT_TRUE(stage.database.getTables().empty());
  // Results placed in the document are indexed just like those in the database.
  EXPECT_EQ(indexText(stage.index), "S.y{finalValue;}S.z{finalValue;}");
  // A model without stages has "results" null and unprefixed names.
  stage.context.stageName.clear();
  stage.context.standalone = true;
  // The context still points at this index, so the entries prefixed with S. are removed before the
  // second document adds its own.
  stage.index.clear();
  EXPECT_EQ(members(makeCalculationStageDocument(run.calculator, stage.context)),
            "status,results,y,z");
  EXPECT_EQ(indexText(stage.index), "y{finalValue;}z{finalValue;}");
}

// Two calculations: the output is a list of one table per calculation in
// the document, even where one calculation's tables go into the database;
// the parameters table goes where the storage says.
TEST(StageDocuments, SeveralCalculationsListATablePerCalculation) {
  StageFixture stage;
  stage.intermediate({L"x.finalValue", L"y.finalValue"}, {L"x.finalValue"});
  Corvane::DAG::CJSONCalculator calculator;
  // QorCalcParam(2,5) makes p 2 in the first calculation and 5 in the second, hence x = 6 and x =
  // 15.
  calculator.Execute(
      LR"M({"data": {"p": {"formula": "=QorCalcParam(2,5)"}},
    "formulas": {"x": {"formula": "=p*3"}, "y": {"formula": "=p+1"}},
    "engineSettings": {"calculations": 2}})M",
      L"");
  const value document = makeCalculationStageDocument(calculator, stage.context);
  // y is requested but not bound, so it is missing here too. The two counts appear because there
  // is more than one calculation.
  EXPECT_EQ(members(document), "status,numCalculations,numExecutedCalculations,x");
  EXPECT_EQ(document.at("status").at("code").as_integer(), 0);
  EXPECT_EQ(document.at("numCalculations").as_integer(), 2);
  EXPECT_EQ(document.at("numExecutedCalculations").as_integer(), 2);
  const value& list = document.at("x").at("finalValue");
  EXPECT_EQ(members(list.at("data")), "Calculation 1,Calculation 2");
  EXPECT_EQ(list.at("data").at("Calculation 1").at("data").serialize(), "[[6]]");
  EXPECT_EQ(list.at("data").at("Calculation 2").at("data").serialize(), "[[15]]");
  // The parameters table carries no stage prefix, and the index below enters it without columns.
  EXPECT_EQ(stage.database.getTables(), (Vexaro::StringVector{L"parameters"}));
  const Vexaro::DataFrame parameters = stage.database.readDataFrame(L"parameters");
  EXPECT_EQ(parameters.getColNames(), (Vexaro::StringVector{L"calculationIndex", L"p"}));
  EXPECT_DOUBLE_EQ(parameters(1, 1).toDouble(), 5);
  EXPECT_EQ(indexText(stage.index), "S.x{finalValue;}parameters{}");
}

// A document of many results is built in one ordered pass: every result
// in the model's order after the status, the same bytes as member by member.
TEST(StageDocuments, AHundredThousandResultsKeepTheirOrder) {
  constexpr int kResults = 100000;
  std::wstring model = LR"M({"data": {"p": {"value": 2}}, "formulas": {)M";
  for (int i = 0; i < kResults; ++i)
    model += (i ? L"," : L"") + (L"\"r" + std::to_wstring(i)) + L"\": {\"formula\": \"=p*" +
             std::to_wstring(i) + L"\"}";
  model += L"}}";
  Corvane::DAG::CJSONCalculator calculator;
  calculator.Execute(model, L"");
  calculator.Calculate();
  // Nothing is requested, and every formula of this model without stages comes out.
  StageFixture stage;
  stage.context.stageName.clear();
  stage.context.standalone = true;
  // The text written in one pass is the tree's serialisation.
  DocumentMembers members = makeCalculationStageMembers(calculator, stage.context);
  // Text first, then the tree: take is the last call made on members.
  const std::string text = members.serialize();
  const value document = members.take();
  EXPECT_EQ(text, document.serialize());
  EXPECT_EQ(stage.index.size(), std::size_t{kResults});
  const auto& object = document.as_object();
  // The two extra members are the status and the null "results".
  ASSERT_EQ(object.size(), std::size_t{kResults + 2});
  // Stepping through the members checks their order, which a lookup by name would not. Sorted
  // names would put r10 before r2.
  auto member = object.begin();
  EXPECT_EQ(member++->first, "status");
  EXPECT_EQ(member++->first, "results");
  for (int i = 0; i < kResults; ++i, ++member) {
    ASSERT_EQ(member->first, "r" + std::to_string(i));
    // With p = 2 result i is 2*i, so r3 holds [[6]]. The value is written without a decimal point
    // although its column type is double.
    ASSERT_EQ(member->second.serialize(),
              R"({"finalValue":{"objectType":"dataFrame","name":"r)" + std::to_string(i) +
                  R"(","order":"col","colNames":["r)" + std::to_string(i) +
                  R"("],"colTypes":["double"],"indexCols":null,"data":[[)" + std::to_string(2 * i) +
                  "]]}}");
  }
}

// The members written as text are, byte for byte, what web::json writes
// of the same document as a tree: numbers, texts with escapes, errors,
// truth values, compact tables, lists of tables, the parameters table.
TEST(StageDocuments, TheWrittenTextOfEveryKindOfMemberIsTheTreesSerialisation) {
  // Builds the same document as text and as a tree and compares the two. Each call has its own
  // fixture, so no index entries or tables carry over from one kind of document to the next.
  const auto sameText = [](auto make, const char* what, bool escapes) {
    StageFixture stage;
    stage.context.stageName.clear();
    stage.context.standalone = true;
    // Hides the function members within this lambda.
    DocumentMembers members = make(stage.context);
    const std::string text = members.serialize();
    EXPECT_EQ(text, members.take().serialize()) << what;
    // Equal texts would prove little about escaping if the sample held nothing to escape, so a
    // written line feed is required as well.
    if (escapes) {
      EXPECT_NE(text.find("\\n"), std::string::npos) << what;
    }
  };
  // Four combinations: plain and simplified members, each with a single table and with a list of
  // one table per calculation.
  for (const bool simplify : {false, true}) {
    for (const int calculations : {1, 2}) {
      Corvane::DAG::CJSONCalculator calculator;
      // Values that are easy to write differently: 0.1/3 needs many digits, p*1E300 an exponent,
      // and t holds a quote, a line feed, a control character, an accented letter and backslashes.
      // The text "nan" must stay a text, and p>1 is false for 0.1 but true for 2. The arrays mix
      // types or hold an error in one cell only.
      calculator.Execute(
          LR"M({"data": {"p": {"formula": "=QorCalcParam(0.1,2)"}},
        "formulas": {"n": {"formula": "=p/3"}, "t": {"formula": "=\"a\"\"\"&CHAR(10)&CHAR(1)&\"\u00e9\\\\\""},
                     "e": {"formula": "=1/0"}, "b": {"formula": "=p>1"}, "big": {"formula": "=p*1E300"},
                     "nan": {"formula": "=\"nan\""}, "list": {"formula": "=p*{1,2;3,4}"},
                     "mixed": {"formula": "={1,\"a\";2,TRUE}"},
                     "errors": {"formula": "=1/{1,0}"}},
        "engineSettings": {"calculations": )M" +
              std::to_wstring(calculations) + L"}}",
          L"");
      sameText(
          [&](StageDocumentContext& context) {
            // Set here because sameText creates the context itself.
            context.simplify = simplify;
            return makeCalculationStageMembers(calculator, context);
          },
          "calculation", true);
    }
  }
  Corvane::DAG::CDAGProblem optimization;
  // The constraint's name contains a line feed, which puts an escape into a member name. The
  // optimum is x = (1, 3) with the objective 10/7, a number without a short decimal form.
  optimization.Load(
      LR"M({"variables": {"x": {"value": [[0, 0]], "lower": 0, "upper": 3}},
    "constraints": {"c\nline": {"formula": "=SUM(x)", "upper": 4}},
    "objective": {"formula": "=SUMPRODUCT({1,3},x)/7", "sense": "max"}})M",
      Corvane::DAG::Load_Format_Optimization, L"");
  optimization.Optimize(Corvane::DAG::DAGSolve_Type_Default, -1);
  sameText(
      [&](StageDocumentContext& context) {
        return makeOptimizationStageMembers(optimization, context);
      },
      "optimization", true);
  Corvane::DAG::CDAGProblem simulation;
  simulation.Load(
      LR"M({"uncertainVariables": {"d": {"formula": "=QorUniform(0,1)"}},
    "uncertainFunctions": {"f": {"formula": "=d*2"}},
    "engineSettings": {"trials": 5, "seed": 1}})M",
      Corvane::DAG::Load_Format_Simulation, L"");
  simulation.Simulate(-1);
  sameText(
      [&](StageDocumentContext& context) {
        // Trials, percentiles, a single statistic and the whole statistics table are requested
        // side by side, to have each of these written.
        context.requested =
            Vexaro::StringVector{L"d.trials", L"d.percentiles", L"d.mean", L"f.statistics"};
        // No name in this model needs an escape, hence the false below.
        return makeSimulationStageMembers(simulation, context);
      },
      "simulation", false);
}

TEST(StageDocuments, ACalculationThatDidNotRunWritesOnlyItsStatus) {
  StageFixture stage;
  Corvane::DAG::CJSONCalculator calculator;
  // An ID set explicitly is written as it stands, not composed from user ID and name.
  calculator.set_ID(L"resource");
  const value document = makeCalculationStageDocument(calculator, stage.context);
  EXPECT_EQ(document.serialize(),
            R"({"status":{"id":"resource","code":-10,"codeText":"Not run."}})");
}

TEST(StageDocuments, OptimizationElementsOfAnIntermediateStage) {
  StageFixture stage;
  stage.intermediate({L"x.finalValue", L"c.dualValue"}, {L"x.finalValue", L"c.dualValue"});
  Corvane::DAG::CDAGProblem problem;
  // The constraint 2*x <= 4 binds before the upper bound of 3, so x is 2.
  problem.Load(
      LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 3}},
    "constraints": {"c": {"formula": "=2*x", "upper": 4}},
    "objective": {"formula": "=x", "sense": "max"}})M",
      Corvane::DAG::Load_Format_Optimization, L"");
  problem.Optimize(Corvane::DAG::DAGSolve_Type_Default, -1);
  const value document = makeOptimizationStageDocument(problem, stage.context);
  EXPECT_EQ(members(document), "status,engine");
  // Unlike a calculation's output, an element has one table under its own name, and finalValue or
  // dualValue is a column in it. The database lists the tables with x first, while the index sorts
  // c before x.
  EXPECT_EQ(stage.database.getTables(), (Vexaro::StringVector{L"S.x", L"S.c"}));
  EXPECT_DOUBLE_EQ(stage.database.readDataFrame(L"S.x")(0, 0).toDouble(), 2);
  EXPECT_EQ(indexText(stage.index), "S.c{dualValue;}S.x{finalValue;}");
}

// A block of variables is one element of its cells: one value per cell,
// run after run; a scalar variable beside it keeps its own table.
TEST(StageDocuments, ABlockOfVariablesIsOneElement) {
  for (const int runs : {1, 2}) {
    StageFixture stage;
    // The block is requested by its name alone, without naming cells.
    stage.context.requested = Vexaro::StringVector{L"x.finalValue", L"y.finalValue"};
    Corvane::DAG::CDAGProblem problem;
    // QorOptParam({4,6}) gives cap 4 in the first run and 6 in the second. y has no constraint
    // besides its bound of 1 and raises the objective, so it is 1 in both.
    problem.Load(
        LR"M({"data": {"cap": {"formula": "=QorOptParam({4,6})"}},
      "variables": {"x": {"value": [[0, 0]], "lower": 0, "upper": 3}, "y": {"value": 0, "upper": 1}},
      "constraints": {"labour": {"formula": "=SUM(x) - cap", "upper": 0},
                      "machine": {"formula": "=SUMPRODUCT({1,3},x)", "upper": 6}},
      "objective": {"formula": "=SUMPRODUCT({3,2},x) + y", "sense": "max"},
      "engineSettings": {"optimizations": )M" +
            std::to_wstring(runs) + L"}}",
        Corvane::DAG::Load_Format_Optimization, L"");
    problem.Optimize(Corvane::DAG::DAGSolve_Type_Default, -1);
    const value document = makeOptimizationStageDocument(problem, stage.context);
    const value& x = document.at("x");
    // The product mix: (3, 1); with a capacity of 6 the machine limit
    // binds at (3, 1) again.
    if (runs == 1) {
      EXPECT_EQ(x.at("colNames").serialize(), R"(["finalValue"])");
      EXPECT_EQ(x.at("data").serialize(), "[[3,1]]");
    } else {
      EXPECT_EQ(x.at("colNames").serialize(), R"(["optimizationIndex","finalValue"])");
      // The first array numbers the run of each row; the second holds both cells of run 1, then
      // both of run 2.
      EXPECT_EQ(x.at("data").serialize(), "[[1,1,2,2],[3,1,3,1]]");
    }
    // The value column is the last one: column 0 with a single run, column 1 when
    // optimizationIndex stands before it.
    EXPECT_EQ(document.at("y").at("data").at(runs - 1).serialize(), runs == 1 ? "[1]" : "[1,1]");
    EXPECT_FALSE(document.has_field("x[1]"));
  }
}

TEST(StageDocuments, AnOptimizationOutsideTheResultStatusesWritesNoResults) {
  StageFixture stage;
  Corvane::DAG::CDAGProblem problem;
  // x cannot be both at least 0 and at most -1, so there is no solution to report.
  problem.Load(
      LR"M({"variables": {"x": {"value": 0, "lower": 0}},
    "constraints": {"c": {"formula": "=x", "upper": -1}},
    "objective": {"formula": "=x", "sense": "max"}})M",
      Corvane::DAG::Load_Format_Optimization, L"");
  problem.Optimize(Corvane::DAG::DAGSolve_Type_Default, -1);
  // Stops here if the solver ends with a status that does carry results, since the checks below
  // would then test something else.
  ASSERT_FALSE(optimizationResultStatuses().contains(problem.get_OptimizeStatus()));
  const value document = makeOptimizationStageDocument(problem, stage.context);
  // The engine member is still written; only the elements are left out, from the index too.
  EXPECT_EQ(members(document), "status,engine");
  EXPECT_TRUE(stage.index.empty());
}

TEST(StageDocuments, SimulationResultsNeverHoldOptimizationValues) {
  StageFixture stage;
  stage.context.requested =
      Vexaro::StringVector{L"d.finalValue", L"d.trials", L"d.mean", L"d.bogus", L"f.finalValue"};
  Corvane::DAG::CDAGProblem problem;
  problem.Load(
      LR"M({"uncertainVariables": {"d": {"formula": "=QorUniform(0,1)"}},
    "uncertainFunctions": {"f": {"formula": "=d*2"}},
    "engineSettings": {"trials": 3, "seed": 1}})M",
      Corvane::DAG::Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const value document = makeSimulationStageDocument(problem, stage.context);
  // f was requested with finalValue only, so it has no member at all.
  EXPECT_EQ(members(document), "status,d");
  EXPECT_EQ(members(document.at("d")), "trials,statistics");
  // A statistic text the engine does not know gives no column.
  const value& statistics = document.at("d").at("statistics");
  EXPECT_EQ(statistics.at("colNames").serialize(), R"(["mean"])");
  // Column 0 holds the trial numbers, column 1 the sampled values.
  const value& trials = document.at("d").at("trials").at("data").at(1);
  // The mean is recomputed from the trials in the document, so the test does not depend on which
  // numbers are drawn.
  const double mean =
      (trials.at(0).as_double() + trials.at(1).as_double() + trials.at(2).as_double()) / 3;
  EXPECT_DOUBLE_EQ(statistics.at("data").at(0).at(0).as_double(), mean);
  // A statistics table is entered with its columns, a trials table with none.
  EXPECT_EQ(indexText(stage.index), "S.d.statistics{mean;}S.d.trials{}");
}

}  // namespace

namespace {

// A name with a quote: escaped in the document, quoted as a table name.
TEST(StageDocuments, NamesWithQuotesReachTheDocumentAndTheDatabase) {
  // One solved problem serves both documents below; the variable with the quote plays no part in
  // the objective, as only its name matters.
  Corvane::DAG::CDAGProblem problem;
  problem.Load(
      LR"M({"variables": {"q\"x": {"value": 0, "lower": 0, "upper": 1}, "y": {"value": 0, "lower": 0, "upper": 2}},
    "objective": {"formula": "=y", "sense": "max"}})M",
      Corvane::DAG::Load_Format_Optimization, L"");
  problem.Optimize(Corvane::DAG::DAGSolve_Type_Default, -1);
  StageFixture terminal;
  terminal.context.requested = Vexaro::StringVector{L"q\"x.finalValue"};
  const value document = makeOptimizationStageDocument(problem, terminal.context);
  // The raw string holds the backslash itself, so this looks for the escaped form in the text.
  EXPECT_NE(document.serialize().find(R"("q\"x":{)"), std::string::npos) << document.serialize();
  StageFixture intermediate;
  intermediate.intermediate({L"q\"x.finalValue"}, {L"q\"x.finalValue"});
  makeOptimizationStageDocument(problem, intermediate.context);
  // The database gives the name back with its bare quote, without the escape.
  EXPECT_EQ(intermediate.database.getTables(), (Vexaro::StringVector{L"S.q\"x"}));
  EXPECT_EQ(intermediate.database.readDataFrame(L"S.q\"x").getColNames(),
            (Vexaro::StringVector{L"finalValue"}));
}

}  // namespace

namespace {

// Three simulations: the status of each, and the trials of each one after
// the other, numbered by simulation.
TEST(StageDocuments, SeveralSimulationsListEachRun) {
  StageFixture stage;
  // mean[2] asks for the mean of the second simulation alone.
  stage.context.requested = Vexaro::StringVector{L"out.trials", L"out.mean[2]"};
  Corvane::DAG::CDAGProblem problem;
  problem.Load(
      LR"M({"uncertainVariables": {"x": {"formula": "=QorUniform(0,1)"}},
    "uncertainFunctions": {"out": {"formula": "=QorSimParam(10,20)+x"}},
    "engineSettings": {"trials": 4, "seed": 5, "simulations": 3}})M",
      Corvane::DAG::Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const value document = makeSimulationStageDocument(problem, stage.context);
  EXPECT_EQ(members(document), "status,numSimulations,numExecutedSimulations,out");
  const value& status = document.at("status");
  EXPECT_EQ(status.at("codeText").as_string(), "Completed");
  ASSERT_EQ(status.at("simulations").size(), 3u);
  EXPECT_EQ(members(status.at("simulations").at(2)), "simulationIndex,code,codeText,solveTime");
  // Array positions start at 0, simulation numbers at 1.
  EXPECT_EQ(status.at("simulations").at(2).at("simulationIndex").as_integer(), 3);
  const value& trials = document.at("out").at("trials");
  EXPECT_EQ(trials.at("colNames").serialize(), R"(["simulationIndex","Trial","out"])");
  // Three simulations of four trials make twelve rows.
  EXPECT_EQ(trials.at("data").at(0).serialize(), "[1,1,1,1,2,2,2,2,3,3,3,3]");
  // The statistic of the second simulation only: NaN (null) for the others.
  const value& statistics = document.at("out").at("statistics");
  // The column keeps the requested text, index included, and the table has one row per simulation.
  EXPECT_EQ(statistics.at("colNames").serialize(), R"(["simulationIndex","mean[2]"])");
  EXPECT_TRUE(statistics.at("data").at(1).at(0).is_null());
  // Over three simulations QorSimParam(10,20) takes the values 10, 15 and 20. The second adds x,
  // between 0 and 1, to 15, so the mean lies within 15.5 plus or minus 0.5 whatever is drawn.
  EXPECT_NEAR(statistics.at("data").at(1).at(1).as_double(), 15.5, 0.5);
  EXPECT_TRUE(statistics.at("data").at(1).at(2).is_null());
}

}  // namespace

namespace {

// A variable's distribution description goes into the document even when
// its tables go into the database; a function has none, and the name is
// not tried as a statistic; a final value is no result of a simulation.
TEST(StageDocuments, DistributionDescriptionsOfSimulatedVariablesOnly) {
  StageFixture stage;
  // All four names are both requested and bound, so a missing result below is due to its kind and
  // not to an absent binding.
  stage.intermediate(
      {L"demand.distInfo", L"profit.distInfo", L"profit.finalValue", L"profit.mean"},
      {L"demand.distInfo", L"profit.distInfo", L"profit.finalValue", L"profit.mean"});
  Corvane::DAG::CDAGProblem problem;
  problem.Load(
      LR"M({"uncertainVariables": {"demand": {"formula": "=QorNormal(100,10)"}},
    "uncertainFunctions": {"profit": {"formula": "=demand*2"}},
    "engineSettings": {"trials": 20, "seed": 3}})M",
      Corvane::DAG::Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const value document = makeSimulationStageDocument(problem, stage.context);
  // demand is here for its description alone; nothing of profit reaches the document.
  EXPECT_EQ(members(document), "status,demand") << document.serialize();
  // The description is the variable's formula without the equals sign. The raw string needs the
  // delimiter J because the text contains a parenthesis followed by a quote, which would end it
  // early.
  EXPECT_EQ(document.at("demand").serialize(), R"J({"distInfo":"QorNormal(100,10)"})J");
  EXPECT_EQ(stage.database.getTables(), (Vexaro::StringVector{L"S.profit.statistics"}));
  EXPECT_EQ(stage.database.readDataFrame(L"S.profit.statistics").getColNames(),
            (Vexaro::StringVector{L"mean"}));
  // The description is indexed under the stage's prefix, without columns, although it has no table
  // in the database.
  EXPECT_EQ(indexText(stage.index), "S.demand.distInfo{}S.profit.statistics{mean;}");
}

}  // namespace
