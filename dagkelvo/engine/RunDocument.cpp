#include "dagkelvo/engine/RunDocument.h"

#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <fstream>
#include <utility>

namespace DAG::Kelvo {

using web::json::value;

struct RunDocument::Member {
  std::string name;
  value content;
  bool present = true;
};

RunDocument::RunDocument() = default;
RunDocument::~RunDocument() = default;

void RunDocument::set(const std::string& name, value content) {
  const auto found = index_.find(name);
  if (found == index_.end()) {
    index_.emplace(name, members_.size());
    members_.push_back(Member{name, std::move(content)});
    return;
  }
  members_[found->second].content = std::move(content);
  fileCurrent_ = false;
}

void RunDocument::erase(const std::string& name) {
  const auto found = index_.find(name);
  if (found == index_.end()) return;
  Member& member = members_[found->second];
  member.present = false;
  member.content = value();
  index_.erase(found);
  fileCurrent_ = false;
}

void RunDocument::appendMembers(std::string& text, std::size_t first, bool firstIsLeading) const {
  bool leading = firstIsLeading;
  for (std::size_t i = first; i < members_.size(); ++i) {
    const Member& member = members_[i];
    if (!member.present) continue;
    if (!leading) text += ',';
    leading = false;
    text += value::string(member.name).serialize();
    text += ':';
    text += member.content.serialize();
  }
  text += '}';
}

std::string RunDocument::serialize() const {
  std::string text = "{";
  appendMembers(text, 0, true);
  return text;
}

bool RunDocument::rewrite(const std::string& path) {
  const std::string text = serialize();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (file.fail()) return false;
  fileSize_ = text.size();
  return true;
}

bool RunDocument::appendInPlace(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  // A file changed behind the document's back is written whole.
  file.seekg(0, std::ios::end);
  if (!file || static_cast<std::uintmax_t>(file.tellg()) != fileSize_) return false;
  std::string text;
  // Members set since the last write are all present (an erase asks for a
  // rewrite), so the file holds a member when the index holds more.
  const bool fileHasNoMember = index_.size() == members_.size() - writtenCount_;
  appendMembers(text, writtenCount_, fileHasNoMember);
  file.seekp(static_cast<std::streamoff>(fileSize_ - 1));
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (file.fail()) return false;
  fileSize_ += text.size() - 1;
  return true;
}

bool RunDocument::writeTo(const Vexaro::WString& path) {
  if (path.empty()) return true;
  const std::string file = Vexaro::toUtf8(path);
  const bool appendable = fileCurrent_ && file == writtenPath_;
  fileCurrent_ = (appendable && appendInPlace(file)) || rewrite(file);
  writtenPath_ = file;
  writtenCount_ = members_.size();
  return fileCurrent_;
}

}  // namespace DAG::Kelvo
