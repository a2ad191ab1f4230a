#include "examples/host/ModelSolve.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string examplesFolder() {
  const char* root = std::getenv("KELVO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/examples/datamining";
}

TEST(ModelSolve, TheDocumentCarriesTheFileStemAndTheExitStatusItsSuccess) {
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModelFile((examplesFolder() + "/regression.kelvo").c_str(), nullptr,
                                        out, err),
            0);
  EXPECT_EQ(out.str().rfind("{\"status\":{\"id\":\"regression\",\"code\":0,", 0), 0u) << out.str();
  EXPECT_EQ(err.str(), "");

  // Another data folder: the model's files are not there.
  kelvo::test::TempDirectory elsewhere;
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(kelvo::host::solveModelFile((examplesFolder() + "/regression.kelvo").c_str(),
                                        elsewhere.path().c_str(), missingOut, missingErr),
            1);
  EXPECT_EQ(missingErr.str().rfind("error: ", 0), 0u) << missingOut.str();
}

TEST(ModelSolve, ReadFailuresPrintTheirDocumentAndEscapingFailuresAnErrorLine) {
  kelvo::test::TempDirectory folder;
  const std::string unreadable = (folder.path() / "broken.kelvo").string();
  std::ofstream(unreadable) << "{";
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModelFile(unreadable.c_str(), nullptr, out, err), 1);
  EXPECT_NE(out.str().find("\"code\":-3"), std::string::npos) << out.str();

  const std::string outside = (folder.path() / "outside.kelvo").string();
  std::ofstream(outside) << "{dataSources: {src: {type: \"csv\", connection: \"../x.csv\"}},\n"
                            " actions: {a: {action: \"predict\"}}}";
  std::ostringstream thrownOut, thrownErr;
  EXPECT_EQ(kelvo::host::solveModelFile(outside.c_str(), nullptr, thrownOut, thrownErr), 1);
  EXPECT_EQ(thrownOut.str(), "");
  EXPECT_EQ(thrownErr.str(), "error: Data source 'src' lies outside the data folder.\n");
}

}  // namespace
