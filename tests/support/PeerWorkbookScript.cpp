/*
 * Runs the Python peer script through a shell pipe and turns its exit status into a return value
 * or a test failure.
 */
#include "support/PeerWorkbookScript.h"

#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace kelvo::test {

int runPeerWorkbookScript(const std::string& arguments, std::string* output) {
  const std::string command = "/usr/bin/python3 " + sourceDir() +
                              "/tests/platform/pellum/xlsx/peer-workbooks.py " + arguments +
                              " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::string text;
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  // Gives -1 both here, when the shell did not exit normally, and when the pipe cannot be opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path peerWorkbook(const std::filesystem::path& folder, const std::string& kind) {
  const std::filesystem::path book = folder / (kind + ".xlsx");
  std::string output;
  // Quotes keep a path with spaces one argument.
  const int status = runPeerWorkbookScript(kind + " '" + book.string() + "'", &output);
  if (status == 0) return book;
  ADD_FAILURE() << "peer-workbooks.py " << kind << " failed with status " << status
                << " (3: python3-openpyxl, which scripts/install-deps installs, is missing): "
                << output;
  return {};
}

}  // namespace kelvo::test
