/*
 * Writes JSON text piece by piece while a small state decides the commas: open_ has one flag per
 * open container, and afterName_ tells that the next value completes a member. Values go through
 * separate before their own text, while raw members place their comma themselves. Calls must nest
 * properly, and inside an object each value needs its name first. With a sink, the text is handed
 * on in large pieces, and the caller must flush at the end to send the rest.
 */
#include "dagkelvo/results/JsonTextWriter.h"

#include "platform/pellum/Utf8.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace DAG::Kelvo {

namespace {

// What the text may hold before it goes to the file.
constexpr std::size_t kFileBufferSize = 1 << 20;

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  // Runs without a character to escape are appended whole.
  const char* run = utf8.data();
  const char* const end = utf8.data() + utf8.size();
  for (const char* at = run; at != end; ++at) {
    // Unsigned, so that the bytes of multi-byte UTF-8 characters count as above 0x1F and are
    // copied as they are.
    const auto byte = static_cast<unsigned char>(*at);
    if (byte > 0x1F && byte != '"' && byte != '\\') continue;
    out.append(run, at);
    run = at + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  out.append(run, end);
  out += '"';
}

JsonTextWriter::JsonTextWriter(std::string& text, JsonFileSink file)
    : out_(text), file_(std::move(file)) {}

void JsonTextWriter::separate() {
  // The name has already placed the comma, so its value takes none.
  if (afterName_) {
    afterName_ = false;
    return;
  }
  if (open_.empty()) return;
  if (open_.back()) out_ += ',';
  open_.back() = true;
}

void JsonTextWriter::flushWhenFull() {
  if (file_ && out_.size() >= kFileBufferSize) flush();
}

void JsonTextWriter::beginObject() {
  separate();
  out_ += '{';
  open_.push_back(false);
}

// Writes neither brace nor comma; hasMembers makes the next name begin with a comma.
void JsonTextWriter::continueObject(bool hasMembers) { open_.push_back(hasMembers); }

void JsonTextWriter::endObject() {
  open_.pop_back();
  out_ += '}';
  // The size is checked when a container closes and in append, not after single values, so a long
  // flat array stays in the text until its end.
  flushWhenFull();
}

void JsonTextWriter::beginArray() {
  separate();
  out_ += '[';
  open_.push_back(false);
}

void JsonTextWriter::endArray() {
  open_.pop_back();
  out_ += ']';
  flushWhenFull();
}

void JsonTextWriter::name(std::string_view utf8) {
  separate();
  appendJsonString(out_, utf8);
  out_ += ':';
  afterName_ = true;
}

void JsonTextWriter::name(std::wstring_view wide) { name(Vexaro::toUtf8(wide)); }

void JsonTextWriter::null() {
  separate();
  out_ += "null";
}

void JsonTextWriter::boolean(bool truth) {
  separate();
  out_ += truth ? "true" : "false";
}

void JsonTextWriter::number(double number) {
  separate();
  // 15 + 2 = 17 digits, enough to read the same double back; 0.1 comes out as 0.10000000000000001.
  constexpr int kDigits = std::numeric_limits<double>::digits10 + 2;
  char digits[32];
  if (std::isfinite(number)) {
    // As printf's "%.17g" writes it.
    const auto written =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::general, kDigits);
    out_.append(digits, written.ptr);
    return;
  }
  const int length = std::snprintf(digits, sizeof digits, "%.*g", kDigits, number);
  out_.append(digits, static_cast<std::size_t>(length));
}

void JsonTextWriter::integer(std::int64_t number) {
  separate();
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%" PRId64, number);
  out_.append(digits, static_cast<std::size_t>(length));
}

void JsonTextWriter::text(std::string_view utf8) {
  separate();
  appendJsonString(out_, utf8);
}

void JsonTextWriter::text(std::wstring_view wide) { text(Vexaro::toUtf8(wide)); }

void JsonTextWriter::tree(const web::json::value& tree) {
  using web::json::value;
  switch (tree.type()) {
    case value::Null:
      null();
      return;
    case value::Boolean:
      boolean(tree.as_bool());
      return;
    case value::String:
      text(tree.as_string());
      return;
    case value::Number: {
      const web::json::number& n = tree.as_number();
      if (!n.is_integral()) {
        number(tree.as_double());
      } else if (n.is_int64()) {
        integer(n.to_int64());
      } else {
        // Only unsigned values above the int64_t range get here.
        separate();
        out_ += std::to_string(n.to_uint64());
      }
      return;
    }
    case value::Array:
      beginArray();
      for (const value& item : tree.as_array()) this->tree(item);
      endArray();
      return;
    case value::Object:
      beginObject();
      for (const auto& [key, member] : tree.as_object()) {
        name(key);
        this->tree(member);
      }
      endObject();
      return;
  }
}

void JsonTextWriter::append(std::string_view json) {
  // Large text skips the buffer; what the buffer holds must go out first to keep the order, and
  // after a failed flush the text is dropped.
  if (file_ && json.size() >= kFileBufferSize) {
    if (flush()) fileFailed_ = !file_(json);
  } else {
    out_ += json;
    flushWhenFull();
  }
}

void JsonTextWriter::written(std::string_view json) {
  separate();
  append(json);
}

void JsonTextWriter::writtenMembers(std::string_view json) {
  // Without this a comma would be written with nothing after it.
  if (json.empty()) return;
  // One comma covers the whole group, which brings its own inner commas; an object must be open.
  if (open_.back()) out_ += ',';
  open_.back() = true;
  append(json);
}

bool JsonTextWriter::flush() {
  if (!file_) return true;
  if (!fileFailed_) fileFailed_ = !file_(out_);
  // Cleared even after a failure, so the text does not go on growing once the file is lost.
  out_.clear();
  return !fileFailed_;
}

std::string serializeJson(const web::json::value& tree) {
  std::string text;
  JsonTextWriter writer(text);
  writer.tree(tree);
  return text;
}

}  // namespace DAG::Kelvo
