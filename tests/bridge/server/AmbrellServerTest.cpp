// The server run as a process over a fixture database, driven through its
// standard handles.

#include "tests/bridge/server/AmbrellProcess.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using kelvo::test::AmbrellInput;
using kelvo::test::runAmbrell;

namespace {

namespace fs = std::filesystem;

// Separates the fields of a line in both replies and follow-up lines. It is joined on as a string
// of its own because inside one literal a following hex digit would belong to the escape:
// "\x02amount" starts with the character 0x2a.
const std::string kSep = "\x02";

// GoogleTest builds a new fixture object for each test, so rows written by one test are not
// carried into the next through root.
class AmbrellServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are picked for their edge values: whole holds -2147483648 beside -2147483647, the
    // two sides of the 32-bit limit; tiny needs exponents; nums holds digits stored as text; none
    // has no rows; people has a key that UpdateTable can match.
    root.create("fixture.db",
                "CREATE TABLE mixed(label TEXT, amount REAL);"
                "INSERT INTO mixed VALUES ('a', 1.0), ('b', 2.5);"
                "CREATE TABLE whole(v REAL, big INTEGER, small INTEGER);"
                "INSERT INTO whole VALUES (1.0, -2147483648, -2147483647), (2.0, 1, 2);"
                "CREATE TABLE tiny(v REAL); INSERT INTO tiny VALUES (0.05), (1.5e20);"
                "CREATE TABLE nums(t TEXT); INSERT INTO nums VALUES ('12'), ('7');"
                "CREATE TABLE none(x TEXT, y REAL);"
                "CREATE TABLE people(Id INTEGER PRIMARY KEY, Name TEXT);"
                "INSERT INTO people VALUES (1, 'old');");
  }

  // Runs the requests (each ended by a line feed) with this process as the
  // parent.
  kelvo::test::AmbrellRun serve(const std::string& requests,
                                const std::string& program = AMBRELL_PROGRAM,
                                std::vector<std::string> extra = {}) {
    // The test process outlives the run it waits for, so the watch on the parent does not end the
    // server here. Extra switches go after the parent's id.
    std::vector<std::string> arguments{"/service", std::to_string(getpid())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runAmbrell(program, arguments, requests);
  }

  // Calling create again on the same file name adds to that file: tests put further tables beside
  // those of SetUp and find the old ones still there.
  kelvo::test::SqliteDataRoot root;
};

// A file that cannot be opened gives an empty string, so a check that some text is absent proves
// something only beside one that other text is present.
std::string fileText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A folder with a copy of the program and, when given, a shim beside it.
fs::path programFolder(const fs::path& parent, const std::string& shim) {
  // The folder name has a dot and the program name has none. A log name made by cutting the whole
  // path at its last dot would come out as bin.log, not bin.v2/ambrell.log.
  const fs::path folder = parent / "bin.v2";
  fs::create_directories(folder);
  // copy_file throws when the target exists, so a test that needs two program folders must pass
  // two different parents.
  fs::copy_file(AMBRELL_PROGRAM, folder / "ambrell");
  if (!shim.empty()) fs::copy_file(shim, folder / "libambrellinterface.so");
  return folder;
}

// A child process that has ended but is not yet reaped; the caller reaps it.
pid_t endedProcess() {
  // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
  // buffers it shares by copy with the test process.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  // Gives the child 100 ms to end. Until it is reaped its id stays taken, and kill with signal 0
  // still succeeds on it, so that check alone would call it alive.
  usleep(100000);
  return ended;
}

}  // namespace

