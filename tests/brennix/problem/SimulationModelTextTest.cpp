#include "brennix/problem/SimulationModelText.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/ModelTextWords.h"
#include "brennix/problem/SimulationModel.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

using Cell = EntryScalar::Kind;

const SimulationModelEntry& entryNamed(const SimulationModel& model, const std::wstring& name) {
  for (const SimulationModelEntry& e : model.entries())
    if (e.name == name) return e;
  throw std::runtime_error("no entry of that name");
}

double numberOfEntry(const SimulationModel& model, const std::wstring& name) {
  const kelvo::Value& v = entryNamed(model, name).symbol->value;
  return v.kind <= kelvo::kind::number ? v.number : std::nan("");
}

TEST(SimulationModelText, ListValuesReadAsRowsOfCells) {
  struct Case {
    const wchar_t* value;
    std::int32_t rows;
    std::int32_t columns;
    std::vector<Cell> kinds;
  };
  const Case cases[] = {
      {L"[[1, 0.8], [0.8, 1]]", 2, 2, {Cell::number, Cell::number, Cell::number, Cell::number}},
      {L"[[1, 2, 3]]", 1, 3, {Cell::number, Cell::number, Cell::number}},
      // A one-level list is one row.
      {L"[7, 'a', true, null]", 1, 4, {Cell::number, Cell::text, Cell::boolean, Cell::empty}},
      {L"[[false], [\"b\"]]", 2, 1, {Cell::boolean, Cell::text}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value, c.value + std::wcslen(c.value)));
    kelvo::Context context;
    SimulationModelText model;
    ASSERT_TRUE(readSimulationModelText(
        context, L"{data: {m: {value: " + std::wstring(c.value) + L"}}}", model));
    ASSERT_EQ(model.entries.size(), 1u);
    const SimulationEntryText& entry = model.entries.front();
    ASSERT_TRUE(entry.matrix.has_value());
    EXPECT_FALSE(entry.value.has_value());
    EXPECT_EQ(entry.matrix->rows, c.rows);
    EXPECT_EQ(entry.matrix->columns, c.columns);
    ASSERT_EQ(entry.matrix->cells.size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(entry.matrix->cells[i].kind, c.kinds[i]) << i;
  }
  kelvo::Context context;
  SimulationModelText model;
  ASSERT_TRUE(
      readSimulationModelText(context, L"{data: {m: {value: [[1, -2], [3e2, 'x']]}}}", model));
  const std::vector<EntryScalar>& cells = model.entries.front().matrix->cells;
  EXPECT_EQ(cells[1].number, -2);
  EXPECT_EQ(cells[2].number, 300);
  EXPECT_EQ(cells[3].text, L"x");
}

