/*
 * Runs whole models through the driver, from text or file to the calls the host receives, and
 * looks at the values, errors and compiled code left behind. A run first checks that the text has
 * a data science section, then reads it, computes the preprocessor formulas and hands datasets and
 * actions to the host. The fixture joins a recording host to one driver; results are read from the
 * driver's context, which lives until release. Tests with several cases build a new host and
 * driver for each, so the first report belongs to that case.
 */
#include "kelvomod/engine/RunDriver.h"

#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/CodeListing.h"
#include "support/FunctionResults.h"
#include "support/RecordingHost.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::RecordingHost;

namespace {

class RunDriverTest : public ::testing::Test {
 protected:
  bool run(const std::wstring& text) {
    // The copy keeps the characters behind the pointer in place after the call, since the caller's
    // string may be a temporary.
    text_ = text;
    return driver.run(nullptr, text_.c_str());
  }
  // A data-science model with a data block, a preprocessor and an action.
  bool runPreprocessor(const std::wstring& data, const std::wstring& formulas) {
    // The dataset is there because a text without a data science section is refused before it is
    // read.
    return run(L"{data: {" + data + L"},\n datasets: {d: {value: [[1]]}},\n preProcessor: {" +
               formulas + L"},\n actions: {a: {action: \"predict\"}}}");
  }
  ErrorCode reportedCode() const {
    // Looks at the first report, the error that came first; no report at all counts as kNoError.
    return host.reports.empty() ? kNoError : host.reports.front().errorCode;
  }
  std::wstring reportedMessage() const {
    return host.reports.empty() ? L"" : host.reports.front().message;
  }
  const Value& valueOf(const wchar_t* name) const {
    // Needs a run that created the context and a name the model defines, as the result of find is
    // dereferenced unchecked.
    return driver.context->symbolTable->find(name)->value;
  }
  bool delivered(const std::wstring& prefix) const {
    // Compares from position 0, so the prefix must start a line of the transcript and not merely
    // occur in it.
    for (const std::wstring& line : host.transcript)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  RecordingHost host;
  RunDriver driver{&host};

 private:
  std::wstring text_;
};

TEST_F(RunDriverTest, ATextWithoutADataScienceSectionIsRefusedBeforeReading) {
  // Data and preprocessor blocks alone do not make a data science model.
  EXPECT_FALSE(run(L"{data: {x: {value: 1}}, preProcessor: {y: {formula: \"=x\"}}}"));
  EXPECT_EQ(reportedCode(), kErrorModelTypeMismatch);
  // The context exists but x was not entered, which shows that the refusal comes before any
  // reading. The host hears of the parse error and nothing else.
  EXPECT_EQ(driver.context->symbolTable->find(L"x"), nullptr);
  EXPECT_EQ(host.transcript, std::vector<std::wstring>{L"setParseError 134"});
}

TEST_F(RunDriverTest, DatasetsWithACapitalAloneRun) {
  // The spelling with a capital is enough to pass the section check, even with no actions or
  // preprocessor.
  EXPECT_TRUE(run(L"{Datasets: {d: {value: [[1, 2]]}}}")) << reportedMessage();
  EXPECT_TRUE(host.reports.empty());
  EXPECT_TRUE(delivered(L"addDataset d"));
}

TEST_F(RunDriverTest, AnUnreadableFileRecordsError133) {
  // The first argument is a file path and the second a model text; the one not used is null.
  EXPECT_FALSE(driver.run("/nonexistent/model.kelvo", nullptr));
  EXPECT_EQ(reportedCode(), kErrorMissingModel);
}

TEST_F(RunDriverTest, FormulasReadOthersDefinedLaterAndArraysBySubscript) {
  ASSERT_TRUE(runPreprocessor(L"s: {dimensions: [3, 1], value: [4, 5, 6]}",
                              L"total: {formula: \"=base+SUM(s)\"}, base: {formula: \"=s[2]*2\"}"))
      << reportedMessage();
  // Subscripts count from 1, so s[2] is 5 and base is 10. total is written before base and still
  // sees it: 10 plus the sum 15 gives 25.
  EXPECT_EQ(valueOf(L"base").number, 10);
  EXPECT_EQ(valueOf(L"total").number, 25);
  EXPECT_TRUE(delivered(L"addAction a"));
}

TEST_F(RunDriverTest, AnEmptyPreprocessorRuns) {
  EXPECT_TRUE(runPreprocessor(L"x: {value: 1}", L"")) << reportedMessage();
}

TEST_F(RunDriverTest, AFailingFirstFormulaStopsTheRun) {
  // s has two elements, so s[3] fails. z does not depend on y, yet it stays empty, because the
  // first error ends the whole run and not just the formulas that read y.
  EXPECT_FALSE(runPreprocessor(L"s: {dimensions: [2, 1], value: [1, 2]}, x: {value: 1}",
                               L"y: {formula: \"=s[3]\"},\n z: {formula: \"=x+1\"}"));
  EXPECT_EQ(reportedCode(), kErrorIndexMisused);
  EXPECT_EQ(valueOf(L"z").kind, kind::empty);
  EXPECT_FALSE(delivered(L"addAction"));
}

// An error value is a result like any other: a formula giving one (TEXT of
// a date format outside the calendar) leaves the run going.
TEST_F(RunDriverTest, AnErrorValueDoesNotStopTheRun) {
  ASSERT_TRUE(
      runPreprocessor(L"x: {value: -0.5}",
                      L"shown: {formula: \"=IFERROR(TEXT(x,\\\"yyyy-mm-dd\\\"),\\\"x\\\")\"},\n"
                      L" after: {formula: \"=LEN(shown)+1\"}"))
      << reportedMessage();
  EXPECT_TRUE(host.reports.empty());
  // TEXT fails for -0.5, IFERROR puts the one-letter text x in its place, and LEN gives 1, so
  // after is 2.
  EXPECT_EQ(valueOf(L"shown").text, L"x");
  EXPECT_EQ(valueOf(L"after").number, 2);
  EXPECT_TRUE(delivered(L"addAction a"));
}

TEST_F(RunDriverTest, CompileErrorsNameTheirCause) {
  struct Case {
    const wchar_t* formulas;
    ErrorCode code;
    const wchar_t* detail;
  };
  // A null detail skips the check of the name in the message. Function names are reported in lower
  // case, whatever the formula used.
  const Case cases[] = {
      {L"y: {formula: \"=1+nowhere\"}", kErrorUnknownName, L"nowhere"},
      // A name that reads as a cell, which no model has.
      {L"y: {formula: \"=a1*2\"}", kErrorUnknownName, L"a1"},
      {L"y: {formula: \"=INDIRECT(\\\"A1\\\")\"}", kErrorUnsupportedFunction, L"indirect"},
      {L"y: {formula: \"=OFFSET(x, 1, 1)\"}", kErrorUnsupportedFunction, L"offset"},
      {L"p: {formula: \"=q+1\"},\n q: {formula: \"=p+1\"}", kErrorCircularReference, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.formulas));
    RecordingHost caseHost;
    RunDriver caseDriver(&caseHost);
    const std::wstring text =
        std::wstring(L"{data: {x: {value: 1}}, datasets: {d: {value: [[1]]}},\n preProcessor: {") +
        c.formulas + L"}}";
    EXPECT_FALSE(caseDriver.run(nullptr, text.c_str()));
    ASSERT_FALSE(caseHost.reports.empty());
    EXPECT_EQ(caseHost.reports.front().errorCode, c.code);
    if (c.detail) {
      // The name that caused the error stands in square brackets within the message.
      EXPECT_NE(caseHost.reports.front().message.find(std::wstring(L"[") + c.detail + L"]"),
                std::wstring::npos)
          << caseHost.reports.front().message;
    }
    EXPECT_EQ(caseHost.reports.front().location.rfind(L"Line", 0), 0u)
        << caseHost.reports.front().location;
  }
}

// An escaped line break in a formula's quoted text is the character it
// names, in formulas and statements alike; one written as itself is passed
// over, as every line break of a formula is, and only that one is a line of
// the model text.
TEST_F(RunDriverTest, EscapedLineBreaksInFormulaTextsAreKept) {
  // In feed the escaped break counts, so the length is 3; in written the real one is dropped,
  // which leaves ab with length 2. In ret the escapes within quotes are kept, while the one after
  // the ampersand stands outside them and adds nothing to the text. picked checks the same through
  // an if statement.
  ASSERT_TRUE(runPreprocessor(L"x: {value: 1}",
                              L"feed: {formula: \"=LEN(\\\"a\\u000ab\\\")\"},\n"
                              L" ret: {formula: '=\"a\\u000Db\\u0009\"&\\u000a\"c\"'},\n"
                              L" written: {formula: \"=LEN(\\\"a\nb\\\")\"},\n"
                              L" picked: {if: \"x = 1\", then: '=\"p\\u000aq\"'}"))
      << reportedMessage();
  EXPECT_EQ(valueOf(L"feed").number, 3);
  EXPECT_EQ(valueOf(L"ret").text, L"a\rb\tc");
  EXPECT_EQ(valueOf(L"written").number, 2);
  EXPECT_EQ(valueOf(L"picked").text, L"p\nq");

  RecordingHost lineHost;
  RunDriver lineDriver(&lineHost);
  const std::wstring text =
      L"{data: {x: {value: 1}}, datasets: {d: {value: [[1]]}},\n preProcessor: {"
      L"a: {formula: \"=\\\"\\u000a\\u000a\\\"\"},\n b: {formula: \"=1+\"}}}";
  EXPECT_FALSE(lineDriver.run(nullptr, text.c_str()));
  ASSERT_FALSE(lineHost.reports.empty());
  EXPECT_EQ(lineHost.reports.front().location.rfind(L"Line3[", 0), 0u)
      << lineHost.reports.front().location;
}

TEST_F(RunDriverTest, ANameThatReadsAsACellIsFoundWhenTheModelDefinesIt) {
  // The same formula is an unknown name when the model has no a1; here it finds the data value 3
  // and gives 6.
  ASSERT_TRUE(runPreprocessor(L"a1: {value: 3}", L"y: {formula: \"=a1*2\"}")) << reportedMessage();
  EXPECT_EQ(valueOf(L"y").number, 6);
}

TEST_F(RunDriverTest, MemberPathsCompileToTextStepsAndNeedADeclaredType) {
  // Fails only when the path is evaluated: x is a plain number without a declared type. The
  // formula was compiled before that, so its code can still be examined below.
  EXPECT_FALSE(runPreprocessor(L"x: {value: 3}", L"y: {formula: \"=x.a.b\"}"));
  EXPECT_EQ(reportedCode(), kErrorPathMisused);
  SymbolTable& symbols = *driver.context->symbolTable;
  const Symbol* y = symbols.find(L"y");
  ASSERT_TRUE(y && y->definition && y->definition->code);
  const auto id = [&](const wchar_t* name) {
    const Symbol* s = symbols.find(name);
    EXPECT_NE(s, nullptr) << name;
    // A missing name is reported but gives 0 instead of a null dereference, so the code comparison
    // still runs and shows the listing.
    return s ? s->id : 0;
  };
  // Each member is pushed as a text and applied by OpPath at once, so the path is resolved from
  // left to right: first a on x, then b on that result.
  const test::Code expected = {
      {OpName, id(L"x")}, {OpString, id(L"a")}, {OpPath}, {OpString, id(L"b")}, {OpPath}, {OpEnd}};
  EXPECT_EQ(test::read(*y->definition->code), expected);
}

TEST_F(RunDriverTest, ElementEntriesAreLaidIntoTheirArray) {
  // The formula entries overwrite single elements: v becomes 1, 50, 3 with the sum 54. m[2, 1] is
  // v[3]*10 = 30 in place of 3, so m sums to 37. Both sums must be computed after the elements are
  // laid in.
  ASSERT_TRUE(
      runPreprocessor(L"v: {dimensions: [3, 1], value: [1, 2, 3]},\n"
                      L" m: {dimensions: [2, 2], value: [[1, 2], [3, 4]]}",
                      L"\"v[2]\": {formula: \"=50\"}, \"m[2, 1]\": {formula: \"=v[3]*10\"},\n"
                      L" t: {formula: \"=SUM(v)\"}, u: {formula: \"=SUM(m)\"}"))
      << reportedMessage();
  EXPECT_EQ(valueOf(L"t").number, 54);
  EXPECT_EQ(valueOf(L"u").number, 1 + 2 + 30 + 4);
}

TEST_F(RunDriverTest, AConstantZeroFactorDoesNotHideAnError) {
  // Taking zero times anything as 0 without evaluating the other factor would lose the division
  // error. The run itself succeeds, as an error value is a result.
  ASSERT_TRUE(runPreprocessor(L"zero: {value: 0}", L"y: {formula: \"=zero*(1/0)\"}"))
      << reportedMessage();
  EXPECT_TRUE(test::holdsError(&valueOf(L"y"), errorvalue::div0));
}

TEST_F(RunDriverTest, SubscriptsSelectElementsRowsAndColumns) {
  // A fractional index loses its fraction: 2.9 picks element 2, and -0.5+3.9 = 3.4 picks element
  // 3. A place left empty takes the whole extent, so m[,2] is the second column, m[2,] the second
  // row and m[,] the full array.
  ASSERT_TRUE(
      runPreprocessor(L"c: {dimensions: [3, 1], value: [7, 8, 9]},\n"
                      L" m: {dimensions: [3, 3], value: [[1, 2, 3], [4, 5, 6], [7, 8, 9]]}",
                      L"e: {formula: \"=c[2.9]\"}, last: {formula: \"=c[-0.5+3.9]\"},\n"
                      L" col: {formula: \"=SUM(m[,2])\"}, row: {formula: \"=SUM(m[2,])\"},\n"
                      L" all: {formula: \"=SUM(m[,])\"}, one: {formula: \"=m[3,1]\"}"))
      << reportedMessage();
  EXPECT_EQ(valueOf(L"e").number, 8);
  EXPECT_EQ(valueOf(L"last").number, 9);
  EXPECT_EQ(valueOf(L"col").number, 2 + 5 + 8);
  EXPECT_EQ(valueOf(L"row").number, 4 + 5 + 6);
  EXPECT_EQ(valueOf(L"all").number, 45);
  EXPECT_EQ(valueOf(L"one").number, 7);
}

TEST_F(RunDriverTest, SubscriptsOutsideTheArrayRecordError153) {
  // With three elements the valid indexes are 1 to 3. 1E300 is far beyond a 32-bit integer and
  // must be refused like the others.
  for (const wchar_t* index : {L"0", L"4", L"1/0", L"1E300", L"-1"}) {
    SCOPED_TRACE(std::wstring(index));
    RecordingHost caseHost;
    RunDriver caseDriver(&caseHost);
    const std::wstring text =
        std::wstring(
            L"{data: {c: {dimensions: [3, 1], value: [7, 8, 9]}}, datasets: {d: {value: [[1]]}},\n"
            L" preProcessor: {y: {formula: \"=c[") +
        index + L"]\"}}}";
    const bool ran = caseDriver.run(nullptr, text.c_str());
    if (std::wstring(index) == L"1/0") {
      // An error value as index is the result, not a failure.
      EXPECT_TRUE(ran);
      continue;
    }
    EXPECT_FALSE(ran);
    ASSERT_FALSE(caseHost.reports.empty());
    EXPECT_EQ(caseHost.reports.front().errorCode, kErrorIndexMisused);
  }
}

TEST_F(RunDriverTest, ALongChainIsRefusedWithoutExhaustingTheStack) {
  // Each formula reads the one after it: compiling the first descends
  // through all of them.
  constexpr int kLength = 20000;
  // The names run from v0x to v20000x, each reading the next.
  std::wstring formulas;
  for (int i = 0; i < kLength; ++i) {
    if (i > 0) formulas += L",\n";
    formulas +=
        L"v" + std::to_wstring(i) + L"x: {formula: \"=v" + std::to_wstring(i + 1) + L"x+1\"}";
  }
  // The last formula is a constant, so the chain has an end and is no circle. The error is
  // therefore about depth, reported as kErrorRecursion and not as a circular reference.
  formulas += L",\n v" + std::to_wstring(kLength) + L"x: {formula: \"=1\"}";
  EXPECT_FALSE(runPreprocessor(L"x: {value: 1}", formulas));
  EXPECT_EQ(reportedCode(), kErrorRecursion);
}

TEST_F(RunDriverTest, ReleaseDestroysTheContextAndAllowsAnotherRun) {
  ASSERT_TRUE(runPreprocessor(L"x: {value: 1}", L"y: {formula: \"=x+1\"}")) << reportedMessage();
  driver.release();
  EXPECT_EQ(driver.context, nullptr);
  // A second release with no context left does nothing.
  driver.release();
  // The new run starts from its own data: x is now 2, so y is 6, with nothing kept from the
  // earlier model.
  EXPECT_TRUE(runPreprocessor(L"x: {value: 2}", L"y: {formula: \"=x*3\"}")) << reportedMessage();
  EXPECT_EQ(valueOf(L"y").number, 6);
}

// A model file with names, strings and comments outside ASCII runs as the
// same model handed over as wide text, in every encoding a file may have.
TEST_F(RunDriverTest, ANonAsciiModelFileRunsAsItsWideText) {
  // Accented letters, the euro sign and U+1F600 need two, three and four bytes in UTF-8, and
  // U+1F600 needs two units in UTF-16, so each length is covered.
  const std::wstring model =
      L"{data: {prix\u00e9: {value: 4}},\n"
      L"# r\u00e9sum\u00e9 \u20ac \U0001F600\n"
      L" datasets: {donn\u00e9es: {value: [[1, '\u00e9\u20ac']]}},\n"
      L" preProcessor: {total\u00e9: {formula: \"=prix\u00e9*2\"},\n"
      L"  \u00e9tiquette: {formula: \"=\\\"\u00e9\u20ac\U0001F600\\\"\"}},\n"
      L" actions: {a: {action: \"predict\"}}}";
  ASSERT_TRUE(run(model)) << reportedMessage();
  EXPECT_EQ(valueOf(L"total\u00e9").number, 8);
  EXPECT_EQ(valueOf(L"\u00e9tiquette").text, L"\u00e9\u20ac\U0001F600");
  EXPECT_TRUE(delivered(L"addDataset donn\u00e9es"));

  const auto utf16 = [&](bool bigEndian, bool mark) {
    // The byte order mark is the number FEFF written in the chosen order. Neither form has a zero
    // byte, so a plain literal can hold it.
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    // Splits one 16-bit unit into two bytes and appends them in the order asked for.
    const auto unit = [&](std::uint32_t u) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    };
    for (const wchar_t w : model) {
      const auto c = static_cast<std::uint32_t>(w);
      if (c < 0x10000) {
        unit(c);
      } else {
        // Splits a character above 16 bits into a surrogate pair. U+1F600 less 0x10000 is 0xF600:
        // its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00. Where wchar_t has
        // 16 bits, the text already holds such pairs and its units take the branch above.
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    return bytes;
  };
  const std::string utf8 = toUtf8(model);
  // UTF-8 without and with a mark, UTF-16 in both orders with a mark, and little-endian UTF-16
  // without one, which has to be recognised from its content.
  const std::string files[] = {utf8, "\xEF\xBB\xBF" + utf8, utf16(false, true), utf16(true, true),
                               utf16(false, false)};
  test::TempDirectory temp;
  const std::filesystem::path path = temp.path() / "model.kelvo";
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 4));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // driver opens it. Opening it again replaces the previous encoding.
    std::ofstream(path, std::ios::binary) << bytes;
    RecordingHost fileHost;
    RunDriver fileDriver(&fileHost);
    ASSERT_TRUE(fileDriver.run(path.c_str(), nullptr));
    // The host must be told exactly what it was told for the wide text run at the start of this
    // test.
    EXPECT_EQ(fileHost.transcript, host.transcript);
    EXPECT_EQ(fileDriver.context->symbolTable->find(L"\u00e9tiquette")->value.text,
              L"\u00e9\u20ac\U0001F600");
  }
}

}  // namespace
