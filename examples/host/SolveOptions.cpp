/*
 * Turns the arguments of a solve command into SolveOptions and derives from them whether a
 * workflow-only option was used and where the data lies. readSolveOptions() tries each argument as
 * a flag, a NAME=VALUE pair, --skip and then a single-text option, and stops at the first mistake.
 * Fields set before a mistake stay set, so the options count only when it returns true.
 */
#include "examples/host/SolveOptions.h"

#include <filesystem>
#include <sstream>

namespace kelvo::host {

namespace {

std::vector<std::string> commaSeparated(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');) {
    // Empty items are dropped: "a,,b" gives a and b.
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace

bool SolveOptions::usesWorkflowOnlyOptions() const {
  return stage || keepIntermediateResults || !parameters.empty() || !reusableModels.empty() ||
         !stagesToSkip.empty() || reuse || reuseDatabase || resultDatabase;
}

bool readSolveOptions(const std::vector<std::string>& arguments, SolveOptions& options,
                      std::string& problem) {
  if (arguments.empty()) {
    problem = "no model file";
    return false;
  }
  if (arguments.front().rfind("--", 0) == 0) {
    problem = "the model file comes first, before " + arguments.front();
    return false;
  }
  options.model = arguments.front();
  // Maps each option to its field. A filled field also marks the option as already given, so these
  // must be empty on entry.
  const std::pair<const char*, std::optional<std::string>*> texts[] = {
      {"--data", &options.dataDirectory},     {"--stage", &options.stage},
      {"--reuse", &options.reuse},            {"--reuse-db", &options.reuseDatabase},
      {"--db", &options.resultDatabase},      {"--out", &options.resultFile}};
  bool skipGiven = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--keep" || option == "--quiet") {
      (option == "--keep" ? options.keepIntermediateResults : options.quiet) = true;
      continue;
    }
    // Every option from here on takes a value, so even an unknown one in last place is reported as
    // needing one.
    if (i + 1 == arguments.size()) {
      problem = option + " needs a value";
      return false;
    }
    const std::string& value = arguments[++i];
    // Repeatable NAME=VALUE options, each split at its first "=" when used.
    const std::pair<const char*, std::vector<std::string>*> pairs[] = {
        {"--param", &options.parameters}, {"--reusable", &options.reusableModels}};
    bool paired = false;
    for (const auto& [name, list] : pairs) {
      if (option != name) continue;
      if (value.find('=') == std::string::npos) {
        problem = option + (list == &options.parameters ? " needs NAME=VALUE" : " needs REF=VALUE");
        return false;
      }
      list->push_back(value);
      paired = true;
    }
    if (paired) continue;
    // A second --skip falls through to the table, finds no entry there and is reported as
    // repeated.
    if (option == "--skip" && !skipGiven) {
      skipGiven = true;
      options.stagesToSkip = commaSeparated(value);
      continue;
    }
    bool known = false;
    for (const auto& [name, slot] : texts) {
      // Passing over a filled slot leaves known false, which turns a second --out into an error.
      if (option != name || slot->has_value()) continue;
      *slot = value;
      known = true;
    }
    if (!known) {
      problem = "unknown or repeated option " + option;
      return false;
    }
  }
  return true;
}

std::string dataFolderOf(const SolveOptions& options) {
  if (options.dataDirectory) return *options.dataDirectory;
  const std::string folder = std::filesystem::path(options.model).parent_path().string();
  // models/a.json gives models; a bare a.json has no parent and gives the current directory.
  return folder.empty() ? "." : folder;
}

}  // namespace kelvo::host