// Each section reads named entries, a flat object (named by "name") or an
// array of entries; the results asked of each entry come with them.
TEST(SimulationModelText, SectionsOfNamedFlatOrArrayEntries) {
  struct Case {
    ModelTextKind kind;
    const wchar_t* text;
    std::vector<std::wstring> names;  // of the entries, "name:results" joined by ","
  };
  const Case cases[] = {
      {ModelTextKind::optimization,
       LR"M({variables: {x: {value: 0, initialValue: []}, comment: "c", y: {value: 1}},
            objective: {profit: {formula: "3*x+2*y", sense: "max", finalValue: []}}})M",
       {L"x:initialValue", L"y:", L"profit:finalValue"}},
      {ModelTextKind::optimization,
       LR"M({variables: [{name: "x", value: 0}, {value: 1, name: "y", dualValue: []}],
            constraints: {name: "c", formula: "=x+y", upper: 4, slackValue: []},
            objective: [{name: "p", formula: "=x", sense: "min"}]})M",
       {L"x:", L"y:dualValue", L"c:slackValue", L"p:"}},
      // A flat objective without a name is the "objective"; an empty array
      // has no entries.
      {ModelTextKind::optimization,
       LR"M({variables: {x: {value: 0}}, constraints: [], objective: {formula: "=x"}})M",
       {L"x:", L"objective:"}},
      {ModelTextKind::simulation,
       LR"M({uncertainVariables: {d: {formula: "=QorNormal(100,10)", distInfo: [], average: []}},
            uncertainFunctions: [{name: "f", formula: "=d", trials: [], stdev: [], percentiles: []}],
            data: {name: "p", value: 2}})M",
       {L"d:distInfo,mean", L"f:trials,stddev,percentiles", L"p:"}},
      // The sections of a workflow stage that are the workflow's business.
      {ModelTextKind::simulation,
       LR"M({inputParameters: {price: {value: "Base.p.finalValue"}}, outputResults: {f: {mean: []}},
            datasources: [], uncertainFunctions: {f: {formula: "=QorUniform(0,1)"}}})M",
       {L"f:"}},
      {ModelTextKind::calculation,
       LR"M({data: [{name: "p", value: 2}], formulas: {name: "t", formula: "=p*2", finalValue: []}})M",
       {L"p:", L"t:finalValue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    kelvo::Context context;
    SimulationModelText model;
    ASSERT_TRUE(readSimulationModelText(context, c.text, model, c.kind));
    std::vector<std::wstring> names;
    for (const SimulationEntryText& e : model.entries) {
      std::wstring results;
      for (const std::wstring& r : e.results) results += (results.empty() ? L"" : L",") + r;
      names.push_back(e.name + L":" + results);
    }
    EXPECT_EQ(names, c.names);
  }
}

// The words of "type" and "sense" are read in any case and kept as the
// table spells them; a word the table does not hold, or a key in a section
// that does not take it, is refused.
TEST(SimulationModelText, EntryKeysTakeTheWordsOfTheirTable) {
  struct Case {
    const wchar_t* text;
    const wchar_t* type;   // of the variable x
    const wchar_t* sense;  // of the objective
  };
  const Case read[] = {
      {LR"M({variables: {x: {value: 0, type: "Integer"}}, objective: {formula: "=x", sense: "MAX"}})M",
       L"integer", L"max"},
      {LR"M({variables: {x: {value: 0, type: "binary"}}, objective: {formula: "=x", sense: "min"}})M",
       L"binary", L"min"},
      {LR"M({variables: {x: {value: 0}}, objective: {formula: "=x"}})M", L"", L""},
  };
  for (const Case& c : read) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    kelvo::Context context;
    SimulationModelText model;
    ASSERT_TRUE(readSimulationModelText(context, c.text, model, ModelTextKind::optimization));
    EXPECT_EQ(model.entries.at(0).type, c.type);
    EXPECT_EQ(model.entries.at(1).sense, c.sense);
  }
  // A word the key does not take names the words it takes.
  const struct {
    const wchar_t* text;
    kelvo::ErrorCode code;
    const wchar_t* detail;
  } refused[] = {
      {LR"M({variables: {x: {value: 0, type: "real"}}})M", kelvo::kErrorInvalidEnumerationValue,
       L"x.type: real; accepted: binary, integer"},
      {LR"M({objective: {formula: "=x", sense: "maximize"}})M",
       kelvo::kErrorInvalidEnumerationValue, L"sense: maximize; accepted: max, min"},
      {LR"M({data: {x: {value: 0, lower: 1}}})M", kelvo::kErrorInvalidJsonDataType, L"x.lower"},
      {LR"M({objective: {formula: "=x", upper: 1}})M", kelvo::kErrorInvalidJsonDataType, L"upper"},
      {LR"M({constraints: {c: {formula: "=x", type: "integer"}}})M",
       kelvo::kErrorInvalidJsonDataType, L"c.type"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    kelvo::Context context;
    SimulationModelText model;
    EXPECT_FALSE(readSimulationModelText(context, c.text, model, ModelTextKind::optimization));
    EXPECT_EQ(context.errorCode, c.code);
    ASSERT_TRUE(context.errorDetail);
    EXPECT_EQ(context.errorDetail->detail, c.detail);
  }
}

