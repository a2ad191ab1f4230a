// Runs the FEEL case table (or the table named by the first argument) and
// fails when a case does not give its expected outcome or when the table
// cannot be read.

#include "support/FeelCaseTable.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : KELVO_FEEL_CASE_TABLE;
  std::ifstream table(path);
  if (!table) {
    std::cout << "cannot read the FEEL case table " << path << "\n";
    return 2;
  }
  const kelvo::test::FeelCaseCounts counts = kelvo::test::runFeelCases(table, std::cout);
  if (table.bad()) {  // a directory, or a read that failed part way
    std::cout << "cannot read the FEEL case table " << path << "\n";
    return 2;
  }
  return counts.failed == 0 ? 0 : 1;
}
