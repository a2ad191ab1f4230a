#pragma once
// The members of a JSON object (a stage's document), in the order they are
// first set: setting a name again replaces its value in place, as the
// object's own member access does. A member is a value, or text already
// written by JsonTextWriter: a large part of a document (the tables of
// 100,000 results) is written once, in order, and never becomes a tree.
// The document is written as text in one pass, or made a tree at the end
// for callers that want one; either takes time linear in its size (an
// order-keeping object finds a member by scanning its members, which made
// member-by-member building quadratic).

#include <cpprest/json.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

class JsonTextWriter;

class DocumentMembers {
 public:
  DocumentMembers() = default;
  // The members of the object, in its order; none for a value of another
  // kind.
  explicit DocumentMembers(web::json::value object);

  // The value under name, a null value added last when name is new (a
  // member written as text becomes that null value).
  web::json::value& operator[](const utility::string_t& name);
  void set(const utility::string_t& name, web::json::value value) {
    (*this)[name] = std::move(value);
  }
  // Sets the member to the value that json, written by JsonTextWriter, is.
  void setWritten(const utility::string_t& name, std::string json);
  // Appends members written as text ("a":1,"b":2, no braces) after the
  // others. Their names are not looked up: whoever writes them keeps them
  // apart from one another and from the other members' names.
  void appendWrittenMembers(std::string json);
  // The value under name; throws web::json::json_exception when absent or
  // written as text.
  web::json::value& at(const utility::string_t& name);
  bool has(const utility::string_t& name) const { return positions_.contains(name); }
  bool empty() const { return members_.empty(); }

  // The object as text.
  void write(JsonTextWriter& writer) const;
  std::string serialize() const;
  // The order-keeping object of the members (text read back); leaves this
  // empty.
  web::json::value take();

 private:
  enum class Kind { value, written, writtenMembers };
  struct Member {
    utility::string_t name;
    Kind kind = Kind::value;
    web::json::value value;
    std::string text;
  };

  std::vector<Member> members_;
  std::unordered_map<utility::string_t, std::size_t> positions_;
};

}  // namespace DAG::Kelvo