// Every member of a simulation's "engineSettings" that the table names sets
// its setting; any other member is refused.
TEST(SimulationModelText, EngineSettingsAreTheTablesMembers) {
  for (const SettingKey& setting : kSimulationSettingKeys) {
    SCOPED_TRACE(std::string(setting.key.begin(), setting.key.end()));
    kelvo::Context context;
    SimulationModelText model;
    ASSERT_TRUE(readSimulationModelText(
        context, L"{engineSettings: {" + std::wstring(setting.key) + L": 3}}", model));
    EXPECT_EQ(model.settings.*setting.setting, 3);
  }
  kelvo::Context context;
  SimulationModelText model;
  EXPECT_FALSE(readSimulationModelText(context, L"{engineSettings: {trails: 3}}", model));
  EXPECT_EQ(context.errorCode, kelvo::kErrorUnsupportedModelSection);
  kelvo::Context optimizationContext;
  SimulationModelText optimization;
  ASSERT_TRUE(readSimulationModelText(optimizationContext,
                                      L"{engineSettings: {optimizations: 4, trials: 9}}",
                                      optimization, ModelTextKind::optimization));
  EXPECT_EQ(optimization.settings.optimizations, 4);
  EXPECT_EQ(optimization.settings.trials, 1000);
}

TEST(SimulationModelText, MalformedSectionsFailWithTheirCodes) {
  struct Case {
    const wchar_t* text;
    std::int32_t code;
  };
  const Case cases[] = {
      // A second objective, in one section or in two.
      {LR"M({objective: {a: {formula: "=x"}, b: {formula: "=x"}}})M", 138},
      {LR"M({objective: {formula: "=x"}, objective: [{name: "b", formula: "=x"}]})M", 138},
      // A flat entry or an array entry without a name.
      {LR"M({variables: {value: 1, lower: 0}})M", 139},
      {LR"M({variables: [{value: 1}]})M", 139},
      // An array element that is no object; a section that is no container.
      {LR"M({variables: [1]})M", 142},
      {LR"M({variables: [{name: "x", value: 1} {name: "y", value: 1}]})M", 142},
      {LR"M({variables: 1})M", 141},
      // A request whose list is not empty.
      {LR"M({variables: {x: {value: 1, finalValue: [1]}}})M", 142},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    kelvo::Context context;
    SimulationModelText model;
    EXPECT_FALSE(readSimulationModelText(context, c.text, model, ModelTextKind::optimization));
    EXPECT_EQ(context.errorCode, c.code);
  }
}

