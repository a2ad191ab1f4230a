// The run document's file equals web::json's serialisation of the same
// object after every write: members appended over the closing brace,
// replaced and erased ones rewritten, a file changed behind its back
// rewritten whole; a write that fails leaves the file as it was.

#include "dagkelvo/engine/RunDocument.h"
#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"
#include "support/BoundedChild.h"
#include "support/TempDirectory.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

using DAG::Kelvo::RunDocument;
using web::json::value;

namespace {

// The run document and, beside it, the object the engine used to serialise.
struct Documents {
  Documents() { web::json::keep_object_element_order(true); }
  void set(const std::string& name, const value& content) {
    expected[name] = content;
    document.set(name, content);
  }
  void erase(const std::string& name) {
    expected.erase(name);
    document.erase(name);
  }
  // Writes, then compares the file with the expected serialisation.
  void writeAndCompare(const std::string& step) {
    ASSERT_TRUE(document.writeTo(file.wstring())) << step;
    EXPECT_EQ(Vexaro::toUtf8(Vexaro::Util::readFile(file.wstring())), expected.serialize()) << step;
  }
  kelvo::test::TempDirectory folder;
  std::filesystem::path file = folder.path() / "run.json";
  RunDocument document;
  value expected = value::object(true);
};

value stageMember(const std::string& text) {
  value member = value::object(true);
  member[U("status")] = value::object(true);
  member[U("status")][U("code")] = value::number(0);
  member[U("text")] = value::string(text);
  return member;
}

TEST(RunDocument, EveryWriteMatchesTheWholeObjectsSerialisation) {
  Documents documents;
  documents.set("status", value::null());
  documents.set("results", value::array());
  documents.writeAndCompare("head");
  // Names and texts that need escapes or several bytes a character.
  for (const std::string name :
       {"S1", "quote\"d", "back\\slash", "tab\tand\x01", "\xc3\xa9t\xc3\xa9"}) {
    documents.set(name, stageMember("line\n\"\xe2\x82\xac\""));
    documents.writeAndCompare(name);
  }
  documents.set("S1", value::number(3));
  documents.writeAndCompare("a member replaced where it stands");
  documents.erase("status");
  documents.document.erase("no such member");
  documents.set("status", value::string("done"));
  documents.writeAndCompare("a member erased and set again at the end");
  documents.set("S2", stageMember("after"));
  documents.writeAndCompare("appended after a rewrite");
}

// A stage document whose members are written as text, larger than the
// writer's buffer, goes over the closing brace as a tree would; a member
// set as text in place asks for a rewrite.
TEST(RunDocument, AStageWrittenAsTextIsAppendedAndReplacedAsATree) {
  Documents documents;
  documents.set("status", value::null());
  documents.set("results", value::array());
  documents.writeAndCompare("head");
  DAG::Kelvo::DocumentMembers stage;
  stage[U("status")] = stageMember("ok");
  std::string members;
  DAG::Kelvo::JsonTextWriter writer(members);
  writer.continueObject(false);
  for (int i = 0; i < 100000; ++i) {
    writer.name("S_A" + std::to_string(i));
    writer.text("line\n" + std::to_string(i));
  }
  stage.appendWrittenMembers(members);
  DAG::Kelvo::DocumentMembers tree = stage;
  documents.expected[U("S")] = tree.take();
  documents.document.set("S", stage);
  documents.writeAndCompare("a large stage appended");
  documents.expected[U("results")] = value::parse(R"({"S":["finalValue"]})");
  documents.document.setWritten("results", R"({"S":["finalValue"]})");
  documents.writeAndCompare("a member set as text where it stands");
}

TEST(RunDocument, AFileChangedOrRemovedBetweenWritesIsWrittenWhole) {
  Documents documents;
  documents.set("status", value::null());
  documents.writeAndCompare("head");
  std::ofstream(documents.file) << "changed";
  documents.set("S1", stageMember("one"));
  documents.writeAndCompare("after a change");
  std::filesystem::remove(documents.file);
  documents.set("S2", stageMember("two"));
  documents.writeAndCompare("after a removal");
}

TEST(RunDocument, AnEmptyDocumentAndOneEmptiedAgain) {
  Documents documents;
  documents.writeAndCompare("empty");
  documents.set("a", value::number(1));
  documents.writeAndCompare("first member appended");
  documents.erase("a");
  documents.writeAndCompare("emptied");
  documents.set("b", value::number(2));
  documents.writeAndCompare("appended to the emptied document");
}

// A write that the file system cannot take whole (a file-size limit), the
// first one over an earlier run's file, an append or a rewrite, leaves the
// file as it was, byte for byte; so does a FIFO put in its place, refused
// at once (the child would hang at its deadline otherwise).
TEST(RunDocument, AWriteThatFailsLeavesTheFileAsItWas) {
  Documents documents;
  std::ofstream(documents.file) << "an earlier run's document";
  const value large = value::string(std::string(64 * 1024, 'x'));
  const auto failingWrite = [&](const std::function<void()>& change) {
    const kelvo::test::ChildEnd end = kelvo::test::runBounded(
        [&](std::string&) {
          change();
          return documents.document.writeTo(documents.file.wstring()) ? 0 : 1;
        },
        {2, 4096});
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitStatus, 1);
  };
  failingWrite([&] { documents.document.set("S1", large); });
  EXPECT_EQ(Vexaro::toUtf8(Vexaro::Util::readFile(documents.file.wstring())),
            "an earlier run's document");
  documents.set("status", value::null());
  documents.writeAndCompare("head");
  const std::string head = documents.expected.serialize();
  failingWrite([&] { documents.document.set("S1", large); });
  EXPECT_EQ(Vexaro::toUtf8(Vexaro::Util::readFile(documents.file.wstring())), head) << "append";
  failingWrite([&] { documents.document.set("status", large); });
  EXPECT_EQ(Vexaro::toUtf8(Vexaro::Util::readFile(documents.file.wstring())), head) << "rewrite";
  std::filesystem::remove(documents.file);
  ASSERT_EQ(::mkfifo(documents.file.c_str(), 0600), 0);
  failingWrite([&] { documents.document.set("S2", stageMember("two")); });
  EXPECT_TRUE(std::filesystem::is_fifo(documents.file));
}

TEST(RunDocument, AnUnwritablePathFailsAndNoPathWritesNothing) {
  RunDocument document;
  document.set("status", value::null());
  EXPECT_FALSE(document.writeTo(L"/nonexistent-folder/run.json"));
  EXPECT_TRUE(document.writeTo(L""));
}

}  // namespace
