#pragma once
// The peer script tests/platform/pellum/xlsx/peer-workbooks.py, which
// writes workbooks with openpyxl and reads them back. scripts/install-deps
// installs openpyxl, as it does every peer the tests call: a test whose
// peer cannot run fails.

#include <filesystem>
#include <string>

namespace kelvo::test {

// Runs the script (Debian's /usr/bin/python3) with the arguments, words of
// a shell command line; its exit status, and what it printed on its
// standard output and error in output when given.
int runPeerWorkbookScript(const std::string& arguments, std::string* output = nullptr);

// Writes <kind>.xlsx into the folder with the script: its path, or an
// empty path after a test failure that shows what the script printed.
std::filesystem::path peerWorkbook(const std::filesystem::path& folder, const std::string& kind);

}  // namespace kelvo::test
