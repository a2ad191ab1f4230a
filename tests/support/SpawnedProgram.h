#pragma once
// A built program started as its own process, its standard output and
// standard error into the files "stdout" and "stderr" of a folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kelvo::test {

// The process id (-1 when it could not start, a test failure).
inline pid_t startWithOutputFiles(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (folder / "stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace kelvo::test
