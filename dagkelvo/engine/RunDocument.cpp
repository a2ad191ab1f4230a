/*
 * Builds a JSON object member by member and keeps a file in step with it. Setters all go through
 * put, which appends a new slot or replaces one in place, and the serialiser walks the slots in
 * order. Replacing or erasing a member clears fileCurrent_, while appending leaves it alone;
 * writeTo reads that flag to choose between extending the file over its closing brace and
 * rewriting it.
 */
#include "dagkelvo/engine/RunDocument.h"

#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <fstream>
#include <utility>

namespace DAG::Kelvo {

using web::json::value;

struct RunDocument::Member {
  std::string name;
  // The content, as a value or as the text JsonTextWriter wrote of it.
  value content;
  std::string written;
  bool isWritten = false;
  // An erased member keeps its slot with this set to false, so the positions in index_ and
  // writtenCount_ stay valid.
  bool present = true;
};

RunDocument::RunDocument() = default;
RunDocument::~RunDocument() = default;

void RunDocument::put(const std::string& name, value content, std::string written, bool isWritten) {
  const auto found = index_.find(name);
  // A name that was erased is no longer in the index, so setting it again appends it at the end
  // instead of reviving its old slot.
  if (found == index_.end()) {
    index_.emplace(name, members_.size());
    members_.push_back(Member{name, std::move(content), std::move(written), isWritten});
    return;
  }
  Member& member = members_[found->second];
  member.content = std::move(content);
  member.written = std::move(written);
  member.isWritten = isWritten;
  // The replaced member may already be in the file, where its text cannot be exchanged by
  // appending.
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
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  std::string buffer;
  JsonTextWriter writer(buffer, &file);
  writer.beginObject();
  writeMembers(writer, 0);
  writer.endObject();
  writer.flush();
  // The size is taken after the flush, while the stream is open; a failed stream reports -1, which
  // the check below rejects.
  const std::streamoff size = file.tellp();
  file.close();
  if (file.fail() || size < 0) return false;
  fileSize_ = static_cast<std::uintmax_t>(size);
  return true;
}

bool RunDocument::appendInPlace(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  // A file changed behind the document's back is written whole.
  file.seekg(0, std::ios::end);
  if (!file || static_cast<std::uintmax_t>(file.tellg()) != fileSize_) return false;
  // Members set since the last write are all present (an erase asks for a
  // rewrite), so the file holds a member when the index holds more. The
  // new members go over the closing brace, as the rest of an object whose
  // earlier members the file holds.
  const bool fileHasMember = index_.size() != members_.size() - writtenCount_;
  // With {"a":1} in the file, 7 bytes, writing starts at offset 6 and puts ,"b":2} there, giving
  // 13 bytes. The new text ends in a brace itself, so the file never gets shorter and needs no
  // truncation.
  file.seekp(static_cast<std::streamoff>(fileSize_ - 1));
  std::string buffer;
  JsonTextWriter writer(buffer, &file);
  writer.continueObject(fileHasMember);
  writeMembers(writer, writtenCount_);
  writer.endObject();
  writer.flush();
  const std::streamoff end = file.tellp();
  file.close();
  if (file.fail() || end < 0) return false;
  fileSize_ = static_cast<std::uintmax_t>(end);
  return true;
}

bool RunDocument::writeTo(const Vexaro::WString& path) {
  if (path.empty()) return true;
  const std::string file = Vexaro::pathBytes(path);
  // fileSize_ and writtenCount_ describe the file at writtenPath_ only, so another path needs a
  // whole write.
  const bool appendable = fileCurrent_ && file == writtenPath_;
  fileCurrent_ = (appendable && appendInPlace(file)) || rewrite(file);
  writtenPath_ = file;
  // Erased slots are counted too, since this is a position in members_. After a failed write
  // fileCurrent_ is false, and the count is not used until a rewrite succeeds.
  writtenCount_ = members_.size();
  return fileCurrent_;
}

}  // namespace DAG::Kelvo
