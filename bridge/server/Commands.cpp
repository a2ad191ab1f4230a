/*
 * Turns one request into a reply: the command is looked up by name, its argument count checked,
 * and its handler calls the shim and appends the answer. Handlers with a fixed count index their
 * arguments unchecked, so the count in the table must cover what they read. Names and text columns
 * are fetched in two steps, first the lengths, then the characters into a buffer with room for
 * each ending NUL. The reply is only ever appended to, and handleRequest adds the closing newline.
 */
#include "bridge/server/Server.h"

#include "bridge/server/NumberText.h"
#include "bridge/server/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string_view>

namespace Ambrell {
namespace {

// Lets a handler take whatever number of arguments came; it must then look at the count itself, as
// SetError does.
constexpr int kAnyArgumentCount = -1;

bool sameCommandName(std::string_view name, std::string_view command) {
  return name.size() == command.size() &&
         std::equal(name.begin(), name.end(), command.begin(), [](char a, char b) {
           // The casts matter because tolower is undefined for negative char values, which bytes
           // beyond ASCII can be.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

using Arguments = std::vector<std::string>;
using Handler = std::function<void(Server&, const Arguments&, std::string&)>;

struct Command {
  // Views a string literal of the table, so it stays valid for the whole run.
  std::string_view name;
  int argumentCount;  // kAnyArgumentCount: any number
  Handler handle;
};

void replyGetError(Server& server, const Arguments&, std::string& reply) {
  // The server's own error text goes before the shim's, which is asked only when the former is
  // empty.
  if (!server.lastError.empty()) writeText(reply, server.lastError);
  else writeWideText(reply, server.shim.GetError());
}

void replyTableName(Server& server, int queryId, std::string& reply) {
  // Without a buffer the call gives the length, or a negative result that becomes the whole reply.
  const int length = server.shim.GetTableName(queryId, nullptr);
  if (length < 0) return writeInt(reply, length);
  std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
  const int stored = server.shim.GetTableName(queryId, name.data());
  if (stored < 0) return writeInt(reply, stored);
  // Going through c_str cuts the name at its first NUL, dropping the spare characters of the
  // buffer.
  writeWideText(reply, name.c_str());
  // This newline comes on top of the one from handleRequest, so a name is followed by two and an
  // error code by one.
  reply += '\n';
}

void replyColumnName(Server& server, int queryId, int column, std::string& reply) {
  const int length = server.shim.Query_GetColumnName(queryId, column, nullptr, -1);
  if (length < 0) return writeInt(reply, length);
  std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
  // The size passed counts the place for the NUL, unlike the length returned above.
  const int result = server.shim.Query_GetColumnName(queryId, column, name.data(), length + 1);
  if (result < 0) return writeInt(reply, result);
  writeWideText(reply, name.c_str());
}

void replyColumnType(Server& server, int queryId, int column, std::string& reply) {
  int type = 0;
  const int result = server.shim.Query_GetColumnType(queryId, column, type);
  // One number serves for both outcomes: a negative one is the failure, any other the type.
  writeInt(reply, result < 0 ? result : type);
}

// The fetch result, the row count and one line per value.
template <typename Values, typename Write>
void writeValueList(int result, const Values& values, Write write, std::string& reply) {
  // With result 0 and the values 5 and 6 the reply reads 0, 2, 5, 6, each on its own line and
  // without a newline after the last.
  writeInt(reply, result);
  reply += '\n';
  writeInt(reply, static_cast<long long>(values.size()));
  for (const auto& value : values) {
    reply += '\n';
    write(value);
  }
}

enum class ColumnFetch { Ints, Doubles, Lengths, Texts };

}  // namespace

// Fills texts.rows with views into texts.buffer, so they hold only until the next call with the
// same ColumnTexts. On a negative result the rows are not refilled and must not be used.
int fetchStringColumn(Server& server, int queryId, int column, int rows, ColumnTexts& texts) {
  std::vector<int> lengths(static_cast<std::size_t>(rows), 0);
  const int lengthResult = server.shim.Query_GetColDataAsStringLength(queryId, column, lengths);
  if (lengthResult < 0) return lengthResult;
  std::size_t total = 0;
  // A negative length counts as 0, and each text gets one more character for its NUL: lengths 3, 0
  // and -1 give 4 + 1 + 1 = 6.
  for (int length : lengths) total += static_cast<std::size_t>(std::max(length, 0)) + 1;
  // The buffer serves one column after another: room kept for a longer
  // next column lets it reuse the memory this one has touched.
  if (texts.buffer.capacity() < total) texts.buffer.reserve(2 * total);
  // Zeros everything, also what an earlier column left, so a slot that is not written reads as an
  // empty text. The buffer must not grow after this, since the slots point into it.
  texts.buffer.assign(total, L'\0');
  std::vector<wchar_t*> slots;
  slots.reserve(lengths.size());
  std::size_t offset = 0;
  for (int length : lengths) {
    slots.push_back(texts.buffer.data() + offset);
    // Must add up exactly as the total above did; for lengths 3, 0 and -1 the slots start at 0, 4
    // and 5.
    offset += static_cast<std::size_t>(std::max(length, 0)) + 1;
  }
  const int result = server.shim.Query_GetColDataAsString(queryId, column, slots);
  if (result < 0) return result;
  texts.rows.clear();
  texts.rows.reserve(slots.size());
  // Each view is measured up to its NUL, not taken from the length, so a text shorter than
  // announced is still right. It also leaves a NUL behind each view, as narrowedTextType requires.
  for (const wchar_t* slot : slots) texts.rows.emplace_back(slot);
  return result;
}

namespace {

void replyColumnValues(Server& server, const Arguments& a, std::string& reply, ColumnFetch kind) {
  // Both arguments exist because the table gives these commands a count of 2, checked before the
  // handler runs.
  const int queryId = toInt(a[0]), column = toInt(a[1]);
  const int rows = server.shim.Query_GetRowsCount(queryId);
  if (rows < 0) return writeInt(reply, rows);
  const std::size_t n = static_cast<std::size_t>(rows);
  switch (kind) {
    case ColumnFetch::Ints: {
      // Sized to the row count before the fetch, so the list has a value for each row.
      std::vector<long long> values(n, 0);
      const int result = server.shim.Query_GetColDataAsInts(queryId, column, values);
      // A negative result does not end the reply here: the count and values follow it, for
      // integers and doubles alike, whereas lengths and texts send the result alone.
      return writeValueList(result, values, [&](long long v) { writeInt(reply, v); }, reply);
    }
    case ColumnFetch::Doubles: {
      std::vector<double> values(n, 0.0);
      const int result = server.shim.Query_GetColDataAsDouble(queryId, column, values);
      return writeValueList(result, values, [&](double v) { reply += shortNumberText(v); }, reply);
    }
    case ColumnFetch::Lengths: {
      std::vector<int> lengths(n, 0);
      const int result = server.shim.Query_GetColDataAsStringLength(queryId, column, lengths);
      if (result < 0) return writeInt(reply, result);
      return writeValueList(result, lengths, [&](int v) { writeInt(reply, v); }, reply);
    }
    case ColumnFetch::Texts: {
      // Must outlive the writing below, because the rows view its buffer.
      ColumnTexts texts;
      const int result = fetchStringColumn(server, queryId, column, rows, texts);
      if (result < 0) return writeInt(reply, result);
      return writeValueList(
          result, texts.rows, [&](std::wstring_view v) { writeWideText(reply, v); }, reply);
    }
  }
}

const std::vector<Command>& commandTable() {
  // Built on the first call and shared by all later ones.
  static const std::vector<Command> table = {
      {"GetError", kAnyArgumentCount, replyGetError},
      {"ClearError", kAnyArgumentCount,
       [](Server& s, const Arguments&, std::string&) { s.shim.ClearError(); }},
      {"SetError", kAnyArgumentCount,
       [](Server& s, const Arguments& a, std::string&) {
         // Exactly one argument sets the error; none or several clear it.
         if (a.size() == 1)
           s.shim.SetError(widen(a[0], L"Argument 1 of SetError"));
         else
           s.shim.ClearError();
       }},
      {"CreateDatabase", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.CreateDatabase(widen(a[0], L"Argument 1 of CreateDatabase")));
       }},
      {"CloseDatabase", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.CloseDatabase(toInt(a[0])));
       }},
      {"CreateQuery", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.CreateQuery(toInt(a[0]), widen(a[1], L"Argument 2 of CreateQuery")));
       }},
      {"DeleteQuery", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.DeleteQuery(toInt(a[0])));
       }},
      {"Query_GetTableName", 1,
       [](Server& s, const Arguments& a, std::string& r) { replyTableName(s, toInt(a[0]), r); }},
      {"Query_GetColumnsCount", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.Query_GetColumnsCount(toInt(a[0])));
       }},
      {"Query_GetColumnName", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnName(s, toInt(a[0]), toInt(a[1]), r);
       }},
      {"Query_GetColumnType", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnType(s, toInt(a[0]), toInt(a[1]), r);
       }},
      {"Query_GetRowsCount", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         writeInt(r, s.shim.Query_GetRowsCount(toInt(a[0])));
       }},
      {"Query_GetColDataAsInts", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnValues(s, a, r, ColumnFetch::Ints);
       }},
      {"Query_GetColDataAsDouble", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnValues(s, a, r, ColumnFetch::Doubles);
       }},
      {"Query_GetColDataAsStringLength", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnValues(s, a, r, ColumnFetch::Lengths);
       }},
      {"Query_GetColDataAsString", 2,
       [](Server& s, const Arguments& a, std::string& r) {
         replyColumnValues(s, a, r, ColumnFetch::Texts);
       }},
      {"Query_GetColumnNames", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         queryGetColumnNames(s, toInt(a[0]), r);
       }},
      {"Query_GetColumnTypes", 1,
       [](Server& s, const Arguments& a, std::string& r) {
         queryGetColumnTypes(s, toInt(a[0]), r);
       }},
      {"Query_GetData", 1,
       [](Server& s, const Arguments& a, std::string& r) { queryGetData(s, toInt(a[0]), r); }},
      {"UpdateTable", kAnyArgumentCount, updateTable},
  };
  return table;
}

}  // namespace

