// A model keeps one estimator description per family slot, a later entry of
// a slot replacing the earlier one: an action that names the replaced entry
// fails naming it and the entry that replaced it, never running that one,
// and the model's status warns of the replacement. An action naming the
// entry its slot holds runs it; its results are the peers' on the same rows
// (reference/replaced-entries-reference.py).

#include "kelvomod/engine/Modeler.h"
#include "kelvomod/runtime/Utf8Text.h"

// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>

namespace Vexaro::Kelvo {
namespace {

// The rows every model of the table holds: a training and a test set of
// two features, rows tagged with their part, and a table to rescale.
constexpr const wchar_t* kDatasets =
    L" datasets: {\n"
    L"  train: {value: [[1, 1, \"a\"], [1, 2, \"a\"], [2, 1, \"a\"], [2, 2, \"a\"], [3, 3, \"b\"],"
    L" [6, 6, \"b\"], [6, 7, \"b\"], [7, 6, \"b\"], [7, 7, \"b\"]], colNames: [\"x1\", \"x2\","
    L" \"label\"], targetCol: \"label\"},\n"
    L"  test: {value: [[3.2, 3.1, \"a\"], [6.5, 6.4, \"b\"], [1.4, 1.6, \"a\"], [5, 5, \"b\"]],"
    L" colNames: [\"x1\", \"x2\", \"label\"], targetCol: \"label\"},\n"
    L"  rows: {value: [[1, 0.5, \"training\"], [2, 1.5, \"training\"], [3, 2.5, \"test\"],"
    L" [4, 3.5, \"training\"], [5, 4.5, \"training\"], [6, 5.5, \"test\"]], colNames: [\"id\","
    L" \"x\", \"part\"]},\n"
    L"  scaled: {value: [[1, 10], [2, 14], [4, 11], [7, 19]], colNames: [\"x\", \"y\"]}\n"
    L" },\n";

// The two queries split the rows table by its part column: trainPick would return ids 1, 2, 4 and
// 5, testPick ids 3 and 6. The different row counts show which one ran.
constexpr const wchar_t* kTwoPicks =
    L" transformer: {\n"
    L"  trainPick: {type: \"transformation\", algorithm: \"sql\", parameters: {query: \"SELECT id,"
    L" x FROM rows WHERE part = 'training'\"}},\n"
    L"  testPick: {type: \"transformation\", algorithm: \"sql\", parameters: {query: \"SELECT id,"
    L" x FROM rows WHERE part = 'test'\"}}\n"
    L" },\n";

// Two techniques over the same table, so running the wrong one would change the numbers. Like the
// other entry texts, it ends in a comma because the actions section follows it.
constexpr const wchar_t* kTwoScalers =
    L" transformer: {\n"
    L"  norm: {type: \"transformation\", algorithm: \"rescaling\", parameters: {technique:"
    L" \"normalization\"}},\n"
    L"  std: {type: \"transformation\", algorithm: \"rescaling\", parameters: {technique:"
    L" \"standardization\"}}\n"
    L" },\n";

// The two entries differ only in the neighbour count, and the test rows are chosen so that 1 and 3
// neighbours disagree on the first of them.
constexpr const wchar_t* kTwoNeighbourhoods =
    L" estimator: {\n"
    L"  a: {type: \"classification\", algorithm: \"nearestNeighbors\", parameters: {numNeighbors:"
    L" 1}},\n"
    L"  b: {type: \"classification\", algorithm: \"nearestNeighbors\", parameters: {numNeighbors:"
    L" 3}}\n"
    L" },\n";

// The two entries belong to different families, so neither replaces the other and no warning is
// due. The transformer comes last and sets the model's type.
constexpr const wchar_t* kNeighboursAndScaler =
    L" estimator: {a: {type: \"classification\", algorithm: \"nearestNeighbors\"}},\n"
    L" transformer: {std: {type: \"transformation\", algorithm: \"rescaling\"}},\n";

// Shared tail of the warnings and of the refusals caused by a replacement, so a change of wording
// is made in one place.
constexpr const char* kOneEntryEach =
    "a model keeps one entry of each family (use one stage per entry).";

// A row is either a refusal, with a message and null for the last three members, or a success,
// with an empty message and those three set. The test leaves a refused row before it reads them,
// so a null there is never used.
struct Case {
  const char* name;
  // Pasted into the document between the datasets and the actions, so it must be whole sections
  // with a closing comma.
  const wchar_t* entries;
  const wchar_t* actions;
  // The status message of a refusal; empty when the run succeeds.
  std::string refusal;
  // The status's warning; empty for none.
  std::string warning;
  // The action reported, its evaluation and the expected columns (JSON).
  const char* action;
  const char* evaluation;
  // An object of column name to values. Columns of the result that it does not name are not
  // checked.
  const char* expected;
};

// These three strings must stay above kCases: they are built at run time in order of definition,
// and the table copies them.
const std::string kPicksReplaced =
    std::string("transformer 'testPick' replaces transformer 'trainPick': ") + kOneEntryEach;
const std::string kScalersReplaced =
    std::string("transformer 'std' replaces transformer 'norm': ") + kOneEntryEach;
const std::string kEstimatorsReplaced =
    std::string("estimator 'b' replaces estimator 'a': ") + kOneEntryEach;

// The standardized values use the sample deviation. For x = 1, 2, 4, 7 the mean is 3.5 and the
// squared deviations sum to 21; divided by 3 that is a variance of 7, so the first value is -2.5 /
// 2.6458 = -0.9449. For the neighbours, the test row (3.2, 3.1) is closest to (3, 3) of class b,
// but the next two, (2, 2) and (2, 1), are of class a, so three neighbours vote a.
const Case kCases[] = {
    {"the first of two SQL picks", kTwoPicks,
     L"pick: {action: \"transform\", transformer: \"trainPick\", evaluations: "
     L"[\"transformedData\"]}",
     std::string("Unsupported transformer. Action 'pick' names transformer 'trainPick', which "
                 "transformer 'testPick' replaced: ") +
         kOneEntryEach,
     kPicksReplaced, nullptr, nullptr, nullptr},
    {"the second of two SQL picks", kTwoPicks,
     L"pick: {action: \"transform\", transformer: \"testPick\", evaluations: "
     L"[\"transformedData\"]}",
     "", kPicksReplaced, "pick", "transformedData", R"({"id": [3, 6], "x": [2.5, 5.5]})"},
    {"the first of two rescalings", kTwoScalers,
     L"scale: {action: \"transform\", data: \"scaled\", transformer: \"norm\", evaluations: "
     L"[\"transformedData\"]}",
     std::string("Unsupported transformer. Action 'scale' names transformer 'norm', which "
                 "transformer 'std' replaced: ") +
         kOneEntryEach,
     kScalersReplaced, nullptr, nullptr, nullptr},
    {"the second of two rescalings", kTwoScalers,
     L"scale: {action: \"transform\", data: \"scaled\", transformer: \"std\", evaluations: "
     L"[\"transformedData\"]}",
     "", kScalersReplaced, "scale", "transformedData",
     R"({"x": [-0.94491118252306805, -0.56694670951384085, 0.1889822365046136, 1.3228756555322951],
         "y": [-0.8660254037844386, 0.12371791482634838, -0.61858957413174187, 1.360897063089832]})"},
    {"a fit of the first of two rescalings", kTwoScalers,
     L"scale: {action: \"fit\", data: \"scaled\", transformer: \"norm\"}",
     std::string("Unsupported estimator. Action 'scale' names transformer 'norm', which "
                 "transformer 'std' replaced: ") +
         kOneEntryEach,
     kScalersReplaced, nullptr, nullptr, nullptr},
    {"a fit of the first of two estimators", kTwoNeighbourhoods,
     L"fit1: {action: \"fit\", data: \"train\", estimator: \"a\"}",
     std::string("Unsupported estimator. Action 'fit1' names estimator 'a', which estimator 'b' "
                 "replaced: ") +
         kOneEntryEach,
     kEstimatorsReplaced, nullptr, nullptr, nullptr},
    // scikit-learn's three nearest neighbours; the one nearest would say b, b, a, b.
    {"a fit of the second of two estimators", kTwoNeighbourhoods,
     L"fit1: {action: \"fit\", data: \"train\", estimator: \"b\"},\n"
     L"  predict1: {action: \"predict\", fittedModel: \"fit1\", data: \"test\", evaluations: "
     L"[\"predictions\"]}",
     "", kEstimatorsReplaced, "predict1", "predictions",
     R"({"predictions": ["a", "b", "a", "b"]})"},
    {"an entry of another family than the model's", kNeighboursAndScaler,
     L"fit1: {action: \"fit\", data: \"train\", estimator: \"a\"}",
     "Unsupported estimator. Action 'fit1' names estimator 'a' of type 'classification', while "
     "its last entry, transformer 'std', makes the model one of type 'transformation': a model "
     "fits the entries of one family (use one stage per entry).",
     "", nullptr, nullptr, nullptr},
    {"no entry of the model", kTwoNeighbourhoods,
     L"fit1: {action: \"fit\", data: \"train\", estimator: \"c\"}",
     "Unsupported estimator. Action 'fit1' names 'c', which is no entry of the model; its "
     "entries are estimator 'a', estimator 'b'.",
     kEstimatorsReplaced, nullptr, nullptr, nullptr},
    {"no entry named", kTwoNeighbourhoods, L"fit1: {action: \"fit\", data: \"train\"}",
     "Unsupported estimator. Action 'fit1' names no estimator or transformer.",
     kEstimatorsReplaced, nullptr, nullptr, nullptr},
};

// Finds a column by its position in colNames, as data holds one array per column in the same
// order. The result refers into the table, so the table must outlive it.
const web::json::value& columnNamed(const web::json::value& table, const std::string& name) {
  const auto& names = table.at("colNames").as_array();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names.at(i).as_string() == name) return table.at("data").at(i);
  // ADD_FAILURE and not FAIL, because FAIL returns without a value and cannot be used in a
  // function that returns one.
  ADD_FAILURE() << "no column " << name << " in " << table.serialize();
  // Static, so the reference returned after a failure stays valid; its size of 0 then stops the
  // caller at its size check.
  static const web::json::value none = web::json::value::array();
  return none;
}