// A key with the value [] asks for a result: a result name in any case
// (kept under its short name's long one), a statistic call or a
// correlation. Any other key is refused with the keys that are, and a call
// that names no statistic or that its function would not take is refused
// before any trial runs.
TEST(SimulationModelText, OnlyTheKeysOfResultsAskForResults) {
  const auto textWith = [](const std::wstring& key) {
    return L"{uncertainFunctions: {takings: {formula: \"=1\", \"" + key + L"\": []}}}";
  };
  const std::pair<const wchar_t*, const wchar_t*> read[] = {
      {L"MEAN", L"MEAN"},
      {L"average", L"mean"},
      {L"percentile(0.9)", L"percentile(0.9)"},
      {L"meanci(0.95)", L"meanci(0.95)"},
      {L"correlation(demand, price)", L"correlation(demand, price)"},
      {L"sigmacpk(90, 110)[2]", L"sigmacpk(90, 110)[2]"},
      {L"distInfo(1)", L"distInfo(1)"},
  };
  for (const auto& [key, requested] : read) {
    SCOPED_TRACE(std::string(key, key + std::wcslen(key)));
    kelvo::Context context;
    SimulationModelText model;
    ASSERT_TRUE(readSimulationModelText(context, textWith(key), model));
    EXPECT_EQ(model.entries.at(0).results, std::vector<std::wstring>{requested});
  }
  struct Refused {
    const wchar_t* key;
    const wchar_t* detail;
  };
  const Refused refused[] = {
      {L"bogus", L"takings.bogus; accepted: mode, absDev, kurt, max, mean, min, range, skew, "
                 L"stdev, sterr, trials, var, and 100 more"},
      {L"percentil", L"takings.percentil; accepted: percentiles, percentile(…), percentiled(…), "
                     L"percentileci(…), expGain, expectation, kurt, kurtosis, mean, median, "
                     L"range, target(…), and 100 more"},
      {L"count", L"takings.count; accepted: count(…), kurt, mean, min, mode, max, range, skew, "
                 L"stdev, sterr, theoKurt, var, and 100 more"},
      {L"xpercentile(0.5)",
       L"takings.xpercentile(0.5): The statistic 'xpercentile(0.5)' names no statistic."},
      {L"percentile(90)",
       L"takings.percentile(90): The statistic 'percentile(90)' takes a probability from 0 to "
       L"1, not 90."},
      {L"meanci()",
       L"takings.meanci(): The statistic 'meanci()' takes 1 argument after the output, not 0."},
      {L"frequency(0, 5)",
       L"takings.frequency(0, 5): The statistic 'frequency(0, 5)' counts the trials in bins, a "
       L"table of counts and not one value: ask for the \"trials\" to count them."},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::string(r.key, r.key + std::wcslen(r.key)));
    kelvo::Context context;
    SimulationModelText model;
    EXPECT_FALSE(readSimulationModelText(context, textWith(r.key), model));
    EXPECT_EQ(context.errorCode, kelvo::kErrorUnrecognizedJsonIdentifier);
    ASSERT_NE(context.errorDetail, nullptr);
    EXPECT_EQ(context.errorDetail->detail, r.detail);
  }
}

// A list value takes rows and columns of cells of its own: the entries after
// it start below it, and formulas read it as a range.
TEST(SimulationModelText, ListValuesAreCellRangesThatFormulasRead) {
  CDAGProblem problem;
  problem.Load(
      LR"model({
    data: {first: {value: 1}, Grid: {value: [[1, 2, 3], [4, 5, 6]]},
           list: {value: [7, 8, 9, 10]}, after: {value: 2}},
    uncertainVariables: {x: {formula: "=QorUniform(0,1)"}},
    uncertainFunctions: {out: {formula: "=x"}},
    formulas: {total: {formula: "=SUM(grid)+INDEX(Grid,2,3)"},
               listColumns: {formula: "=COLUMNS(list)"},
               pick: {formula: "=INDEX(list,1,3)*after"}},
    engineSettings: {trials: 10, seed: 1}})model",
      Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const SimulationModel& model = *problem.get_Model();
  struct Range {
    const wchar_t* name;
    std::int32_t row, lastRow, lastColumn;
  };
  for (const Range& r : {Range{L"first", 1, 1, 1}, Range{L"Grid", 2, 3, 3}, Range{L"list", 4, 4, 4},
                         Range{L"after", 5, 5, 1}}) {
    SCOPED_TRACE(std::string(r.name, r.name + std::wcslen(r.name)));
    const kelvo::CellLocation& cells = *entryNamed(model, r.name).symbol->value.location;
    EXPECT_EQ(cells.sheet, 1);
    EXPECT_EQ(cells.column, 1);
    EXPECT_EQ(cells.row, r.row);
    EXPECT_EQ(cells.lastRow, r.lastRow);
    EXPECT_EQ(cells.lastColumn, r.lastColumn);
    EXPECT_FALSE(cells.isLocked());
  }
  const kelvo::Value& grid = entryNamed(model, L"Grid").symbol->value;
  ASSERT_EQ(grid.kind, kelvo::kind::array);
  EXPECT_EQ(grid.array->rows, 2);
  EXPECT_EQ(grid.array->columns, 3);
  EXPECT_EQ(grid.array->at(1, 0).number, 4);
  EXPECT_EQ(numberOfEntry(model, L"total"), 27);
  EXPECT_EQ(numberOfEntry(model, L"listColumns"), 4);
  EXPECT_EQ(numberOfEntry(model, L"pick"), 18);
}

