/*
 * Checks readFlowHeader, which reads the leading keys of a workflow text into a FlowRecord and
 * then hands out the stages one at a time. The helper cutStages encodes the wide text, sets a
 * HeaderCursor on it and calls readFlowHeader until no stage comes back. The cursor carries the
 * position from call to call, while the record and the HeaderResult are filled on the way. The
 * tests compare stage texts, line numbers, header values and results, and the last one checks
 * countLines.
 */
#include "dagkelvo/model/FlowHeader.h"

#include "kelvomod/runtime/ModelTextUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stage as cut from the text, from the opening quote of its name to its closing brace, with its
// first and last line counted from 1 in the whole text.
struct CutStage {
  std::wstring text;
  std::int32_t firstLine, lastLine;
};

// Every stage text of a workflow text, and the header's result.
std::vector<CutStage> cutStages(const std::wstring& text, FlowRecord& flow, HeaderResult& result) {
  const std::string modelText = kelvo::encodeModelText(text);
  HeaderCursor cursor(modelText);
  std::vector<CutStage> stages;
  std::int32_t first = 0, last = 0;
  // A missing stage ends the loop both at the end of the text and on a header error, so callers
  // must look at result to tell the two apart.
  for (auto stage = readFlowHeader(cursor, first, last, flow, result); stage;
       stage = readFlowHeader(cursor, first, last, flow, result))
    stages.push_back({kelvo::widenModelText(*stage), first, last});
  return stages;
}

TEST(FlowHeader, CutsNamedStagesWithTheirLinesInTheWholeText) {
  const std::wstring text =
      L"{\n"
      L"  \"flowName\": \"plan\",\n"
      L"  \"s1\": {\n"
      L"    \"formulas\": {}\n"
      L"  },\n"
      L"  \"s2\": { \"formulas\": {} }\n"
      L"}\n";
  FlowRecord flow;
  // Starts as a failure, so ok can only come from the reader.
  HeaderResult result = HeaderResult::noObject;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  EXPECT_EQ(result, HeaderResult::ok);
  EXPECT_EQ(flow.flowName, L"plan");
  ASSERT_EQ(stages.size(), 2u);
  // The comma after the closing brace is not part of the stage, while the line breaks and indents
  // inside it are kept.
  EXPECT_EQ(stages[0].text, L"\"s1\": {\n    \"formulas\": {}\n  }");
  EXPECT_EQ(stages[0].firstLine, 3);
  EXPECT_EQ(stages[0].lastLine, 5);
  EXPECT_EQ(stages[1].text, L"\"s2\": { \"formulas\": {} }");
  EXPECT_EQ(stages[1].firstLine, 6);
  EXPECT_EQ(stages[1].lastLine, 6);
}

TEST(FlowHeader, ReadsEveryHeaderKeyInEitherQuote) {
  // Mixes single quotes, double quotes and a key without quotes. "workflowName" fills the same
  // flowName field that "flowName" does.
  const std::wstring text =
      L"{'workflowName': 'w', \"responseFormat\": \"standalone\", comment: 'c',\n"
      L" \"workflowDescription\": \"d\", \"s\": {}}";
  FlowRecord flow;
  HeaderResult result = HeaderResult::noObject;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  EXPECT_EQ(result, HeaderResult::ok);
  EXPECT_EQ(flow.flowName, L"w");
  EXPECT_EQ(flow.responseFormat, L"standalone");
  EXPECT_EQ(flow.comment, L"c");
  EXPECT_EQ(flow.description, L"d");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].text, L"\"s\": {}");
  EXPECT_EQ(stages[0].firstLine, 2);
}

TEST(FlowHeader, NonAsciiHeaderValuesAndStagesComeOutAsWritten) {
  // The quoted "}" stands next to characters that take several bytes in UTF-8, so a cut at a wrong
  // byte or a brace counted inside quotes would show in the stage text.
  const std::wstring text =
      L"{\"flowName\": \"pl\u00e4n \u20ac\", comment: '\U0001F600',\n"
      L" \"\u00e9tape\": {\"note\": \"}\u2202\", \"formulas\": {}},\n \"s2\": {}}";
  FlowRecord flow;
  HeaderResult result = HeaderResult::noObject;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  EXPECT_EQ(result, HeaderResult::ok);
  EXPECT_EQ(flow.flowName, L"pl\u00e4n \u20ac");
  EXPECT_EQ(flow.comment, L"\U0001F600");
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].text, L"\"\u00e9tape\": {\"note\": \"}\u2202\", \"formulas\": {}}");
  EXPECT_EQ(stages[0].firstLine, 2);
  EXPECT_EQ(stages[1].text, L"\"s2\": {}");
  EXPECT_EQ(stages[1].firstLine, 3);
}

