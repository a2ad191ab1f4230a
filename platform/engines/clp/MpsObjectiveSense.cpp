/*
 * Splits an MPS text into its objective sense and the text left once the section is taken out. One
 * pass over the lines does it, steered by two flags: whether the current line lies in the section,
 * and whether that section has given its sense. Comment lines and lines outside the section are
 * copied in order to withoutSection.
 */
#include "platform/engines/clp/MpsObjectiveSense.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace Corvane::ClpEngine {
namespace {

// The words of a line, blanks and tabs between them.
std::vector<std::string> lineWords(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool isHeaderLine(const std::string& line) {
  return !line.empty() && line[0] != ' ' && line[0] != '\t';
}

// Reads the sense word into the result; false for a word that is none.
bool readSenseWord(std::string word, MpsObjectiveSense& sense) {
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  sense.maximize = word == "MAX" || word == "MAXIMIZE" || word == "MAXIMISE";
  return sense.maximize || word == "MIN" || word == "MINIMIZE" || word == "MINIMISE";
}

}  // namespace

MpsObjectiveSense readMpsObjectiveSense(const std::string& text) {
  MpsObjectiveSense sense;
  std::istringstream lines(text);
  bool inSection = false;
  bool senseRead = false;
  for (std::string line; std::getline(lines, line);) {
    std::string content = line;
    // Without this a blank line of a CRLF text, a lone carriage return, would count as a header
    // line and end the section.
    if (!content.empty() && content.back() == '\r') content.pop_back();
    if (content.rfind('*', 0) == 0) {
      // A comment line, kept wherever it is.
    } else if (isHeaderLine(content)) {
      // The next header closes the section, so "OBJSENSE" followed directly by "ROWS" is
      // malformed.
      if (inSection && !senseRead) sense.malformed = true;
      const std::vector<std::string> words = lineWords(content);
      inSection = !words.empty() && words[0] == "OBJSENSE";
      if (inSection) {
        sense.present = true;
        senseRead = words.size() > 1;
        if (senseRead && (words.size() > 2 || !readSenseWord(words[1], sense)))
          sense.malformed = true;
        continue;
      }
    } else if (inSection) {
      const std::vector<std::string> words = lineWords(content);
      if (words.empty()) continue;
      // A second sense stops at the first test, so maximize keeps the value read before.
      if (senseRead || words.size() > 1 || !readSenseWord(words[0], sense)) sense.malformed = true;
      senseRead = true;
      continue;
    }
    sense.withoutSection += line;
    sense.withoutSection += '\n';
  }
  // No header follows a section that ends the text.
  if (inSection && !senseRead) sense.malformed = true;
  return sense;
}

}  // namespace Corvane::ClpEngine
