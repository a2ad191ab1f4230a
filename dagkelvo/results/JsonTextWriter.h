#pragma once
// JSON text written in one ordered pass: values, members and whole JSON
// trees appended as they come, with exactly the text that
// web::json::value::serialize gives a tree of the same values (numbers of
// the double kind with 17 significant digits, so NaN and infinity as "nan"
// and "inf"; integers in full; texts with the same escapes). Large result
// documents are written with it without ever being a tree; small ones are
// trees written by it, so both follow one set of rules.
//
// The writer appends to a text; given a file, it moves the text there as it
// grows past a buffer's size, and the rest at flush.

#include <cpprest/json.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace DAG::Kelvo {

// Where a writer's text goes on to: appends the bytes to a file, false when
// that failed.
using JsonFileSink = std::function<bool(std::string_view)>;

class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& text, JsonFileSink file = {});

  void beginObject();
  // Goes on with an object whose opening brace, and members when
  // hasMembers, were written before (elsewhere).
  void continueObject(bool hasMembers);
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the object being written.
  void name(std::string_view utf8);
  void name(std::wstring_view wide);

  void null();
  void boolean(bool truth);
  void number(double number);
  void integer(std::int64_t number);
  void text(std::string_view utf8);
  void text(std::wstring_view wide);
  // A whole tree.
  void tree(const web::json::value& tree);
  // A value already written as JSON text.
  void written(std::string_view json);
  // Members already written as text ("a":1,"b":2, no outer braces) into the
  // object being written; nothing for an empty text.
  void writtenMembers(std::string_view json);

  // Moves what the text holds to the file (nothing without a file); false
  // when the file failed, now or before (nothing more goes to it then).
  bool flush();

 private:
  // The comma before a value or a member where one is due.
  void separate();
  void flushWhenFull();
  // Appends the text, straight to the file when it is large.
  void append(std::string_view json);

  std::string& out_;
  JsonFileSink file_;
  bool fileFailed_ = false;
  // For each open object or array: whether it holds an item yet.
  std::vector<bool> open_;
  bool afterName_ = false;
};

// The JSON text of a string (quotes and escapes included), as the writer
// writes it.
void appendJsonString(std::string& out, std::string_view utf8);

// The tree as the writer writes it.
std::string serializeJson(const web::json::value& tree);

}  // namespace DAG::Kelvo
