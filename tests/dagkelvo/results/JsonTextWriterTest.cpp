// JSON written as text in one pass is byte for byte what web::json's
// serialisation gives the same values as a tree: numbers of every kind
// (NaN and infinity as the library prints them), texts needing escapes,
// nested arrays and objects; documents of value members and members
// written as text; and a file written through the writer's buffer.

// The test framework comes before the JSON library, whose U macro it
// would otherwise meet.
#include <gtest/gtest.h>

#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonFile.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"
#include "support/BoundedChild.h"
#include "support/TempDirectory.h"

#include <cpprest/json.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace DAG::Kelvo;
using web::json::value;

namespace {

// Every character of ASCII, the control characters first.
std::string asciiText() {
  std::string text;
  for (int c = 1; c < 128; ++c) text.push_back(static_cast<char>(c));
  return text;
}

std::vector<value> numbers() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  return {value::number(0),
          value::number(-1),
          value::number(std::numeric_limits<std::int32_t>::max()),
          value::number(std::numeric_limits<std::int64_t>::min()),
          value::number(std::numeric_limits<std::uint64_t>::max()),
          value::number(0.1),
          value::number(3.0),
          value::number(-0.0),
          value::number(1e16),
          value::number(123456789.123456789),
          value::number(1e300),
          value::number(-2.5e-310),
          value::number(std::numeric_limits<double>::denorm_min()),
          value::number(std::numeric_limits<double>::max()),
          value::number(nan),
          value::number(-nan),
          value::number(inf),
          value::number(-inf)};
}

std::vector<value> texts() {
  return {value::string(""), value::string(asciiText()),
          value::string(std::string("nul\0inside", 10)),
          value::string("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \x7f"),
          value::string("\"quoted\" \\back\\ /slash/")};
}

value nested() {
  value object = value::object(true);
  object[U("a \"key\"\n")] = value::array({value::number(1), value::array(), value::object()});
  object[U("")] = value::boolean(true);
  object[U("\xc3\xa9")] = value::boolean(false);
  object[U("null")] = value::null();
  object[U("numbers")] = value::array(numbers());
  object[U("texts")] = value::array(texts());
  value inner = value::object(true);
  inner[U("deep")] = value::array({value::array({value::array({value::number(2.5)})})});
  object[U("inner")] = inner;
  return object;
}

TEST(JsonTextWriter, TreesAreWrittenAsTheLibrarySerialisesThem) {
  std::vector<value> trees = numbers();
  for (const value& text : texts()) trees.push_back(text);
  trees.push_back(value::null());
  trees.push_back(value::array());
  trees.push_back(value::object());
  trees.push_back(nested());
  for (const value& tree : trees) EXPECT_EQ(serializeJson(tree), tree.serialize());
}

// The same values through the writer's own calls, and written text
// passed through.
TEST(JsonTextWriter, ValuesAndWrittenTextMakeTheSameText) {
  std::string text;
  JsonTextWriter writer(text);
  writer.beginObject();
  writer.name("n");
  writer.number(0.1);
  writer.name(std::wstring(L"\u00e9\t"));
  writer.integer(-7);
  writer.name("t");
  writer.text(std::wstring(L"line\nbreak \"\u20ac\""));
  writer.name("list");
  writer.beginArray();
  writer.null();
  writer.boolean(true);
  writer.number(std::numeric_limits<double>::quiet_NaN());
  writer.written(R"({"x":[1,2]})");
  writer.tree(value::array({value::number(3)}));
  writer.endArray();
  writer.writtenMembers("");
  writer.writtenMembers(R"("m1":1,"m2":"two")");
  writer.endObject();

  value expected = value::object(true);
  expected[U("n")] = value::number(0.1);
  expected[U("\xc3\xa9\t")] = value::number(-7);
  expected[U("t")] = value::string("line\nbreak \"\xe2\x82\xac\"");
  value x = value::object(true);
  x[U("x")] = value::array({value::number(1), value::number(2)});
  expected[U("list")] = value::array({value::null(), value::boolean(true),
                                      value::number(std::numeric_limits<double>::quiet_NaN()), x,
                                      value::array({value::number(3)})});
  expected[U("m1")] = value::number(1);
  expected[U("m2")] = value::string("two");
  EXPECT_EQ(text, expected.serialize());
}