TEST(EstimatorEntries, AnActionNeverRunsAnEntryThatReplacedTheOneItNames) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new modeler for each case keeps entries, warnings and status from reaching the next one.
    Modeler modeler;
    modeler.setResourceID(L"r");
    // The pieces carry their own commas except the actions, which close the document, so the order
    // of the parts matters.
    const std::wstring text =
        std::wstring(L"{\n") + kDatasets + c.entries + L" actions: {\n  " + c.actions + L"\n }\n}";
    // The result is parsed back from text, so the checks see what a client of the run would
    // receive.
    const web::json::value document =
        web::json::value::parse(kelvo::toUtf8(modeler.solveToString(text)));
    const web::json::value& status = document.at("status");
    if (c.warning.empty()) {
      // Without a warning the field must be missing altogether, not present as an empty array.
      EXPECT_FALSE(status.has_field("warnings")) << status.serialize();
    } else {
      // Comparing the whole serialized array also fails on a second warning, not just on a wrong
      // text.
      EXPECT_EQ(status.at("warnings").serialize(),
                web::json::value::array({web::json::value::string(c.warning)}).serialize());
    }
    // The warning was checked first on purpose: a refused run must still report the replacement.
    if (!c.refusal.empty()) {
      EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage()), c.refusal);
      EXPECT_FALSE(status.at("success").as_bool());
      continue;
    }
    // An ASSERT leaves the whole test, so after a failure here the later cases do not run. Going
    // on would look up results that a failed run need not have.
    ASSERT_TRUE(status.at("success").as_bool()) << document.serialize();
    const web::json::value& table = document.at(c.action).at(c.evaluation);
    // Kept in a named variable because the loop below walks an object inside it.
    const web::json::value expected = web::json::value::parse(c.expected);
    for (const auto& [name, values] : expected.as_object()) {
      SCOPED_TRACE(name);
      const web::json::value& column = columnNamed(table, name);
      // Equal sizes are required before the loop indexes both arrays by the same i.
      ASSERT_EQ(column.size(), values.size()) << table.serialize();
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Labels must match exactly, while numbers, including the integer ids, are read as doubles
        // and may differ by 1e-12.
        if (values.at(i).is_string())
          EXPECT_EQ(column.at(i).as_string(), values.at(i).as_string()) << i;
        else
          EXPECT_NEAR(column.at(i).as_double(), values.at(i).as_double(), 1e-12) << i;
      }
    }
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
