#pragma once
// The run document of a workflow solve and its result file. Members keep the
// order in which they were first set and are found by name through a hash
// index. The file always holds the document's serialisation as last
// written; a write that follows only appended members puts their text over
// the file's closing brace, so a run of n stages serialises each stage once.

#include "platform/pellum/WString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace web::json {
class value;
}

namespace DAG::Kelvo {

class RunDocument {
 public:
  RunDocument();
  ~RunDocument();
  RunDocument(const RunDocument&) = delete;
  RunDocument& operator=(const RunDocument&) = delete;

  // Sets a member: replaced where it stands, or appended after the others.
  void set(const std::string& name, web::json::value content);
  // Removes a member; nothing happens when there is none.
  void erase(const std::string& name);
  // The document's serialisation, as web::json prints the object.
  std::string serialize() const;
  // Makes the file at path hold the serialisation (an empty path names no
  // file). False when the file could not be written.
  bool writeTo(const Vexaro::WString& path);

 private:
  struct Member;
  // Appends ,"name":content for each member from first on (no comma before
  // the document's first member) and the closing brace.
  void appendMembers(std::string& text, std::size_t first, bool firstIsLeading) const;
  bool rewrite(const std::string& path);
  bool appendInPlace(const std::string& path);

  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> index_;
  // What the file holds: the members before writtenCount_, fileSize_ bytes,
  // at writtenPath_; any other change since asks for a whole rewrite.
  std::string writtenPath_;
  std::size_t writtenCount_ = 0;
  std::uintmax_t fileSize_ = 0;
  bool fileCurrent_ = false;
};

}  // namespace DAG::Kelvo