void writeInt(std::string& reply, long long value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
  // No NUL is written; the end pointer bounds what is appended.
  char digits[24];
  reply.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Stops at the first NUL in the text, if there is one.
void writeText(std::string& reply, const std::string& text) { reply += text.c_str(); }

void writeWideText(std::string& reply, std::wstring_view text) { appendUtf8(reply, text); }

void setInvalidArgumentCount(const Server& server) {
  server.shim.SetError(L"Invalid number of input arguments.");
}

bool handleRequest(Server& server, const Request& request, std::string& reply) {
  // Answered before the table is searched and whatever the arguments; only these two return true.
  // The newline is part of the text because the return skips the one added at the end.
  if (sameCommandName(request.name, "exit") || sameCommandName(request.name, "quit")) {
    reply += "0\n";
    return true;
  }
  const auto& table = commandTable();
  const auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) {
    return sameCommandName(request.name, c.name);
  });
  // An unknown name and a wrong argument count both set an error text and reply -1, without any
  // handler being called.
  if (command == table.end()) {
    server.shim.SetError(L"Uknown function name.");
    writeInt(reply, -1);
  } else if (command->argumentCount != kAnyArgumentCount &&
             request.arguments.size() != static_cast<std::size_t>(command->argumentCount)) {
    setInvalidArgumentCount(server);
    writeInt(reply, -1);
  } else {
    // A handler may append nothing, as those of ClearError and SetError do; the reply is then just
    // the newline below.
    command->handle(server, request.arguments, reply);
  }
  reply += '\n';
  return false;
}

}  // namespace Ambrell
