#pragma once
// The run document of a workflow solve and its result file. Members keep the
// order in which they were first set and are found by name through a hash
// index. The file always holds the document's serialisation as last
// written; a write that follows only appended members puts their text over
// the file's closing brace, so a run of n stages serialises each stage once.
// Any other write replaces the file whole or not at all (see
// platform/os/FileReplacement.h), and an append that fails puts the brace
// back: a write that fails leaves the file as it was.

#include "platform/pellum/WString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace web::json {
class value;
}

namespace DAG::Kelvo {

class DocumentMembers;
class JsonTextWriter;

class RunDocument {
 public:
  RunDocument();
  ~RunDocument();
  RunDocument(const RunDocument&) = delete;
  RunDocument& operator=(const RunDocument&) = delete;

  // Sets a member: replaced where it stands, or appended after the others.
  void set(const std::string& name, web::json::value content);
  void set(const std::string& name, const DocumentMembers& content);
  // Sets a member to the value that json, written by JsonTextWriter, is.
  void setWritten(const std::string& name, std::string json);
  // Removes a member; nothing happens when there is none.
  void erase(const std::string& name);
  // The document's serialisation, as web::json prints the object.
  std::string serialize() const;
  // Makes the file at path hold the serialisation (an empty path names no
  // file). False when the file could not be written.
  bool writeTo(const Vexaro::WString& path);

 private:
  struct Member;
  void put(const std::string& name, web::json::value content, std::string written, bool isWritten);
  // Writes "name":content for each member from first on into the object
  // being written.
  void writeMembers(JsonTextWriter& writer, std::size_t first) const;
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
