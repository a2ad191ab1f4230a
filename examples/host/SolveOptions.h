#pragma once
// The command line of `kelvo solve`: the model file and one option per
// setting of the run.

#include <optional>
#include <string>
#include <vector>

namespace kelvo::host {

struct SolveOptions {
  std::string model;
  // --data DIR: the folder of the data files (default: the model's folder).
  std::optional<std::string> dataDirectory;
  bool quiet = false;  // --quiet: no progress line on a terminal
  // Workflow models only (--out: data-science models too).
  std::optional<std::string> stage;           // --stage S: solve S and its parents
  bool keepIntermediateResults = false;       // --keep
  std::vector<std::string> parameters;        // --param N=V, in order
  std::vector<std::string> reusableModels;    // --reusable REF=VALUE, in order
  std::vector<std::string> stagesToSkip;      // --skip S1,S2
  std::optional<std::string> reuse;           // --reuse FILE: an earlier result document
  std::optional<std::string> reuseDatabase;   // --reuse-db DB: its result database
  std::optional<std::string> resultDatabase;  // --db DB: results into a database file
  std::optional<std::string> resultFile;      // --out FILE: the result document's file

  // True when an option that only workflow runs take is given (all but
  // --data, --quiet and --out, which a data-science model takes too).
  bool usesWorkflowOnlyOptions() const;
};

// Reads the arguments after "solve"; false, with the problem, on a wrong
// command line (an unknown or repeated option, a missing value, a
// parameter or reusable model without "=").
bool readSolveOptions(const std::vector<std::string>& arguments, SolveOptions& options,
                      std::string& problem);

// The data folder of the run: --data, else the model's folder.
std::string dataFolderOf(const SolveOptions& options);

}  // namespace kelvo::host
