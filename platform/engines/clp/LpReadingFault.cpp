#include "platform/engines/clp/LpReadingFault.h"

#include "platform/engines/clp/ReaderMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::ClpEngine {
namespace {

// Whether c may be part of a name in an LP text.
bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("\"!#$%&().;?@_'`{}~[]").find(c) != std::string_view::npos;
}

// Calls visit(content, line) for each line of the LP text, its comment
// (from a backslash to its end) left out, with its 1-based number, until
// visit returns false.
template <class Visit>
void forEachLpLine(const std::string& text, Visit visit) {
  int line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view content(text.data() + start, end - start);
    if (!visit(content.substr(0, content.find('\\')), line)) return;
    start = end + 1;
  }
}

// The 1-based line of the occurrence-th appearance of word as a whole name
// in the LP text, comments left out; 0 when there is none.
int lineOfName(const std::string& text, const std::string& word, int occurrence) {
  int found = 0;
  forEachLpLine(text, [&](std::string_view content, int line) {
    for (std::size_t at = content.find(word); at != std::string_view::npos;
         at = content.find(word, at + 1)) {
      const bool whole = (at == 0 || !isNameCharacter(content[at - 1])) &&
                         (at + word.size() == content.size() ||
                          !isNameCharacter(content[at + word.size()]));
      if (whole && --occurrence == 0) {
        found = line;
        return false;
      }
    }
    return true;
  });
  return found;
}

// The place of a word in the text, as "Line 6: "Bounds"".
std::wstring placeOf(const std::string& text, const std::string& word, int occurrence) {
  const int line = lineOfName(text, word, occurrence);
  const std::wstring quoted = L"\"" + readerText(word.c_str()) + L"\"";
  return line > 0 ? L"Line " + std::to_wstring(line) + L": " + quoted : quoted;
}

// The first row label (a name before a colon) that the text gives twice.
std::string repeatedLabel(const std::string& text) {
  std::vector<std::string> labels;
  for (std::size_t colon = text.find(':'); colon != std::string::npos;
       colon = text.find(':', colon + 1)) {
    std::size_t end = colon;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    std::size_t begin = end;
    while (begin > 0 && isNameCharacter(text[begin - 1])) --begin;
    if (begin == end) continue;
    std::string label = text.substr(begin, end - begin);
    if (std::find(labels.begin(), labels.end(), label) != labels.end()) return label;
    labels.push_back(std::move(label));
  }
  return {};
}

// A word of an LP text, comments left out, with its 1-based line; a colon
// is a word of its own.
struct LpWord {
  std::string text;
  int line;
};

std::vector<LpWord> lpWords(const std::string& text) {
  std::vector<LpWord> words;
  forEachLpLine(text, [&](std::string_view content, int line) {
    std::string word;
    const auto flush = [&] {
      if (!word.empty()) words.push_back({std::move(word), line});
      word.clear();
    };
    for (const char c : content) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        flush();
      } else if (c == ':') {
        flush();
        words.push_back({":", line});
      } else {
        word += c;
      }
    }
    flush();
    return true;
  });
  return words;
}

std::string lowered(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word;
}

// The number of words of the keyword that opens the constraints at
// words[i] ("Subject To", "such that", "st", "s.t."); 0 for none.
std::size_t constraintsKeyword(const std::vector<LpWord>& words, std::size_t i) {
  const std::string w = lowered(words[i].text);
  if (w == "st" || w == "s.t." || w == "s.t" || w == "st.") return 1;
  if (i + 1 >= words.size()) return 0;
  const std::string next = lowered(words[i + 1].text);
  return (w == "subject" && next == "to") || (w == "such" && next == "that") ? 2 : 0;
}

// Whether the word opens the section after the constraints.
bool endsConstraints(const std::string& word) {
  static const char* const keywords[] = {"bounds",  "bound", "integers", "integer",
                                         "generals", "general", "gen",     "binaries",
                                         "binary",  "bin",   "semi-continuous", "semis",
                                         "semi",    "sos",   "end"};
  const std::string w = lowered(word);
  return std::any_of(std::begin(keywords), std::end(keywords),
                     [&w](const char* k) { return w == k; });
}

bool isSense(const std::string& w) {
  return w == "<=" || w == ">=" || w == "=<" || w == "=>" || w == "<" || w == ">" || w == "=";
}

bool isSign(const std::string& w) { return w == "+" || w == "-"; }

bool isNumber(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return !w.empty() && end == w.c_str() + w.size();
}

std::wstring wordPlace(const LpWord& word) {
  return L"Line " + std::to_wstring(word.line) + L": \"" + readerText(word.text.c_str()) + L"\"";
}

// The first row of the constraints that cannot be read: one that meets a
// label or the end of the section before a sense, or a number that no
// variable follows; empty when every row has its shape.
std::wstring unreadableRow(const std::vector<LpWord>& words) {
  std::size_t i = 0;
  std::size_t opening = 0;
  while (i < words.size() && (opening = constraintsKeyword(words, i)) == 0) ++i;
  if (opening == 0) return {};
  const auto withoutSense = [&](std::size_t first) {
    return wordPlace(words[first]) + L" begins a row without a sense (<=, >= or =).";
  };
  constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  std::size_t row = kNoRow;  // the first word of the row being read
  bool sensed = false;       // its sense is read, its bound comes next
  for (i += opening; i < words.size() && !endsConstraints(words[i].text); ++i) {
    const std::string& w = words[i].text;
    // A label (a name and a colon) begins the next row.
    if (w == ":" && row != kNoRow && i >= 1 && row < i - 1 && !sensed) return withoutSense(row);
    if (row == kNoRow) row = i;
    if (sensed) {
      if (isSign(w)) continue;
      row = kNoRow;
      sensed = false;
    } else if (isSense(w)) {
      sensed = true;
    } else if (isNumber(w) && i + 1 < words.size() &&
               (isSign(words[i + 1].text) || isSense(words[i + 1].text))) {
      return wordPlace(words[i]) + L" is no coefficient: a variable must follow it.";
    }
  }
  return row != kNoRow && !sensed ? withoutSense(row) : std::wstring();
}

}  // namespace

std::wstring lpThrownFault(const std::string& text, const std::string& message) {
  // A row it cannot read makes the reader throw, not always while it reads
  // that row ("2 duplicates in objective and matrix" when it reads on).
  const std::wstring row = unreadableRow(lpWords(text));
  return row.empty() ? readerSentence(message) : row;
}

std::wstring lpReadingFault(const std::string& text, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) {
    if (problem.find("Invalid name: ") != std::string::npos) {
      std::string word = problem.substr(problem.rfind(": ") + 2);
      word.erase(word.find_last_not_of(" \n") + 1);
      if (!word.empty()) return placeOf(text, word, 1) + L" cannot be a name.";
    }
    if (problem.find("non distinct") != std::string::npos) {
      const std::string label = repeatedLabel(text);
      if (!label.empty()) return placeOf(text, label, 2) + L" names a second row.";
    }
  }
  return readerSentence(problems.front());
}

}  // namespace Corvane::ClpEngine
