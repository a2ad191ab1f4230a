#pragma once
// The files a workflow run leaves: its result document (--out) and its
// result database (--db). The engine writes them into a private folder of
// the run (made beside each target, so that moving them stays within one
// file system); they replace the targets only when the run is over, so a
// run that fails or is stopped leaves the earlier files untouched, and two
// runs on one target never write into each other's file. The private
// folders go with their contents when the object does, or when a second
// signal ends the process (see Interrupts.h).

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::host {

// A target the host refuses before anything runs; the message says why.
class RefusedTarget : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RunFiles {
 public:
  // Checks the targets (the model file is never one) and makes the private
  // folders; throws RefusedTarget for a target the host will not replace:
  // the model file itself, one file named twice, a directory, FIFO or
  // device, a file it may not replace, a database that is not a result
  // database of an earlier run, a folder it cannot write into.
  RunFiles(const std::string& model, const std::optional<std::string>& resultFile,
           const std::optional<std::string>& resultDatabase);
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // Where the engine writes this run's document (a file of the run's own,
  // also without --out) and database.
  const std::string& resultFile() const { return resultFile_; }
  const std::optional<std::string>& resultDatabase() const { return resultDatabase_; }

  // Moves what the run wrote into place: the document and database onto
  // their targets, and files the engine wrote beside the document into the
  // document's folder. Throws std::runtime_error when a move fails.
  void keep();

 private:
  struct PrivateFolder;
  PrivateFolder& folderBeside(const std::filesystem::path& target);

  std::vector<std::unique_ptr<PrivateFolder>> folders_;
  std::string resultFile_;
  std::optional<std::string> resultDatabase_;
};

}  // namespace kelvo::host
