#include "dagkelvo/engine/RunDocument.h"

#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/os/FileReplacement.h"
#include "platform/os/HeldDescriptor.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace DAG::Kelvo {

using web::json::value;

struct RunDocument::Member {
  std::string name;
  // The content, as a value or as the text JsonTextWriter wrote of it.
  value content;
  std::string written;
  bool isWritten = false;
  bool present = true;
};

RunDocument::RunDocument() = default;
RunDocument::~RunDocument() = default;

void RunDocument::put(const std::string& name, value content, std::string written, bool isWritten) {
  const auto found = index_.find(name);
  if (found == index_.end()) {
    index_.emplace(name, members_.size());
    members_.push_back(Member{name, std::move(content), std::move(written), isWritten});
    return;
  }
  Member& member = members_[found->second];
  member.content = std::move(content);
  member.written = std::move(written);
  member.isWritten = isWritten;
  fileCurrent_ = false;
}

void RunDocument::set(const std::string& name, value content) {
  put(name, std::move(content), {}, false);
}

void RunDocument::set(const std::string& name, const DocumentMembers& content) {
  put(name, value(), content.serialize(), true);
}

void RunDocument::setWritten(const std::string& name, std::string json) {
  put(name, value(), std::move(json), true);
}

void RunDocument::erase(const std::string& name) {
  const auto found = index_.find(name);
  if (found == index_.end()) return;
  Member& member = members_[found->second];
  member.present = false;
  member.content = value();
  member.written = std::string();
  index_.erase(found);
  fileCurrent_ = false;
}

void RunDocument::writeMembers(JsonTextWriter& writer, std::size_t first) const {
  for (std::size_t i = first; i < members_.size(); ++i) {
    const Member& member = members_[i];
    if (!member.present) continue;
    writer.name(member.name);
    if (member.isWritten)
      writer.written(member.written);
    else
      writer.tree(member.content);
  }
}

std::string RunDocument::serialize() const {
  std::string text;
  JsonTextWriter writer(text);
  writer.beginObject();
  writeMembers(writer, 0);
  writer.endObject();
  return text;
}

bool RunDocument::rewrite(const std::string& path) {
  platform::os::FileReplacement file(path);
  if (file.error() != 0) return false;
  std::uintmax_t size = 0;
  std::string buffer;
  JsonTextWriter writer(buffer, [&](std::string_view bytes) {
    size += bytes.size();
    return file.write(bytes);
  });
  writer.beginObject();
  writeMembers(writer, 0);
  writer.endObject();
  if (!writer.flush() || file.commit() != 0) return false;
  fileSize_ = size;
  return true;
}

bool RunDocument::appendInPlace(const std::string& path) {
  // Non-blocking: a FIFO put in the file's place is refused, not waited on.
  platform::os::HeldDescriptor file(
      ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return false;
  // A file changed behind the document's back is written whole.
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uintmax_t>(status.st_size) != fileSize_)
    return false;
  // Members set since the last write are all present (an erase asks for a
  // rewrite), so the file holds a member when the index holds more. The
  // new members go over the closing brace, as the rest of an object whose
  // earlier members the file holds.
  const bool fileHasMember = index_.size() != members_.size() - writtenCount_;
  const auto brace = static_cast<off_t>(fileSize_ - 1);
  off_t end = brace;
  std::string buffer;
  JsonTextWriter writer(buffer, [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::pwrite(file.get(), bytes.data(), bytes.size(), end);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return false;
      end += written;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  });
  writer.continueObject(fileHasMember);
  writeMembers(writer, writtenCount_);
  writer.endObject();
  if (!writer.flush()) {
    // The file goes back to the document it held.
    if (::ftruncate(file.get(), brace) == 0) (void)::pwrite(file.get(), "}", 1, brace);
    return false;
  }
  fileSize_ = static_cast<std::uintmax_t>(end);
  return true;
}

bool RunDocument::writeTo(const Vexaro::WString& path) {
  if (path.empty()) return true;
  const std::string file = Vexaro::pathBytes(path);
  const bool appendable = fileCurrent_ && file == writtenPath_;
  fileCurrent_ = (appendable && appendInPlace(file)) || rewrite(file);
  writtenPath_ = file;
  writtenCount_ = members_.size();
  return fileCurrent_;
}

}  // namespace DAG::Kelvo
