// `kelvo solve` of program files that its readers cannot read: the
// program's standard output is exactly one JSON document, the refusal,
// naming the line and the word where the reader tells them; the readers'
// own messages never come before it.

#include "support/FileText.h"
#include "support/SpawnedProgram.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exit status of `kelvo solve file`, its output into files of the folder.
int solveProgramFile(const fs::path& file, const fs::path& folder) {
  const pid_t pid = kelvo::test::startWithOutputFiles(KELVO_PROGRAM, {"solve", file.string()}, folder);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr const char* kProductMixLp =
    "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\n"
    " machine: x + 3 y <= 6\nBounds\n x <= 3\nEnd\n";
constexpr const char* kProductMixMps =
    "NAME MIX\nROWS\n N cost\n L labour\n L machine\nCOLUMNS\n"
    "    x cost -3 labour 1\n    x machine 1\n"
    "    y cost -2 labour 1\n    y machine 3\nRHS\n"
    "    rhs labour 4 machine 6\nBOUNDS\n UP bnd x 3\nENDATA\n";

// The text with its first `from` replaced by `to`.
std::string withReplaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(ProgramFileOutput, AFileTheReaderCannotReadGivesOneDocumentNamingItsLineAndWord) {
  // CoinLpIO throws on some of the LP texts, leaving its buffers unfreed:
  // the program still ends with nothing on its standard error, where the
  // leak checker of the sanitizer build would report them.
  struct Case {
    const char* name;
    std::string text;
    const char* refusal;  // in the status text; empty: the file is solved
  };
  const Case cases[] = {
      {"unknown-row.mps", withReplaced(kProductMixMps, "    x machine 1\n", "    x c9 1\n"),
       "is no MPS file. No match for row c9 at line 8 <     x c9 1 >."},
      {"rhs-row.mps", withReplaced(kProductMixMps, "machine 6", "capital 6"),
       "No match for row capital at line 12"},
      {"bound-column.mps", withReplaced(kProductMixMps, "UP bnd x 3", "UP bnd z 3"),
       "No match for column z at line 14"},
      {"row-type.mps", withReplaced(kProductMixMps, " L machine", " Q machine"),
       "Bad image at line 5 <  Q machine >."},
      {"bad-sense.mps", withReplaced(kProductMixMps, "ROWS\n", "OBJSENSE\n    UP\nROWS\n"),
       "is no MPS file."},
      // A word after the right-hand side: the reader reads on and takes
      // the Bounds keyword for a variable.
      {"trailing-word.lp", withReplaced(kProductMixLp, "<= 6\n", "<= 6 zz\n"),
       "is no LP file. Line 6: \"Bounds\" cannot be a name."},
      {"repeated-row.lp", withReplaced(kProductMixLp, "machine:", "labour:"),
       "is no LP file. Line 5: \"labour\" names a second row."},
      {"no-operator.lp", withReplaced(kProductMixLp, "x + 3 y <= 6", "x + 3 y @ 6"),
       "is no LP file. Line 5: \"machine\" begins a row without a sense (<=, >= or =)."},
      {"no-monomial.lp", withReplaced(kProductMixLp, "<= 6\nBounds\n x <= 3\n", "<= 6 zz\n"),
       "is no LP file. Line 5: \"zz\" begins a row without a sense (<=, >= or =)."},
      {"row-constant.lp", withReplaced(kProductMixLp, "x + y <= 4", "x + y + 1 <= 4"),
       "is no LP file. Line 4: \"1\" is no coefficient: a variable must follow it."},
      {"bound-words.lp", withReplaced(kProductMixLp, "x <= 3\n", "x <= 3 4\n"),
       "is no LP file. Bounds; expect a sense, get: End."},
      {"cut-off.lp", "Maximize\n profit: 3 x +\n", "is no LP file."},
      {"mix.lp", kProductMixLp, ""},
      {"mix.mps", kProductMixMps, ""},
  };
  kelvo::test::TempDirectory folder;
  for (const Case& c : cases) {
    const fs::path file = folder.path() / c.name;
    std::ofstream(file) << c.text;
    const bool solved = *c.refusal == '\0';
    const int exitStatus = solveProgramFile(file, folder.path());
    EXPECT_EQ(exitStatus, solved ? 0 : 1) << c.name;
    EXPECT_EQ(kelvo::test::fileText(folder.path() / "stderr"), "") << c.name;
    const std::string out = kelvo::test::fileText(folder.path() / "stdout");
    std::error_code error;
    const web::json::value document = web::json::value::parse(out, error);
    ASSERT_FALSE(error) << c.name << ": " << out;
    EXPECT_EQ(out.find('{'), 0u) << c.name << ": " << out;
    const web::json::value& status = document.at("status");
    EXPECT_EQ(status.at("success").as_bool(), solved) << c.name << ": " << out;
    const std::string text = status.at("codeText").as_string();
    if (solved) {
      EXPECT_EQ(text, "Optimal solution found.") << c.name;
    } else {
      EXPECT_NE(text.find(c.refusal), std::string::npos) << c.name << ": " << text;
    }
  }
}

}  // namespace
