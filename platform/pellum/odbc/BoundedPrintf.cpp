#include "platform/pellum/odbc/BoundedPrintf.h"

#include "platform/pellum/Exception.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace Vexaro::Odbc {
namespace {

// The arguments after the format, taken in order as SQLite's printf takes
// them: nothing past the last.
class Arguments {
 public:
  Arguments(int count, sqlite3_value** values) : count_(count), values_(values) {}
  sqlite3_value* next() { return next_ < count_ ? values_[next_++] : nullptr; }
  // The next argument as a width or precision: its size, read as an int.
  std::int64_t nextSize() {
    sqlite3_value* value = next();
    const auto size = value ? static_cast<std::int32_t>(sqlite3_value_int64(value)) : 0;
    return size == INT32_MIN ? -1 : size < 0 ? -std::int64_t(size) : size;
  }

 private:
  int count_;
  sqlite3_value** values_;
  int next_ = 1;
};

// The bytes a text conversion writes of its argument, up to its first NUL,
// at least: with a precision, up to that many bytes (with "!", characters
// of up to 4 bytes); a number writes one at least.
std::int64_t textBytes(sqlite3_value* value, std::int64_t precision, bool characters) {
  std::int64_t bytes = 0;
  const int type = value ? sqlite3_value_type(value) : SQLITE_NULL;
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const void* start = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                            : sqlite3_value_blob(value);
    const auto length = std::size_t(sqlite3_value_bytes(value));
    const void* nul = start ? std::memchr(start, 0, length) : nullptr;
    bytes = nul ? static_cast<const char*>(nul) - static_cast<const char*>(start)
                : std::int64_t(length);
  } else if (type != SQLITE_NULL) {
    bytes = 1;
  }
  if (precision < 0) return bytes;
  return std::min(precision, characters ? bytes / 4 : bytes);
}

// The least number of bytes that SQLite's printf writes for format (up to
// its first NUL) and the arguments, reading the format as it does; counting
// stops once past limit.
std::int64_t leastBytes(std::string_view format, Arguments arguments, std::int64_t limit) {
  std::int64_t total = 0;
  std::size_t at = 0;
  const auto next = [&] { return ++at < format.size() ? format[at] : '\0'; };
  for (; at < format.size() && total <= limit; ++at) {
    if (format[at] != '%') {
      ++total;
      continue;
    }
    char c = next();
    if (c == '\0') return total + 1;  // a "%" at the end is written as it is
    // Flags, width, precision and size; c ends as the conversion's type.
    std::int64_t width = 0;
    std::int64_t precision = -1;
    bool characters = false;
    for (bool done = false; !done;) {
      switch (c) {
        case '-':
        case '+':
        case ' ':
        case '#':
        case '0':
        case ',':
          break;
        case '!':
          characters = true;
          break;
        case 'l':
          c = next();
          if (c == 'l') c = next();
          done = true;
          break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
          std::uint32_t digits = std::uint32_t(c - '0');
          while ((c = next()) >= '0' && c <= '9') digits = digits * 10 + std::uint32_t(c - '0');
          width = digits & 0x7fffffff;
          if (c != '.' && c != 'l')
            done = true;
          else
            --at;
          break;
        }
        case '*': {
          width = std::max<std::int64_t>(arguments.nextSize(), 0);
          const char after = at + 1 < format.size() ? format[at + 1] : '\0';
          if (after != '.' && after != 'l') {
            c = next();
            done = true;
          }
          break;
        }
        case '.': {
          c = next();
          if (c == '*') {
            precision = arguments.nextSize();
            c = next();
          } else {
            std::uint32_t digits = 0;
            for (; c >= '0' && c <= '9'; c = next()) digits = digits * 10 + std::uint32_t(c - '0');
            precision = digits & 0x7fffffff;
          }
          if (c == 'l')
            --at;
          else
            done = true;
          break;
        }
        default:
          done = true;
      }
      if (!done && (c = next()) == '\0') done = true;
    }
    std::int64_t least = 1;
    switch (c) {
      case '%':
        break;
      case 'n':
        continue;  // writes nothing, width or not, and takes no argument
      case 'c':
        arguments.next();
        least = std::max<std::int64_t>(precision, 1);
        break;
      case 's':
      case 'z':
      case 'q':
      case 'Q':
      case 'w':
        least = textBytes(arguments.next(), precision, characters);
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
      case 'p':
      case 'f':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        arguments.next();
        break;
      default:
        return total;  // an unknown conversion ends what SQLite writes
    }
    total += std::max(width, least);
  }
  return total;
}