// Value members and members written as text, in the order first set; a
// name set again keeps its place; the tree is the text read back.
TEST(DocumentMembers, WrittenMembersKeepTheirPlaceInTextAndTree) {
  DocumentMembers document;
  document[U("status")] = value::object(true);
  document.at(U("status"))[U("code")] = value::number(0);
  document.setWritten(U("results"), "null");
  document.set(U("numbers"), value::array(numbers()));
  document.appendWrittenMembers(R"("a":{"finalValue":[[1.5]]},"b":"t\n")");
  document.setWritten(U("results"), R"({"a":["finalValue"]})");
  document.appendWrittenMembers("");
  EXPECT_THROW(document.at(U("results")), web::json::json_exception);
  EXPECT_TRUE(document.has(U("results")));
  EXPECT_FALSE(document.has(U("a")));

  value expected = value::object(true);
  expected[U("status")] = value::object(true);
  expected[U("status")][U("code")] = value::number(0);
  expected[U("results")] = value::object(true);
  expected[U("results")][U("a")] = value::array({value::string("finalValue")});
  expected[U("numbers")] = value::array(numbers());
  expected[U("a")] = value::object(true);
  expected[U("a")][U("finalValue")] = value::array({value::array({value::number(1.5)})});
  expected[U("b")] = value::string("t\n");
  EXPECT_EQ(document.serialize(), expected.serialize());
  // A written member set as a value again is that value, where it stood.
  DocumentMembers copy = document;
  copy[U("results")] = value::number(2);
  EXPECT_EQ(copy.at(U("results")).as_integer(), 2);
  expected[U("results")] = value::number(2);
  EXPECT_EQ(copy.serialize(), expected.serialize());
  // The tree of the first: the written members read back in place (the
  // numbers that are not finite are no JSON and stay out of it).
  document.set(U("numbers"), value::array());
  const value tree = document.take();
  EXPECT_TRUE(document.empty());
  EXPECT_EQ(tree.at(U("results")).serialize(), R"({"a":["finalValue"]})");
  EXPECT_EQ(tree.at(U("b")).as_string(), "t\n");
  std::vector<std::string> names;
  for (const auto& member : tree.as_object()) names.push_back(member.first);
  EXPECT_EQ(names, (std::vector<std::string>{"status", "results", "numbers", "a", "b"}));
}

// A document of several megabytes written to a file through the buffer,
// with a written member larger than the buffer.
TEST(JsonFile, ALargeDocumentIsWrittenWhole) {
  kelvo::test::TempDirectory folder;
  const std::wstring path = (folder.path() / "large.json").wstring();
  DocumentMembers document;
  document[U("status")] = value::string("ok");
  std::string members;
  JsonTextWriter writer(members);
  writer.continueObject(false);
  for (int i = 0; i < 200000; ++i) {
    writer.name("r" + std::to_string(i));
    writer.number(i / 7.0);
  }
  document.appendWrittenMembers(members);
  document.set(U("tail"), value::array(texts()));
  ASSERT_TRUE(writeJsonFile(path, [&](JsonTextWriter& to) { document.write(to); }));
  const std::string written = Vexaro::toUtf8(Vexaro::Util::readFile(path));
  EXPECT_GT(written.size(), 3000000u);
  EXPECT_EQ(written, document.serialize());
  EXPECT_TRUE(writeJsonFile(L"", [](JsonTextWriter& to) { to.null(); }));
  EXPECT_FALSE(writeJsonFile((folder.path() / "no" / "such.json").wstring(),
                             [](JsonTextWriter& to) { to.null(); }));
  // A file system that cannot take it whole (a file-size limit) leaves the
  // earlier file byte for byte.
  const kelvo::test::ChildEnd end = kelvo::test::runBounded(
      [&](std::string&) {
        const bool written = writeJsonFile(path, [](JsonTextWriter& to) {
          to.beginArray();
          for (int i = 0; i < 300000; ++i) to.number(i / 3.0);
          to.endArray();
        });
        return written ? 0 : 1;
      },
      {2, 1 << 20});
  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(Vexaro::toUtf8(Vexaro::Util::readFile(path)), written);
}

}  // namespace
