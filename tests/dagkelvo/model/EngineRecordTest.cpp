/*
 * Checks how EngineRecord::create sets up an engine record and its writer inside a kelvo::Context.
 * A test makes a context, passes create a folder, a writer type, an output kind and a flag, and
 * reads the choices back through the record and writer(). The context holds the record, so the
 * pointer that create returns is borrowed and must not be used after the context ends or its
 * engineRecord is reset. Between them the cases cover the folder of the temporary files, the
 * writer class for a type, and the values stored for types and kinds.
 */
#include "dagkelvo/model/EngineRecord.h"

#include "dagkelvo/writers/CCodeWriter.h"
#include "dagkelvo/writers/CWriterKLV.h"
#include "dagkelvo/writers/CWriterTXT.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(EngineRecord, TemporaryFilesInTheGivenFolder) {
  kelvo::Context context;
  EngineRecord* record = EngineRecord::create(context, "F", 1, 8, false);
  ASSERT_NE(record, nullptr);
  // The order is part of the contract: temporaryFileName(i) must give the i-th name here, from 0
  // for Dim to 7 for Set.
  const char* names[] = {"~tmpDim.txt",    "~tmpIni.txt",    "~tmpExp.txt", "~tmpFcn.txt",
                         "~tmpObjIni.txt", "~tmpObjExp.txt", "~tmpSrc.txt", "~tmpSet.txt"};
  for (std::size_t i = 0; i < CWriter::kTemporaryFileCount; ++i)
    EXPECT_EQ(record->writer()->temporaryFileName(i), std::string("F/") + names[i]);
  EXPECT_EQ(context.engineRecord.get(), record);
  EXPECT_NE(dynamic_cast<CWriterKLV*>(record->writer()), nullptr);
  EXPECT_EQ(record->dataFileName(), L"file.csv");
  // The stack has its full size from the start, and even its last entry already points to the
  // context.
  EXPECT_EQ(record->valueStack().size(), EngineRecord::kStackSize);
  EXPECT_EQ(record->valueStack().back().context, &context);
}