// SQLite's own printf on a connection of its own, one statement per number
// of arguments.
class OwnPrintf {
 public:
  explicit OwnPrintf(int maxBytes) : maxBytes_(maxBytes) {}
  ~OwnPrintf() {
    for (const auto& [count, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(connection_);
  }
  OwnPrintf(const OwnPrintf&) = delete;
  OwnPrintf& operator=(const OwnPrintf&) = delete;

  int maxBytes() const { return maxBytes_; }

  // Sets the result of printf over the arguments on context; NULL where a
  // text of least bytes at least was due passed the limit.
  void call(sqlite3_context* context, int count, sqlite3_value** values, std::int64_t least) {
    sqlite3_stmt* statement = statementFor(count);
    if (!statement) {
      sqlite3_result_error(context, "SQLite's own printf is not at hand.", -1);
      return;
    }
    for (int a = 0; a < count; ++a) sqlite3_bind_value(statement, a + 1, values[a]);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      sqlite3_value* result = sqlite3_column_value(statement, 0);
      if (least > 0 && sqlite3_value_type(result) == SQLITE_NULL)
        sqlite3_result_error_toobig(context);
      else
        sqlite3_result_value(context, result);
    } else {
      sqlite3_result_error(context, sqlite3_errmsg(connection_), -1);
      sqlite3_result_error_code(context, sqlite3_errcode(connection_));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

 private:
  sqlite3_stmt* statementFor(int count) {
    if (const auto found = statements_.find(count); found != statements_.end())
      return found->second;
    if (!connection_) {
      if (sqlite3_open_v2(":memory:", &connection_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return nullptr;
      sqlite3_limit(connection_, SQLITE_LIMIT_LENGTH, maxBytes_);
    }
    std::string sql = "SELECT printf(";
    for (int a = 1; a <= count; ++a) sql += (a == 1 ? "?" : ", ?") + std::to_string(a);
    sql += ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return nullptr;
    return statements_[count] = statement;
  }

  int maxBytes_;
  sqlite3* connection_ = nullptr;
  std::map<int, sqlite3_stmt*> statements_;
};

void boundedPrintf(sqlite3_context* context, int count, sqlite3_value** values) {
  auto& own = *static_cast<OwnPrintf*>(sqlite3_user_data(context));
  const unsigned char* format = count > 0 ? sqlite3_value_text(values[0]) : nullptr;
  std::int64_t least = 0;
  if (format) {
    least =
        leastBytes(reinterpret_cast<const char*>(format), Arguments(count, values), own.maxBytes());
    if (least > own.maxBytes()) return sqlite3_result_error_toobig(context);
  }
  own.call(context, count, values, least);
}

}  // namespace

void boundPrintf(sqlite3* connection, int maxBytes) {
  for (const char* name : {"printf", "format"}) {
    auto* own = new OwnPrintf(maxBytes);
    const int made = sqlite3_create_function_v2(
        connection, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, own,
        boundedPrintf, nullptr, nullptr, [](void* data) { delete static_cast<OwnPrintf*>(data); });
    if (made != SQLITE_OK)
      throw Exception(
          "SQLite could not bound its printf: " + std::string(sqlite3_errmsg(connection)) + ".",
          DatabaseFailure);
  }
}

}  // namespace Vexaro::Odbc
