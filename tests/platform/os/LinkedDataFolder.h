/*
 * Builds a small tree on disk before each test and offers paths into it. GoogleTest creates a new
 * fixture object for each test, so root_ and all that SetUp puts under it belong to one test.
 */
#pragma once
// A data folder beside an outside folder, with links of every kind, a FIFO
// and a folder inside it.

#include "platform/os/ConfinedFile.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::os {

class LinkedDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(data() / "sub");
    fs::create_directories(outside());
    std::ofstream(data() / "in.csv") << "inside";
    std::ofstream(data() / "sub" / "in.csv") << "deeper";
    std::ofstream(outside() / "secret.csv") << "secret";
    // The target does not exist, so a write that followed this link would create a file outside
    // the data folder.
    fs::create_symlink(outside() / "new.csv", data() / "dangling.csv");
    // A relative target is resolved from the folder that holds the link, here data.
    fs::create_symlink("../outside/new.csv", data() / "relative.csv");
    fs::create_symlink(outside() / "secret.csv", data() / "secret.csv");
    fs::create_directory_symlink(outside(), data() / "out");
    fs::create_directory_symlink("sub", data() / "alias");
    fs::create_symlink("in.csv", data() / "same.csv");
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(::mkfifo((data() / "pipe.csv").c_str(), 0600), 0);
    fs::create_symlink("pipe.csv", data() / "to-pipe.csv");
  }
  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path data() const { return root_.path() / "data"; }
  std::filesystem::path outside() const { return root_.path() / "outside"; }
  std::string confined(const std::string& inside) const {
    return confinedPath(data().string(), inside);
  }

 private:
  kelvo::test::TempDirectory root_;
};

}  // namespace platform::os
