#include "platform/engines/clp/LpReadingFault.h"

#include "platform/engines/clp/ReaderMessages.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace Corvane::ClpEngine {
namespace {

// Whether c may be part of a name in an LP text.
bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("\"!#$%&().;?@_'`{}~[]").find(c) != std::string_view::npos;
}

// The 1-based line of the occurrence-th appearance of word as a whole name
// in the LP text, comments left out; 0 when there is none.
int lineOfName(const std::string& text, const std::string& word, int occurrence) {
  int line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view content(text.data() + start, end - start);
    content = content.substr(0, content.find('\\'));
    for (std::size_t at = content.find(word); at != std::string_view::npos;
         at = content.find(word, at + 1)) {
      const bool whole = (at == 0 || !isNameCharacter(content[at - 1])) &&
                         (at + word.size() == content.size() ||
                          !isNameCharacter(content[at + word.size()]));
      if (whole && --occurrence == 0) return line;
    }
    start = end + 1;
  }
  return 0;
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

}  // namespace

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