TEST(SimulationModelText, MalformedListValuesFailWithTheirCodes) {
  struct Case {
    const wchar_t* value;
    std::int32_t code;
  };
  const Case cases[] = {
      {L"[]", 147},       {L"[[]]", 147},     {L"[[1, 2], [3]]", 146}, {L"[[1], [2, 3]]", 146},
      {L"[[1], 2]", 147}, {L"[1, [2]]", 147}, {L"[[[1]]]", 147},       {L"[{}]", 147},
      {L"[1 2]", 147},    {L"[1,]", 147},     {L"null", 138},          {L"{}", 138},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value, c.value + std::wcslen(c.value)));
    CDAGProblem problem;
    try {
      problem.Load(L"{data: {m: {value: " + std::wstring(c.value) +
                       L"}}, uncertainFunctions: {out: {formula: \"=QorNormal(0,1)\"}}}",
                   Load_Format_Simulation, L"");
      ADD_FAILURE() << "no failure";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), c.code);
    }
  }
  CDAGProblem both;
  EXPECT_THROW(
      both.Load(L"{data: {m: {value: [1], formula: \"=1\"}}}", Load_Format_Simulation, L""),
      CSolverException);
  // Formulas read names in any letter case, so two names that differ only
  // by case name one entry.
  CDAGProblem twice;
  try {
    twice.Load(L"{data: {m: {value: [1]}, M: {value: 2}}}", Load_Format_Simulation, L"");
    ADD_FAILURE() << "no failure";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), 144);
  }
}

// The registered matrix binds its members through a normal copula: normal
// members keep its coefficients as Pearson's r, and their rank correlation is
// (6/pi) asin(r/2) (0.785939, 0.482584, -0.287564, 0.191306 for r = 0.8, 0.5,
// -0.3, 0.2; mpmath). With 10^4 trials the standard error of either estimate
// is below (1 - r^2)/sqrt(10^4) <= 0.01, so 0.02 holds well.
TEST(SimulationModelText, CorrelationMatrixEntryCorrelatesItsMembers) {
  CDAGProblem problem;
  problem.Load(
      LR"model({
    data: {corr: {value: [[1, 0.5, -0.3], [0.5, 1, 0.2], [-0.3, 0.2, 1]]}},
    uncertainVariables: {x: {formula: "=QorNormal(10,2,QorCorrMatrix(corr,1))"},
                         y: {formula: "=QorNormal(0,1,QorCorrMatrix(corr,2))"},
                         z: {formula: "=QorNormal(-5,3,QorCorrMatrix(corr,3))"}},
    uncertainFunctions: {outX: {formula: "=x"}, outY: {formula: "=y"}, outZ: {formula: "=z"}},
    formulas: {rXY: {formula: "=QorCorrelation(outX,outY)"},
               rXZ: {formula: "=QorCorrelation(outX,outZ)"},
               rYZ: {formula: "=QorCorrelation(outY,outZ)"},
               sXY: {formula: "=QorSpearmanRho(outX,outY)"},
               sXZ: {formula: "=QorSpearmanRho(outX,outZ)"},
               sYZ: {formula: "=QorSpearmanRho(outY,outZ)"}},
    engineSettings: {trials: 10000, seed: 11}})model",
      Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const SimulationModel& model = *problem.get_Model();
  EXPECT_NEAR(numberOfEntry(model, L"rXY"), 0.5, 0.02);
  EXPECT_NEAR(numberOfEntry(model, L"rXZ"), -0.3, 0.02);
  EXPECT_NEAR(numberOfEntry(model, L"rYZ"), 0.2, 0.02);
  EXPECT_NEAR(numberOfEntry(model, L"sXY"), 0.482583739530997, 0.02);
  EXPECT_NEAR(numberOfEntry(model, L"sXZ"), -0.287564218622621, 0.02);
  EXPECT_NEAR(numberOfEntry(model, L"sYZ"), 0.19130568257556, 0.02);
}

}  // namespace
}  // namespace Corvane::DAG