// Header values decode their "\u" escapes as the model reader's texts do.
TEST(FlowHeader, HeaderValuesDecodeTheirEscapes) {
  const std::wstring text =
      L"{\"flowName\": \"pl\\u00e4n \\ud83d\\ude00\", comment: '\\\\u00e9 \\u12', \"s\": {}}";
  FlowRecord flow;
  HeaderResult result = HeaderResult::noObject;
  cutStages(text, flow, result);
  EXPECT_EQ(result, HeaderResult::ok);
  EXPECT_EQ(flow.flowName, L"pl\u00e4n \U0001F600");
  EXPECT_EQ(flow.comment, L"\\\\u00e9 \\u12");
}

TEST(FlowHeader, HeaderResults) {
  struct Case {
    const wchar_t* text;
    HeaderResult result;
    std::size_t stages;
  };
  // A missing colon gives the same result as an unquoted value, and a header value with no comma
  // after it is an error even right before the closing brace. In the last row "formulas" is no
  // header key, so it is cut as a stage itself.
  const Case cases[] = {
      {L"  [1]", HeaderResult::noObject, 0},
      {L"", HeaderResult::noObject, 0},
      {L"{\"flowName\": 5, \"s\": {}}", HeaderResult::unquotedValue, 0},
      {L"{\"flowName\" 'f', \"s\": {}}", HeaderResult::unquotedValue, 0},
      {L"{\"flowName\": \"f\" }", HeaderResult::missingComma, 0},
      {L"{\"comment\": \"only\", \"formulas\": {}}", HeaderResult::ok, 1},
  };
  for (const Case& c : cases) {
    FlowRecord flow;
    // Starts as ok, so each failure in the table has to be set by the reader.
    HeaderResult result = HeaderResult::ok;
    EXPECT_EQ(cutStages(c.text, flow, result).size(), c.stages) << c.text;
    EXPECT_EQ(result, c.result) << c.text;
  }
}

TEST(FlowHeader, BracesInQuotedTextsDoNotEndAStage) {
  // In "s2" the escaped quote does not end the text "a\"}", so the brace after it is still quoted
  // and only the next one closes the stage.
  const std::wstring text =
      L"{\"flowName\": \"f\", \"s1\": {\"note\": \"}\", 'x': '{{', \"formulas\": {}}, "
      L"\"s2\": {\"n\": \"a\\\"}\"}}";
  FlowRecord flow;
  HeaderResult result;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].text, L"\"s1\": {\"note\": \"}\", 'x': '{{', \"formulas\": {}}");
  EXPECT_EQ(stages[1].text, L"\"s2\": {\"n\": \"a\\\"}\"}");
}

TEST(FlowHeader, AnApostropheInsideANameIsNoQuote) {
  // If the apostrophe opened a quote, the braces after it would not count and "s1" would swallow
  // "s2", leaving one stage instead of two.
  const std::wstring text = L"{\"flowName\": \"f\", \"s1\": {it's: {}}, \"s2\": {}}";
  FlowRecord flow;
  HeaderResult result;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].text, L"\"s1\": {it's: {}}");
}

TEST(FlowHeader, UnbalancedBracesRunToTheEnd) {
  // Two braces are never closed, so the stage takes the rest of the text; its two line breaks put
  // the last line at 3.
  const std::wstring text = L"{\"flowName\": \"f\", \"s1\": {\"formulas\": {\n\n";
  FlowRecord flow;
  HeaderResult result;
  const std::vector<CutStage> stages = cutStages(text, flow, result);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].text, L"\"s1\": {\"formulas\": {\n\n");
  EXPECT_EQ(stages[0].lastLine, 3);
}

TEST(FlowHeader, CountLines) {
  // The count is the number of line breaks plus one, except that an empty text has 0 lines: "a\n"
  // gives 2 and three bare breaks give 4.
  const std::pair<const wchar_t*, std::int32_t> cases[] = {
      {L"", 0}, {L"a", 1}, {L"a\nb", 2}, {L"a\n", 2}, {L"\n\n\n", 4}};
  for (const auto& [text, lines] : cases)
    EXPECT_EQ(countLines(kelvo::encodeModelText(text)), lines) << text;
}

}  // namespace
