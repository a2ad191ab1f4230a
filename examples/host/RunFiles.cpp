/*
 * Gives a run scratch folders to write into and moves the finished files over their targets on
 * request. The constructor checks the targets first, so a refused target leaves no folder behind,
 * and then records the path to write for each. folderBeside() makes a folder or hands out one
 * already made, and folders_ owns them. keep() renames their contents into the target folders;
 * whatever has not been moved is deleted with the object.
 */
#include "examples/host/RunFiles.h"

#include "dagkelvo/engine/ResultDatabaseMark.h"
#include "examples/host/Interrupts.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::host {

namespace fs = std::filesystem;

struct RunFiles::PrivateFolder {
  fs::path target;  // the folder whose files it keeps; empty: it keeps none
  fs::path path;
  // Gone only after the folder: a second signal meanwhile removes it too.
  std::unique_ptr<RemovedAtForcedEnd> listed;
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

namespace {

[[noreturn]] void refuse(const std::string& message) { throw RefusedTarget(message); }

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Compares the files themselves, so two links to one file match. For paths that do not exist yet
  // this cannot succeed, and the normalized absolute spellings decide: out.json and ./out.json
  // still count as one.
  if (fs::equivalent(a, b, error)) return true;
  return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

// True when the file starts with SQLite's header and carries the result
// database mark; an empty file holds nothing to lose and counts as well.
bool isResultDatabase(const fs::path& path, std::uintmax_t size) {
  if (size == 0) return true;
  std::array<unsigned char, 72> header{};
  std::ifstream file(path, std::ios::binary);
  // The 72 bytes end just after the mark at offsets 68 to 71; a shorter file fails the read and is
  // no result database.
  if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  // Sixteen bytes take in the literal's terminating zero, which belongs to the header.
  if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return false;
  // The high byte comes first: bytes 0, 0, 1, 2 give 258.
  const std::uint32_t mark = std::uint32_t(header[68]) << 24 | std::uint32_t(header[69]) << 16 |
                             std::uint32_t(header[70]) << 8 | header[71];
  return mark == static_cast<std::uint32_t>(DAG::Kelvo::kResultDatabaseApplicationId);
}

// Refuses a target that is there and may not be replaced by a result.
void checkTarget(const std::string& option, const fs::path& target, const std::string& model,
                 bool database) {
  if (sameFile(target, model)) refuse(option + " " + target.string() + " is the model file");
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    refuse("cannot use " + target.string() + ": " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) refuse(option + " " + target.string() + " is not a regular file");
  if (::access(target.c_str(), W_OK) != 0)
    refuse("cannot replace " + target.string() + ": " + std::strerror(errno));
  // Opens the file, so it comes after the check for a regular file: opening a FIFO could block.
  if (database && !isResultDatabase(target, static_cast<std::uintmax_t>(status.st_size)))
    refuse(option + " " + target.string() +
           " is not a result database of an earlier run; it is left as it is");
}

}  // namespace

RunFiles::RunFiles(const std::string& model, const std::optional<std::string>& resultFile,
                   const std::optional<std::string>& resultDatabase) {
  if (resultFile && resultDatabase && sameFile(*resultFile, *resultDatabase))
    refuse("--out and --db name the same file " + *resultFile);
  if (resultFile) checkTarget("--out", *resultFile, model, false);
  if (resultDatabase) checkTarget("--db", *resultDatabase, model, true);
  if (resultFile) {
    const fs::path target(*resultFile);
    // The target's own file name is kept because keep() builds the destination from it.
    resultFile_ = (folderBeside(target).path / target.filename()).string();
  } else {
    // The document of a run without --out is only printed.
    resultFile_ = (folderBeside(fs::path()).path / "result.json").string();
  }
  if (resultDatabase) {
    const fs::path target(*resultDatabase);
    resultDatabase_ = (folderBeside(target).path / target.filename()).string();
  }
}

RunFiles::~RunFiles() = default;

// An empty target asks for a folder in the temporary directory, which is never shared and which
// keep() passes over. Targets in the same folder share one private folder.
RunFiles::PrivateFolder& RunFiles::folderBeside(const fs::path& target) {
  fs::path parent = target.empty() ? fs::path() : target.parent_path();
  // A bare name such as out.json has no parent, and an empty parent would mean the temporary
  // directory below.
  if (!target.empty() && parent.empty()) parent = ".";
  for (const auto& folder : folders_)
    if (!folder->target.empty() && !parent.empty() && sameFile(folder->target, parent))
      return *folder;
  const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  std::string pattern = (base / ".kelvo-run-XXXXXX").string();
  // mkdtemp writes the name it chose over the X characters, so pattern holds the real path
  // afterwards.
  if (!::mkdtemp(pattern.data()))
    refuse("cannot write into the folder " + base.string() + ": " + std::strerror(errno));
  auto folder = std::make_unique<PrivateFolder>();
  folder->target = parent;
  folder->path = pattern;
  folder->listed = std::make_unique<RemovedAtForcedEnd>(pattern);
  folders_.push_back(std::move(folder));
  return *folders_.back();
}

void RunFiles::keep() {
  for (const auto& folder : folders_) {
    if (folder->target.empty()) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder->path)) {
      const fs::path destination = folder->target / entry.path().filename();
      // Replaces an existing target in one step. A failure ends the loop: files moved before it
      // stay in place.
      if (::rename(entry.path().c_str(), destination.c_str()) != 0)
        throw std::runtime_error("cannot put the result in place at " + destination.string() +
                                 ": " + std::strerror(errno));
    }
  }
}

}  // namespace kelvo::host
