#include "kelvomod/engine/input/FrameFromJson.h"
#include "kelvomod/engine/input/FrameFromJsonText.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"
#include "support/FrameOutcome.h"

// cpprestsdk's text macro U would rename a template parameter of gtest.
#undef U
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace Vexaro::Kelvo {
namespace {

using kelvo::test::frameOutcome;

void expectSameAsParsed(const std::string& document) {
  SCOPED_TRACE(document);
  const std::string parsed =
      frameOutcome([&] { return frameFromJson(web::json::value::parse(document)); });
  EXPECT_EQ(frameOutcome([&] { return frameFromJsonText(document); }), parsed);
}

std::string realColumns(const std::string& data, const std::string& more = "") {
  return R"({"objectType":"dataFrame","colTypes":["double","double"],"data":)" + data + more + "}";
}

TEST(FrameFromJsonText, ReadsNumberColumnsAsTheParsedDocument) {
  const char* const documents[] = {
      // Number forms: exponents, signs, zeros, integers beyond 53 bits.
      R"({"colTypes":["double","double"],"data":[[0.25,-1.5e3,2E-2,-0,-0.0],[1e308,5e-324,0.1,12345678901234567,-7]]})",
      R"({"colTypes":["double"],"data":[[1.7976931348623157e308,2.2250738585072014e-308,0.30000000000000004]]})",
      // Nulls in real columns, integer columns, both orders, names.
      (R"({"objectType":"dataFrame","name":"f","colTypes":["int","double"],"data":[[1,-2,2147483647],[null,0.5,3]],)"
       R"("colNames":["i","r"],"rowNames":["a","b","c"],"indexCols":["i"]})"),
      R"({"order":"row","colTypes":["double","int","double"],"data":[[1,2,3],[4,5,6]],"rowNames":["x","y"]})",
      R"({"order":"col","colTypes":["double"],"data":[[1,2]],"name":"na\u00efve"})",
      " \r\n\t{ \"colTypes\" : [ \"double\" ] , \"data\" : [ [ 1 , null ] ] } \n",
      // Plain UTF-8 names, and names that are not valid UTF-8.
      "{\"colTypes\":[\"double\"],\"data\":[[1]],\"colNames\":[\"gr\xc3\xb6\xc3\x9f\x65\"]}",
      "{\"colTypes\":[\"double\"],\"data\":[[1]],\"colNames\":[\"\xff\"]}",
      // Names with escapes, control characters and non-text names.
      R"({"colTypes":["double"],"data":[[1]],"colNames":["a\"b\\c\/d\n"],"name":"t\tab"})",
      R"({"colTypes":["double"],"data":[[1]],"name":7,"colNames":[1.5]})",
      // Documents the direct reading leaves to the parse: text columns,
      // other cells, other members, other orders, a bare array.
      R"([[1,2,3],["a","b","c"]])",
      R"({"order":"row","data":[[1,2,3],["a","b","c"]]})",
      R"({"colTypes":["string","double"],"data":[["a",null],[1,2]]})",
      R"({"colTypes":["double"],"data":[[true,1]]})",
      R"({"colTypes":["double"],"data":[[1]],"extra":{"a":[1,2]}})",
      R"({"colTypes":["double"],"data":[[1,2]],"order":"sideways"})",
      R"({"colTypes":["double"],"data":[[1,2]],"order":3})",
      R"({"colTypes":"x","data":[[1]]})",
      R"({"colTypes":["double"],"data":[[1]],"colNames":"x"})",
      R"({"objectType":"table","colTypes":["double"],"data":[[1]]})",
      R"({"objectType":5,"colTypes":["double"],"data":[[1]]})",
      R"({"colTypes":["double"],"colTypes":["int"],"data":[[1]]})",
      // Bad rows and bad numbers keep their failures.
      R"({"colTypes":["double","double"],"data":[[1,2,3],[4,5]]})",
      R"({"colTypes":["double","double"],"data":[[1],[4,5]]})",
      R"({"colTypes":["double"],"data":[]})",
      R"({"colTypes":["double"],"data":[[]]})",
      R"({"colTypes":["double","double"],"data":[[1]]})",
      R"({"colTypes":["double"],"data":[[1],[2]],"colNames":["a"]})",
      R"({"colTypes":["double"],"data":[[1]],"rowNames":["a","b"]})",
      R"({"colTypes":["double"],"data":[[1]],"indexCols":["a","b"]})",
      R"({"colTypes":["int"],"data":[[null]]})",
      R"({"colTypes":["int"],"data":[[3000000000]]})",
      R"({"colTypes":["int"],"data":[[-2.9, 1e3, 1e300, -0]]})",
      R"({"colTypes":["double"],"data":[[1e400, -1e400, 1e-400]]})",
      R"({"colTypes":["double"],"data":[[123456789012345678901234567890]]})",
      R"({"colTypes":["double"],"data":[[NaN, Infinity]]})",
      R"({"colTypes":["double"],"data":[["nan"]]})",
      // Malformed text.
      R"({"colTypes":["double"],"data":[[01]]})",
      R"({"colTypes":["double"],"data":[[1.]]})",
      R"({"colTypes":["double"],"data":[[.5]]})",
      R"({"colTypes":["double"],"data":[[+1]]})",
      R"({"colTypes":["double"],"data":[[1e]]})",
      R"({"colTypes":["double"],"data":[[1,]]})",
      R"({"colTypes":["double"],"data":[[1]]} x)",
      R"({"colTypes":["double"],"data":[[1]])",
      "",
  };
  for (const char* document : documents) expectSameAsParsed(document);
}

// Long documents of random numbers in the forms that writers use.
TEST(FrameFromJsonText, RandomNumbersReadAsTheParsedDocument) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  const char* const formats[] = {"%.17g", "%.15g", "%g", "%.3f", "%.6e", "%.0f"};
  for (const char* format : formats) {
    std::string data = "[[";
    for (int i = 0; i < 4000; ++i) {
      // Every other number of any size; whole numbers of 64 bits at most.
      const bool anySize = i % 2 && std::string(format) != "%.0f";
      const double x = mantissa(random) * std::pow(10.0, exponent(random) / (anySize ? 1 : 20));
      char text[400];
      std::snprintf(text, sizeof text, format, x);
      data += (i == 0 ? "" : i == 2000 ? "],[" : ",") + std::string(text);
    }
    data += "]]";
    SCOPED_TRACE(format);
    expectSameAsParsed(realColumns(data));
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