TEST_F(AmbrellServer, ErrorsOfTheProtocol) {
  // The error text survives being read: GetError and getERROR both return the one left by Foo(),
  // which also shows that case does not matter in names. A blank before the parenthesis makes
  // CreateDatabase fail with -1.
  const auto run = serve(
      "CreateDatabase\nGetError\nFoo()\nGetError\ngetERROR\nCreateDatabase(nosuch)\nGetError\n"
      "CreateDatabase (fixture.db)\nSetError(a,b)\nGetError\nSetError(\" x\\\"y \")\nGetError\n"
      "Query_GetRowsCount(999)\nGetError\nCloseDatabase(4294967297)\nexit\n");
  // SetError and a GetError with nothing to tell each reply with an empty line. The quoted text
  // comes back without its outer blanks and with \" turned into a plain quote. 4294967297 is 2^32
  // + 1; its reply 0 is the one CloseDatabase gives when it finds nothing to close.
  EXPECT_EQ(
      run.output,
      "-1\nInvalid number of input arguments.\n-1\nUknown function name.\nUknown function name.\n"
      "-1\nDatabase nosuch does not exist.\n"
      "-1\n\n\n\nx\"y\n"
      "-2\nQuery does not exist.\n0\n0\n");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST_F(AmbrellServer, DatabasesAndQueriesById) {
  const auto run = serve(
      "CreateDatabase(fixture.db)\nCreateQuery(1, "
      "mixed)\nQuery_GetTableName(1)\nQuery_GetColumnsCount(1)\n"
      "Query_GetColumnName(1, 1)\nQuery_GetColumnType(1, 1)\nQuery_GetColumnType(1, 9)\n"
      "Query_GetColDataAsDouble(1, 1)\nQuery_GetColDataAsInts(1, 7)\nQuery_GetColDataAsString(1, "
      "0)\n"
      "Query_GetColDataAsStringLength(1, 0)\nCloseDatabase(1)\nCloseDatabase(1)\n"
      "CreateQuery(1, select 1)\nGetError\nDeleteQuery(1)\nDeleteQuery(1)\nquit\n");
  // A column reply is a result, a count and then the values: column 1 gives 2, 2, 1, 2.5. Column 7
  // does not exist, yet after its -1 come the count 2 and two zeros, so a client can read the same
  // number of lines either way. The repeated calls differ: CloseDatabase replies 1 then 0,
  // DeleteQuery 0 then 1.
  EXPECT_EQ(run.output,
            "1\n1\nmixed\n\n2\namount\n11\n-1\n"
            "2\n2\n1\n2.5\n-1\n2\n0\n0\n2\n2\na\nb\n2\n2\n1\n1\n"
            "1\n0\n-2\nDataset 'select 1'does not exist.\n0\n1\n0\n");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST_F(AmbrellServer, BatchRepliesWithNarrowedTypes) {
  // No query is deleted in between, so the ids run from 1 to 5 in order of creation and each
  // Query_GetData can name its query in advance.
  const auto run = serve(
      "CreateDatabase(fixture.db)\n"
      "CreateQuery(1, mixed)\nQuery_GetData(1)\nQuery_GetColumnTypes(1)\nQuery_GetColumnNames(1)\n"
      "CreateQuery(1, whole)\nQuery_GetData(2)\n"
      "CreateQuery(1, tiny)\nQuery_GetData(3)\n"
      "CreateQuery(1, nums)\nQuery_GetData(4)\n"
      "CreateQuery(1, none)\nQuery_GetData(5)\n"
      "Query_GetData(99)\nexit\n");
  // A table reply is 0, the names, a line with the row count and column types, the rows and an
  // empty line. In whole, the REAL column of 1.0 and 2.0 is typed 6, -2147483648 makes big an 8,
  // and small stays 6. Query_GetColumnTypes and Query_GetColumnNames put the column count first
  // instead.
  EXPECT_EQ(run.output,
            "1\n"
            "1\n0\nlabel" +
                kSep + "amount\n2" + kSep + "14" + kSep + "11\na" + kSep + "1.\nb" + kSep +
                "2.5\n\n" + "2" + kSep + "14" + kSep + "11\n" + "2" + kSep + "label" + kSep +
                "amount\n" + "2\n0\nv" + kSep + "big" + kSep + "small\n2" + kSep + "6" + kSep +
                "8" + kSep + "6\n" + "1" + kSep + "-2147483648" + kSep + "-2147483647\n2" + kSep +
                "1" + kSep + "2\n\n" + "3\n0\nv\n2" + kSep + "11\n5.e-002\n1.5e+020\n\n" +
                "4\n0\nt\n2" + kSep + "6\n12\n7\n\n" +
                // Narrowing starts from 6 and no value changes it.
                "5\n0\nx" + kSep + "y\n0" + kSep + "6" + kSep + "6\n" + "-2\n0\n");
}

// A table far larger than one piece of output arrives whole and in order.
TEST_F(AmbrellServer, ALargeTableArrivesWhole) {
  // Must equal the 40000 written in the SQL below, where the recursion yields 0 to 39999.
  constexpr int kRows = 40000;
  root.create("large.db",
              "CREATE TABLE large(n INTEGER, label TEXT, share REAL);"
              "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < 40000) "
              "INSERT INTO large SELECT i, 'row \u00e9 ' || i, i / 8.0 FROM k;");
  // Replies 1 and 1 are the two new ids and 0 opens the table. The column share holds fractions
  // such as 0.125, so its type is 11.
  std::string expected = "1\n1\n0\nn" + kSep + "label" + kSep + "share\n" + std::to_string(kRows) +
                         kSep + "6" + kSep + "14" + kSep + "11\n";
  // Builds each share as the server writes it. Row 9 is 1.125: to_string gives "1.125000" and the
  // trailing zeros are cut. Row 80 is whole and becomes "10."; the dot at its end stops the cut,
  // so the zero of 10 stays. Eighths need at most three decimals, so the six of to_string lose
  // nothing.
  for (int i = 0; i < kRows; ++i) {
    const std::string share = i % 8 == 0 ? std::to_string(i / 8) + "." : std::to_string(i / 8.0);
    expected += std::to_string(i) + kSep + "row \xc3\xa9 " + std::to_string(i) + kSep +
                share.substr(0, share.find_last_not_of('0') + 1) + "\n";
  }
  // The empty line closes the table and the 0 answers exit.
  expected += "\n0\n";
  const auto run =
      serve("CreateDatabase(large.db)\nCreateQuery(1, large)\nQuery_GetData(1)\nexit\n");
  // Makes sure the reply is larger than 512 KiB, so that the test cannot pass on a table too small
  // to need several writes.
  EXPECT_GT(run.output.size(), std::size_t(1) << 19);
  // The form of mismatch with four iterators also stops at the shorter end, so a cut-off reply is
  // reported at the byte where it breaks off. Comparing with EXPECT_EQ would print both texts in
  // full on a failure.
  const auto differ =
      std::mismatch(run.output.begin(), run.output.end(), expected.begin(), expected.end());
  EXPECT_TRUE(run.output == expected)
      << "the replies differ from byte " << differ.first - run.output.begin();
  EXPECT_EQ(run.exitStatus, 0);
}

TEST_F(AmbrellServer, UpdateTableReadsItsFollowUpLines) {
  // The fourth argument is the number of row lines, the fifth that of columns; a line of names and
  // a line of types come before the rows. The second update fails but its three lines are still
  // consumed, since otherwise they would be answered as requests before GetError. The last one,
  // with two arguments, takes no further lines, so exit is answered.
  const auto run = serve(
      "CreateDatabase(fixture.db)\n"
      "UpdateTable(1, people, Id, 2, 2)\nId" +
      kSep + "Name\n3" + kSep + "13\n1" + kSep + "new\n2" + kSep +
      "caf\xc3\xa9\n"
      "UpdateTable(1, people, Id, 1, 2, ignored)\nId\n3" +
      kSep + "13\n5" + kSep + "x\n" +
      "GetError\n"
      "UpdateTable(1, people, Id, 1, 2)\nId" +
      kSep + "Name\n3" + kSep + "13\n9\n" + "UpdateTable(1, people, Id, -1, 2)\nId" + kSep +
      "Name\n3" + kSep + "13\n" + "UpdateTable(1, people)\nexit\n");
  EXPECT_EQ(run.output, "1\n2\n-1\nInvalid number of input arguments.\n1\n-1\n-1\n0\n");
  // Id 1 existed and was changed, Id 2 was added, and the row line holding only 9 left Name null.
  // Id 5 belonged to the refused update and is absent.
  EXPECT_EQ(root.scalar("fixture.db",
                        "select group_concat(Id || ':' || ifnull(Name, 'null'), ',') from people"),
            "1:new,2:caf\xc3\xa9,9:null");
}

TEST_F(AmbrellServer, BadInputIsAnsweredNeverFatal) {
  // An unclosed quote at the end of input: answered -1, then the input ends.
  auto run = serve("CreateDatabase(fixture.db)\nCreateQuery(1, \"select\n");
  // The open quote carries the request across the line feed, so only the end of the input settles
  // it.
  EXPECT_EQ(run.output, "1\n-1\n");
  // An exit status keeps the low 8 bits of the code, so -5 reads as 251 here.
  EXPECT_EQ(run.exitStatus, 251);

  // Bytes that are not UTF-8, and a NUL, which would end the text early,
  // are refused naming the argument; the error clears as any other.
  run = serve("CreateDatabase(caf\xe9)\nGetError\nClearError\nGetError\n" +
              std::string("CreateQuery(1, \"select 1\0; x\")\nGetError\nexit\n", 45));
  // The second part of the input is built with its length, 45 bytes, because a plain literal would
  // stop at the NUL. The two empty lines answer ClearError and the GetError after it.
  EXPECT_EQ(run.output,
            "-1\nArgument 1 of CreateDatabase is not UTF-8.\n\n\n"
            "-1\nArgument 2 of CreateQuery holds a NUL character, which a text cannot carry.\n0\n");
}

TEST_F(AmbrellServer, CommandLineAndExitCodes) {
  // Without the service switch the program ends with 255, which is -1 in 8 bits, before it honours
  // exit. The switch is matched without regard to case, and the parent's id may be left out.
  EXPECT_EQ(runAmbrell(AMBRELL_PROGRAM, {}, "exit\n").exitStatus, 255);
  EXPECT_EQ(runAmbrell(AMBRELL_PROGRAM, {"/other"}, "exit\n").exitStatus, 255);
  const auto run = runAmbrell(AMBRELL_PROGRAM, {"/SERVICE"}, "exit\n");
  EXPECT_EQ(run.output, "0\n");
  EXPECT_EQ(run.exitStatus, 0);

  // A parent that has ended, not yet reaped, is gone.
  const pid_t ended = endedProcess();
  // An exit request is waiting in the input, yet the result is 251 and not 0: the ended parent
  // counts first.
  EXPECT_EQ(runAmbrell(AMBRELL_PROGRAM, {"/service", std::to_string(ended)}, "exit\n").exitStatus,
            251);
  // Reaped only after the run, so that the id cannot pass to a new process while the server checks
  // it.
  waitpid(ended, nullptr, 0);
}

TEST_F(AmbrellServer, LogsBesideTheProgramWithoutRequestArguments) {
  const fs::path folder = programFolder(root.root(), AMBRELL_SHIM);
  // The request carries a file name and a password, both of which must stay out of the log.
  const auto run = serve("CreateDatabase(\"Data Source=none.db;Password=secret\")\nexit\n",
                         (folder / "ambrell").string(), {"/log"});
  EXPECT_EQ(run.output, "-1\n0\n");
  const std::string log = fileText(folder / "ambrell.log");
  // Finding the heading at position 0 also proves that the log was read, without which the two
  // checks for absent text would pass on an empty string.
  EXPECT_EQ(log.rfind("Ambrell Start log ", 0), 0u);
  EXPECT_NE(log.find(": Ambrell.CreateDatabase() B\n"), std::string::npos);
  EXPECT_NE(log.find("AmbrellInterface::CreateDatabase() Database does not exist. \n"),
            std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
  EXPECT_EQ(log.find("none.db"), std::string::npos);

  // The first log has to go, or the check below could not tell whether the second run wrote one.
  // There /log0 follows /log and turns logging off.
  fs::remove(folder / "ambrell.log");
  serve("exit\n", (folder / "ambrell").string(), {"/log", "/log0"});
  EXPECT_FALSE(fs::exists(folder / "ambrell.log"));
}

TEST_F(AmbrellServer, AMissingShimIsReported) {
  const fs::path folder = programFolder(root.root(), "");
  const auto run =
      serve("CreateDatabase(fixture.db)\nGetError\nexit\n", (folder / "ambrell").string());
  // Over a pipe a missing shim does not end the server: the request fails with -1, the reason
  // waits for GetError, and exit is still answered.
  EXPECT_EQ(
      run.output,
      "-1\nCannot load AmbrellInterface.dll. Library or dependencies missing. Error code 2.\n0\n");
}

TEST_F(AmbrellServer, AShimMissingAFunction) {
  // The functions of the shim are not equally needed. Without UpdateTable the server stops with
  // 253, before exit is answered with success, and names the function in the log.
  const fs::path withoutUpdate =
      programFolder(root.root() / "a", PARTIAL_SHIM_WITHOUT_UPDATE_TABLE);
  const auto failed = serve("exit\n", (withoutUpdate / "ambrell").string(), {"/log"});
  EXPECT_EQ(failed.exitStatus, 253);
  EXPECT_NE(fileText(withoutUpdate / "ambrell.log").find(": UpdateTable() failed to load\n"),
            std::string::npos);

  // Without SetLogFile the server still serves, even when asked to log. The error text comes from
  // the partial shim itself, which shows that the request reached it.
  const fs::path withoutLog = programFolder(root.root() / "b", PARTIAL_SHIM_WITHOUT_SET_LOG_FILE);
  const auto served =
      serve("CreateDatabase(x)\nGetError\nexit\n", (withoutLog / "ambrell").string(), {"/log"});
  EXPECT_EQ(served.output, "-1\nThe partial shim does no work.\n0\n");
  EXPECT_EQ(served.exitStatus, 0);
}

// Input from a terminal is console mode: lines are read as they are typed,
// and neither the parent nor the idle time is watched.
TEST_F(AmbrellServer, ConsoleModeOnATerminal) {
  const pid_t ended = endedProcess();
  const std::vector<std::string> arguments{"/service", std::to_string(ended)};
  // Over a pipe the same ended parent gives 251; here all four requests are answered and the exit
  // status is 0.
  auto run = runAmbrell(AMBRELL_PROGRAM, arguments,
                        "CreateDatabase(fixture.db)\nCreateQuery(1, "
                        "mixed)\nQuery_GetData(1)\nexit\n",
                        AmbrellInput::Terminal);
  EXPECT_EQ(run.output, "1\n1\n0\nlabel" + kSep + "amount\n2" + kSep + "14" + kSep + "11\na" +
                            kSep + "1.\nb" + kSep + "2.5\n\n0\n");
  EXPECT_EQ(run.exitStatus, 0);
  waitpid(ended, nullptr, 0);

  // The end of the typed input (end-of-file at the start of a line) ends
  // the server, also inside an unfinished request.
  run = runAmbrell(AMBRELL_PROGRAM, {"/service"},
                   "CreateDatabase(fixture.db)\nCreateQuery(1, \"select\n\x04",
                   AmbrellInput::Terminal);
  // The \x04 in the input follows a line feed, and a terminal takes it as end-of-file only at the
  // start of a line. The result matches that of a pipe that ends inside a quote.
  EXPECT_EQ(run.output, "1\n-1\n");
  EXPECT_EQ(run.exitStatus, 251);
}

TEST_F(AmbrellServer, ConsoleModeWithoutTheShimEndsAtOnce) {
  const fs::path folder = programFolder(root.root(), "");
  const auto run = runAmbrell((folder / "ambrell").string(), {"/service"},
                              "CreateDatabase(fixture.db)\nexit\n", AmbrellInput::Terminal);
  // The message comes unasked and without a line feed, and no 0 for exit follows it. A pipe client
  // would have to fetch the same reason with GetError.
  EXPECT_EQ(run.output,
            "-1\n\\Error: 2; Cannot load AmbrellInterface.dll. "
            "Library or dependencies missing.");
  EXPECT_EQ(run.exitStatus, 254);
}

// Queries that would change the database or lock it are refused; the file
// stays whole and writable by others, and the server goes on.
TEST_F(AmbrellServer, AQueryNeverChangesTheDatabase) {
  root.create("fixture.db", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES ('a'), (NULL);");
  // The refused UpdateTable still takes its three follow-up lines. The refused queries use up no
  // id, so the query on notes gets 1.
  const auto run = serve(
      "CreateDatabase(fixture.db)\nCreateQuery(1, \"PRAGMA writable_schema=ON\")\nGetError\n"
      "UpdateTable(1, sqlite_schema, name, 1, 1)\nname\n13\nx\n"
      "CreateQuery(1, BEGIN EXCLUSIVE)\nCreateQuery(1, \"PRAGMA locking_mode=EXCLUSIVE\")\n"
      "CreateQuery(1, notes)\nQuery_GetData(1)\nexit\n");
  // A missing text arrives as an empty one.
  EXPECT_EQ(run.output,
            "1\n-1\nA query may only read.\n-1\n-1\n-1\n1\n0\nt\n2" + kSep + "14\na\n\n\n0\n");
  EXPECT_EQ(root.scalar("fixture.db", "PRAGMA integrity_check"), "ok");
  root.create("fixture.db", "INSERT INTO notes VALUES ('b');");
  // The two rows from the start of the test and the new 'b' make 3.
  EXPECT_EQ(root.scalar("fixture.db", "select count(*) from notes"), "3");
}

// A field that is no number of its column's kind is refused with the
// reason, and nothing of that update is written; a blank one is an empty
// cell.
TEST_F(AmbrellServer, UpdateTableRefusesFieldsThatAreNoNumberOfTheirKind) {
  root.create("fixture.db", "CREATE TABLE t(n INTEGER, x REAL);");
  // The middle parts of the two messages. The quote they begin with closes the quoted field, so
  // the cases below add only the place, the field and the ending.
  const std::string wholeNumber = "\" is not a whole number from -2147483648 to 2147483647; ";
  const std::string realNumber = "\" is not a decimal number within the range of a double; ";
  struct Case {
    const char* what;
    int rows;
    std::string lines;  // the row lines
    // Holds the replies to both UpdateTable and GetError: a refused update gives -1 and the
    // reason, the accepted one 3 and an empty line.
    std::string replies;
  } cases[] = {
      {"a statement in an integer field", 1, "; DROP TABLE t; --" + kSep + "1",
       "-1\nRow 1, column \"n\": \"; DROP TABLE t; --" + wholeNumber + "nothing was written.\n"},
      {"below the 32-bit range", 1, "-2147483649" + kSep + "1",
       "-1\nRow 1, column \"n\": \"-2147483649" + wholeNumber + "nothing was written.\n"},
      {"above the 32-bit range", 1, "2147483648" + kSep + "1",
       "-1\nRow 1, column \"n\": \"2147483648" + wholeNumber + "nothing was written.\n"},
      {"digits and more", 1, "12abc" + kSep + "1",
       "-1\nRow 1, column \"n\": \"12abc" + wholeNumber + "nothing was written.\n"},
      {"a second row at fault keeps the first out", 2, "5" + kSep + "1\n7.5" + kSep + "2",
       "-1\nRow 2, column \"n\": \"7.5" + wholeNumber + "nothing was written.\n"},
      {"text in a real field", 1, "5" + kSep + "abc",
       "-1\nRow 1, column \"x\": \"abc" + realNumber + "nothing was written.\n"},
      {"an infinite real", 1, "5" + kSep + "1e999",
       "-1\nRow 1, column \"x\": \"1e999" + realNumber + "nothing was written.\n"},
      {"a hexadecimal real", 2, "5" + kSep + "1\n6" + kSep + "0x1p3",
       "-1\nRow 2, column \"x\": \"0x1p3" + realNumber + "nothing was written.\n"},
      {"a real that underflows to 0", 1, "5" + kSep + "1e-400",
       "-1\nRow 1, column \"x\": \"1e-400" + realNumber + "nothing was written.\n"},
      {"the ends of the range, blanks around, blank fields empty", 3,
       " -2147483648 " + kSep + " 2.5\n+2147483647" + kSep + "1e3\n " + kSep, "3\n\n"},
  };
  // All cases write to the same table and only the last is accepted, so a row leaking from an
  // earlier one would show in the final check. The empty third argument names no key column.
  for (const Case& c : cases) {
    const auto run = serve("CreateDatabase(fixture.db)\nUpdateTable(1, t, , " +
                           std::to_string(c.rows) + ", 2)\nn" + kSep + "x\n3" + kSep + "10\n" +
                           c.lines + "\nGetError\nexit\n");
    EXPECT_EQ(run.output, "1\n" + c.replies + "0\n") << c.what;
  }
  // Exactly the three rows of the last case: blanks and a plus sign are accepted around numbers,
  // 1e3 is stored as 1000.0, and the line of blank fields became two nulls. The valid first row
  // "5, 1" of a refused update is not there.
  EXPECT_EQ(
      root.scalar("fixture.db",
                  "select group_concat(ifnull(n, 'null') || '/' || ifnull(x, 'null')) from t"),
      "-2147483648/2.5,2147483647/1000.0,null/null");
  EXPECT_EQ(root.scalar("fixture.db", "select count(*) from people"), "1");
}

// A field that no text can carry, or one more than the columns, is refused
// naming it, and nothing of that update is written; the request's lines
// are read all the same, so the next request is answered.
TEST_F(AmbrellServer, UpdateTableRefusesFieldsItCannotStore) {
  root.create("fixture.db", "CREATE TABLE u(n INTEGER, t TEXT, x REAL);");
  const std::string names = "n" + kSep + "t" + kSep + "x\n3" + kSep + "13" + kSep + "10\n";
  // Built by count, since a string made from the literal "\0" would be empty.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string request;  // with its follow-up lines
    std::string replies;
  } cases[] = {
      {"a NUL in a text", "UpdateTable(1, u, , 1, 3)\n" + names + "1" + kSep + "a" + nul + "b",
       "-1\nRow 1, column \"t\": the field holds a NUL character, which a text cannot carry; "
       "nothing was written.\n"},
      {"a fourth field for three columns",
       "UpdateTable(1, u, , 2, 3)\n" + names + "1" + kSep + "a" + kSep + "1.5\n2" + kSep + "b" +
           kSep + "2.5" + kSep + "lost",
       "-1\nRow 2 has 4 fields for 3 columns; nothing was written.\n"},
      {"a text that is not UTF-8", "UpdateTable(1, u, , 1, 3)\n" + names + "1" + kSep + "caf\xe9",
       "-1\nRow 1, column \"t\": the field is not UTF-8; nothing was written.\n"},
      {"a number field that is not UTF-8",
       "UpdateTable(1, u, , 1, 3)\n" + names + "1" + kSep + "a" + kSep + "1\xff",
       "-1\nRow 1, column \"x\": the field is not UTF-8; nothing was written.\n"},
      {"column names that are not UTF-8", "UpdateTable(1, u, , 1, 1)\nn\xff\n3\n1",
       "-1\nThe line of column names is not UTF-8.\n"},
      {"a table name that is not UTF-8", "UpdateTable(1, u\xff, , 1, 1)\nn\n3\n1",
       "-1\nArgument 2 of UpdateTable is not UTF-8.\n"},
  };
  // GetError follows straight after the row lines. If a refusal left one of them unread, that line
  // would be answered as a request and shift the replies.
  for (const Case& c : cases) {
    const auto run = serve("CreateDatabase(fixture.db)\n" + c.request + "\nGetError\nexit\n");
    EXPECT_EQ(run.output, "1\n" + c.replies + "0\n") << c.what;
  }
  // Row 1 of the case with four fields was valid by itself, so a count of 0 shows that the whole
  // update is dropped and not just the bad row.
  EXPECT_EQ(root.scalar("fixture.db", "select count(*) from u"), "0");
}

// A real column's missing values arrive as NaN among all the others; a
// column whose values cannot all arrive gives none (zeros after -1).
TEST_F(AmbrellServer, AColumnArrivesWholeWithItsMissingValues) {
  root.create("fixture.db",
              "CREATE TABLE m(x REAL, n INTEGER);"
              "INSERT INTO m VALUES (1.5, 1), (NULL, NULL), (3.5, 3), (4.5, 4);");
  // Asked for as integers, column n fails on its null: -1, the count 4 and four zeros, without the
  // values 1, 3 and 4. The same null makes Query_GetData fail for the whole table, which is why
  // the next run selects x alone.
  const auto run = serve(
      "CreateDatabase(fixture.db)\nCreateQuery(1, m)\nQuery_GetColumnType(1, 0)\n"
      "Query_GetColDataAsDouble(1, 0)\nQuery_GetColDataAsInts(1, 1)\nGetError\n"
      "Query_GetData(1)\nexit\n");
  EXPECT_EQ(run.output,
            "1\n1\n11\n4\n4\n1.5\nnan\n3.5\n4.5\n-1\n4\n0\n0\n0\n0\n"
            "The value is null.\n-1\n0\n");
  const auto real = serve(
      "CreateDatabase(fixture.db)\nCreateQuery(1, \"select x from m\")\nQuery_GetData(1)\nexit\n");
  // In a table a missing number is an empty cell, as a missing text is.
  EXPECT_EQ(real.output, "1\n1\n0\nx\n4" + kSep + "11\n1.5\n\n3.5\n4.5\n\n0\n");
}

// A query past its time limit is answered at that limit, even when the time
// goes into one call of a built-in function; the server then goes on.
TEST_F(AmbrellServer, ALongQueryIsAnsweredAtItsTimeLimit) {
  // The server inherits the environment of this process, so the limit is set before the start and
  // removed afterwards to keep it from later tests.
  setenv("FALWICK_QUERY_SECONDS", "1", 1);
  const auto start = std::chrono::steady_clock::now();
  // The search text is 4,000,000 zeros and the pattern 40,000 zeros and a 1, so it never matches
  // but compares at length at almost every position. It is all one function call, and SQLite calls
  // a progress handler only between its own instructions, so such a handler could not stop it in
  // time.
  const auto run = serve(
      "CreateDatabase(fixture.db)\n"
      "CreateQuery(1, \"select instr(hex(zeroblob(2000000)), hex(zeroblob(20000)) || '1')\")\n"
      "GetError\nexit\n");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  unsetenv("FALWICK_QUERY_SECONDS");
  EXPECT_EQ(run.output, "1\n-1\nThe query ran past its time limit of 1 s.\n0\n");
  EXPECT_EQ(run.exitStatus, 0);
  // Leaves two seconds over the limit of 1 s for starting and ending the process.
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

// The server ends with its client, also while it handles a request: a long
// query, or an update waiting for another client's lock, when the client
// process is gone or nobody reads the replies any more. The database stays
// whole and holds nothing of the update.
TEST_F(AmbrellServer, TheServerEndsWithItsClientDuringARequest) {
  // Both limits are far above the 5 seconds checked below, so neither can be what ends the server.
  setenv("FALWICK_QUERY_SECONDS", "60", 1);
  setenv("FALWICK_BUSY_SECONDS", "60", 1);
  const std::string endlessQuery =
      "CreateQuery(1, \"with recursive k(i) as (select 0 union all select i + 1 from k) "
      "select count(*) from k\")\n";
  const std::string lockedUpdate =
      "UpdateTable(1, people, Id, 1, 2)\nId" + kSep + "Name\n3" + kSep + "13\n7" + kSep + "new\n";
  struct Case {
    const char* what;
    std::string request;
    bool clientProcessEnds;  // else the client stops reading
  } cases[] = {
      {"a long query, the client process ends", endlessQuery, true},
      {"a long query, the replies go unread", endlessQuery, false},
      {"an update waiting for a lock, the client process ends", lockedUpdate, true},
  };
  for (const Case& c : cases) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(root.path("fixture.db").c_str(), &other), SQLITE_OK);
    // Holds the write lock but lets others read: opening the database and running the query go
    // ahead, while the update has to wait.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const pid_t client = fork();
    // This child does nothing but exist until it is killed; its id is what the server watches.
    if (client == 0) {
      pause();
      _exit(0);
    }
    std::vector<std::string> arguments{"/service"};
    // Without a parent's id, the closed reading end of the output is the only sign that the client
    // is gone.
    if (c.clientProcessEnds) arguments.push_back(std::to_string(client));
    const kelvo::test::AmbrellChild server = kelvo::test::startAmbrell(AMBRELL_PROGRAM, arguments);
    ASSERT_GT(server.pid, 0);
    const std::string requests = "CreateDatabase(fixture.db)\n" + c.request;
    // No exit is sent and the input stays open until the server has ended, so the end of the input
    // cannot be the cause.
    EXPECT_EQ(write(server.input, requests.data(), requests.size()), ssize_t(requests.size()));
    // Waits for "1" and its line feed, so the database is open before the pause and the client's
    // end falls into the second request.
    char opened[2] = {};
    EXPECT_EQ(read(server.output, opened, 2), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the request is under way

    const auto start = std::chrono::steady_clock::now();
    if (c.clientProcessEnds) kill(client, SIGKILL);
    else close(server.output);
    int status = 0;
    pid_t ended = 0;
    // Polls without blocking for up to 20 seconds, so a server that never ends fails the test
    // instead of hanging it.
    while ((ended = waitpid(server.pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ended, server.pid) << c.what << ": the server outlived its client";
    if (ended != server.pid) {
      kill(server.pid, SIGKILL);
      waitpid(server.pid, &status, 0);
    }
    // Demands a regular exit with 251; a server killed by a signal, such as SIGPIPE on the closed
    // output, would not pass.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 251) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    // Needed for the case where the client was left running. Where it was already killed this does
    // no harm, as the id stays taken until the waitpid below.
    kill(client, SIGKILL);
    waitpid(client, nullptr, 0);
    close(server.input);
    // In the other case it was closed above, and a second close could hit a descriptor that has
    // since been given the same number.
    if (c.clientProcessEnds) close(server.output);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  unsetenv("FALWICK_QUERY_SECONDS");
  unsetenv("FALWICK_BUSY_SECONDS");
  EXPECT_EQ(root.scalar("fixture.db", "PRAGMA integrity_check"), "ok");
  // The row with Id 7 is missing, so the interrupted update left nothing behind.
  EXPECT_EQ(root.scalar("fixture.db", "select group_concat(Id || ':' || Name) from people"),
            "1:old");
}
