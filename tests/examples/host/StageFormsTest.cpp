// Optimization, simulation and calculation stages written in every entry
// form the workflow reader accepts (named, flat and array sections, result
// requests inside the entries, one-level lists), solved and diagnosed as
// `kelvo solve` and `kelvo diagnose` do.

#include "examples/host/ModelSolve.h"
#include "examples/host/WorkflowSolve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <cpprest/json.h>

namespace {

using web::json::value;

std::string fixture(const char* name) {
  const char* root = std::getenv("KELVO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/examples/host/stage-forms/" + name;
}

// The fixture solved, or diagnosed at its stage: the exit status and the
// printed document.
struct HostRun {
  HostRun(const char* name, const char* stage, bool diagnose) {
    std::vector<std::string> arguments{fixture(name)};
    if (diagnose) arguments.insert(arguments.end(), {"--stage", stage});
    kelvo::host::SolveOptions options;
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, options, problem)) << problem;
    status = diagnose ? kelvo::host::diagnoseWorkflowFile(options, false, out, err)
                      : kelvo::host::solveModel(options, out, err);
    std::error_code error;
    document = value::parse(out.str(), error);
    EXPECT_FALSE(error) << out.str() << err.str();
  }
  int status = -1;
  std::ostringstream out, err;
  value document;
};

// The value at a path of members and array positions ("3" is a position).
const value* at(const value& document, const std::vector<std::string>& path) {
  const value* v = &document;
  for (const std::string& step : path) {
    if (v->is_array()) {
      const std::size_t i = std::stoul(step);
      if (i >= v->size()) return nullptr;
      v = &v->at(i);
    } else if (v->is_object() && v->has_field(step)) {
      v = &v->at(step);
    } else {
      return nullptr;
    }
  }
  return v;
}

TEST(StageForms, EachFormSolvesToItsValuesAndIsDiagnosed) {
  // A number within the tolerance, or a text.
  struct Expected {
    std::vector<std::string> path;
    double number;
    double tolerance;
    const char* text = nullptr;
  };
  struct Case {
    const char* fixture;
    const char* stage;
    std::vector<Expected> values;
    int diagnosisCode;
  };
  const Case cases[] = {
      // max 3x + 2y, x + y <= 4, x <= 3, from (1, 2): x = 3, y = 1, worth 11;
      // at the start the capacity is 3 and the profit 7. The initial value
      // is the first column.
      {"named-optimization.kelvo",
       "Mix",
       {{{"Mix", "x", "colNames", "0"}, 0, 0, "initialValue"},
        {{"Mix", "x", "data", "0", "0"}, 1, 1e-9},
        {{"Mix", "x", "data", "1", "0"}, 3, 1e-9},
        {{"Mix", "y", "data", "0", "0"}, 1, 1e-9},
        {{"Mix", "capacity", "data", "0", "0"}, 3, 1e-9},
        {{"Mix", "capacity", "data", "1", "0"}, 0, 1e-9},
        {{"Mix", "profit", "data", "0", "0"}, 7, 1e-9},
        {{"Mix", "profit", "data", "1", "0"}, 11, 1e-9}},
       0},
      // The same model in flat and array sections; each unit of capacity is
      // worth 2 (the y it allows).
      {"flat-optimization.kelvo",
       "Mix",
       {{{"Mix", "x", "data", "0", "0"}, 3, 1e-9},
        {{"Mix", "y", "data", "0", "0"}, 1, 1e-9},
        {{"Mix", "capacity", "data", "0", "0"}, 2, 1e-9},
        {{"Mix", "profit", "data", "0", "0"}, 11, 1e-9}},
       0},
      // max units·(1, 2, 3) with their sum at most 4, each in [0, 2]: the
      // list [0, 0, 0] is one row, so the product fits: (0, 2, 2), 10.
      {"row-optimization.kelvo",
       "Units",
       {{{"Units", "units", "data", "0", "0"}, 0, 1e-9},
        {{"Units", "units", "data", "0", "1"}, 2, 1e-9},
        {{"Units", "units", "data", "0", "2"}, 2, 1e-9},
        {{"Units", "worth", "data", "0", "0"}, 10, 1e-9}},
       0},
      // 12 N(100, 10) - 800, the price a stage input: mean 400,
      // standard deviation 120; with 1000 trials the mean's standard error
      // is 3.8.
      {"requests-simulation.kelvo",
       "Demand",
       {{{"Demand", "demand", "distInfo"}, 0, 0, "QorNormal(100,10)"},
        {{"Demand", "profit", "statistics", "colNames", "1"}, 0, 0, "stddev"},
        {{"Demand", "profit", "statistics", "data", "0", "0"}, 400, 15},
        {{"Demand", "profit", "statistics", "data", "1", "0"}, 120, 10}},
       100},
      // (1.5, 2, 4)·(2, 1, 3) = 17: the one-level list and the list of one
      // row are both 1 x 3.
      {"forms-calculation.kelvo",
       "Totals",
       {{{"Totals", "revenue", "finalValue", "data", "0", "0"}, 17, 1e-12},
        {{"Totals", "items", "finalValue", "data", "0", "0"}, 3, 0}},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const HostRun solved(c.fixture, c.stage, false);
    EXPECT_EQ(solved.status, 0) << solved.out.str() << solved.err.str();
    const value* status = at(solved.document, {c.stage, "status", "success"});
    ASSERT_TRUE(status && status->as_bool()) << solved.out.str();
    for (const Expected& e : c.values) {
      const value* v = at(solved.document, e.path);
      ASSERT_TRUE(v) << e.path.back() << " in " << solved.out.str();
      if (e.text)
        EXPECT_EQ(v->as_string(), e.text);
      else
        EXPECT_NEAR(v->as_double(), e.number, e.tolerance) << solved.out.str();
    }
    const HostRun diagnosed(c.fixture, c.stage, true);
    EXPECT_EQ(diagnosed.status, 0) << diagnosed.out.str() << diagnosed.err.str();
    const value* code = at(diagnosed.document, {"status", "code"});
    ASSERT_TRUE(code) << diagnosed.out.str();
    EXPECT_EQ(code->as_integer(), c.diagnosisCode) << diagnosed.out.str();
    // A diagnosis document, not a status alone.
    EXPECT_GT(diagnosed.document.size(), 1u) << diagnosed.out.str();
  }
}

}  // namespace