TEST(EngineRecord, WithoutAFolderTheWritersPrivateOne) {
  // Declared outside the block so that the path can still be checked once the context is gone.
  std::filesystem::path folder;
  {
    kelvo::Context context;
    EngineRecord* record = EngineRecord::create(context, nullptr, 1, 8, false);
    ASSERT_NE(record, nullptr);
    folder = record->writer()->folder();
    EXPECT_EQ(record->writer()->temporaryFileName(0), folder.string() + "/~tmpDim.txt");
    EXPECT_EQ(record->writer()->temporaryFileName(7), folder.string() + "/~tmpSet.txt");
    // symlink_status does not follow links, so a link to a directory would fail the type check.
    const auto status = std::filesystem::symlink_status(folder);
    EXPECT_EQ(status.type(), std::filesystem::file_type::directory);
    // Exactly 0700 is expected; masking with perms::all keeps the set-id and sticky bits in the
    // comparison, so they must be clear too.
    EXPECT_EQ(status.permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Puts a real file in the folder, so that the removal checked below has to deal with a folder
    // that is not empty.
    EXPECT_TRUE(record->writer()->writeDimLine(L"x"));
    EXPECT_TRUE(record->writer()->flushAll());
    EXPECT_TRUE(std::filesystem::exists(record->writer()->temporaryFileName(0)));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(EngineRecord, WithoutAFolderTheActiveWorkbooksFolder) {
  kelvo::Context context;
  context.workbook = std::make_unique<kelvo::CWorkbookLink>();
  context.workbook->linkedModel = std::make_unique<kelvo::CWorkbookModel>();
  for (std::uint8_t index : {1, 2}) {
    auto book = std::make_unique<kelvo::WorkbookRecord>();
    book->index = index;
    book->folder = index == 2 ? L"/books/caf\u00e9" : L"/other";
    context.workbook->linkedModel->books.push_back(std::move(book));
  }
  // Book 2 is active, so its folder must win over "/other" of book 1.
  context.workbook->linkedModel->activeBook = 2;
  // An empty folder name is treated like none given; here it leads to the active book's folder,
  // not to a private one.
  EngineRecord* record = EngineRecord::create(context, "", 1, 8, false);
  ASSERT_NE(record, nullptr);
  // The wide folder name comes out as UTF-8: U+00E9 becomes the two bytes c3 a9.
  EXPECT_EQ(record->writer()->temporaryFileName(0), "/books/caf\xc3\xa9/~tmpDim.txt");
}

TEST(EngineRecord, WriterTypesAndTheirTables) {
  struct Case {
    std::int32_t type, kind;
    bool flag;
    std::int32_t storedType;
    std::uint32_t storedKind;
    bool storedFlag, arrays;
  };
  // Types 7 and 0 are both stored as type 2 with kind 2, whatever kind was asked for. Type 1 drops
  // the flag, while type 2 with kind 3 sets it although false was passed. In the type 2 results,
  // symbol arrays are present exactly when the stored flag is false; type 1 has neither.
  const Case cases[] = {
      {1, 8, true, 1, 8, false, false}, {2, 1, false, 2, 1, false, true},
      {2, 1, true, 2, 1, true, false},  {2, 3, false, 2, 3, true, false},
      {7, 1, false, 2, 2, false, true}, {0, 5, true, 2, 2, true, false},
  };
  for (const Case& c : cases) {
    kelvo::Context context;
    EngineRecord* record = EngineRecord::create(context, "F", c.type, c.kind, c.flag);
    ASSERT_NE(record, nullptr) << c.type;
    EXPECT_EQ(record->writerType(), c.storedType) << c.type;
    EXPECT_EQ(record->outputKind(), c.storedKind) << c.type;
    EXPECT_EQ(record->writerFlag(), c.storedFlag) << c.type;
    EXPECT_EQ(record->hasSymbolArrays(), c.arrays) << c.type;
    EXPECT_EQ(record->writer()->typeCode(), c.storedType) << c.type;
  }
}

TEST(EngineRecord, TextWriterStartState) {
  // Kind 1 names its variables with a leading "v", kind 4 without a prefix.
  for (const auto& [kind, prefix] : {std::pair{1, L"v"}, std::pair{4, L""}}) {
    kelvo::Context context;
    EngineRecord* record = EngineRecord::create(context, "F", 2, kind, false);
    auto* writer = dynamic_cast<CWriterTXT*>(record->writer());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->variablePrefix, prefix);
    EXPECT_EQ(writer->namePrefix, L"");
  }
}

TEST(EngineRecord, CodeWritersByType) {
  // Each writer needs a context of its own, because a context keeps its first writer when further
  // records are created in it.
  kelvo::Context vb, cpp, cs;
  EXPECT_NE(dynamic_cast<CWriterVB*>(EngineRecord::create(vb, "F", 3, 6, false)->writer()),
            nullptr);
  EXPECT_NE(dynamic_cast<CWriterCPP*>(EngineRecord::create(cpp, "F", 4, 1, false)->writer()),
            nullptr);
  EngineRecord* record = EngineRecord::create(cs, "F", 5, 1, false);
  EXPECT_NE(dynamic_cast<CWriterCS*>(record->writer()), nullptr);
  EXPECT_TRUE(record->hasSymbolArrays());
}

TEST(EngineRecord, ASecondRecordKeepsTheWriterAndTheLastOneTakesItAlong) {
  kelvo::Context context;
  EngineRecord* first = EngineRecord::create(context, "F", 1, 8, false);
  CWriter* writer = first->writer();
  EngineRecord* second = EngineRecord::create(context, "G", 2, 1, false);
  ASSERT_NE(second, nullptr);
  // The second call asks for folder "G" and type 2, yet gets the type 1 writer that still points
  // to "F".
  EXPECT_EQ(second->writer(), writer);
  EXPECT_EQ(writer->temporaryFileName(0), "F/~tmpDim.txt");
  // From here on the raw writer pointer must not be used, since the context has let the writer go
  // with the record.
  context.engineRecord.reset();
  EXPECT_FALSE(context.writer);
}

TEST(EngineRecord, ResetLeavesFilesTheWriterDidNotMake) {
  kelvo::test::TempDirectory dir;
  kelvo::Context context;
  EngineRecord* record = EngineRecord::create(context, dir.path().string().c_str(), 1, 8, false);
  const std::string existing = record->writer()->temporaryFileName(0);
  // The temporary stream closes at the end of this statement, so the file is on disk before
  // resetFiles runs.
  std::ofstream(existing) << "someone else's";
  record->writer()->resetFiles();
  EXPECT_TRUE(std::filesystem::exists(existing));
}

}  // namespace
