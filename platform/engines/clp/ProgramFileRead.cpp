// Programs read from .lp and .mps files by CoinUtils' readers.
#include "platform/engines/clp/ClpSolves.h"

#include "platform/engines/clp/LpReadingFault.h"
#include "platform/engines/clp/LpTrialRead.h"
#include "platform/engines/clp/MpsObjectiveSense.h"
#include "platform/engines/clp/ReaderMessages.h"

#include <CoinLpIO.hpp>
#include <CoinMpsIO.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace Corvane::ClpEngine {
namespace {

double fromCoin(double v, double infinity) {
  if (v >= infinity) return std::numeric_limits<double>::infinity();
  if (v <= -infinity) return -std::numeric_limits<double>::infinity();
  return v;
}

// The program of a reader with CoinMpsIO's and CoinLpIO's accessors.
template <typename Reader>
NamedProgram programOf(const Reader& reader, double infinity) {
  NamedProgram named;
  BoundedProgram& p = named.program;
  const int n = reader.getNumCols();
  const int m = reader.getNumRows();
  p.variables = n;
  const double* objective = reader.getObjCoefficients();
  for (int j = 0; j < n; ++j) {
    p.lower.push_back(fromCoin(reader.getColLower()[j], infinity));
    p.upper.push_back(fromCoin(reader.getColUpper()[j], infinity));
    p.integer.push_back(reader.isInteger(j));
    p.objective.push_back(objective[j]);
    named.variableNames.push_back(readerText(reader.columnName(j)));
  }
  p.rows.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0.0);
  const CoinPackedMatrix& matrix = *reader.getMatrixByRow();
  for (int i = 0; i < m; ++i) {
    const CoinShallowPackedVector row = matrix.getVector(i);
    for (int k = 0; k < row.getNumElements(); ++k)
      p.rows[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
             static_cast<std::size_t>(row.getIndices()[k])] = row.getElements()[k];
    p.rowLower.push_back(fromCoin(reader.getRowLower()[i], infinity));
    p.rowUpper.push_back(fromCoin(reader.getRowUpper()[i], infinity));
    named.rowNames.push_back(readerText(reader.rowName(i)));
  }
  return named;
}

bool readWholeFile(const char* file, std::string& text) {
  std::ifstream input(file, std::ios::binary);
  if (!input) return false;
  text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
  return !input.bad();
}

// Whether the last word of the LP text, its comments (from a backslash to
// the end of its line) left out, is its closing "End" (any letter case).
// CoinLpIO reads on past the end of a text without one, beyond its own
// buffers.
bool endsWithEndKeyword(const std::string& text) {
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t newline = text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line(text.data() + start, end - start);
    line = line.substr(0, line.find('\\'));
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last != std::string_view::npos) {
      // One past the blank before the word: 0 when there is none (npos + 1).
      const std::size_t first = line.find_last_of(" \t", last) + 1;
      std::string word(line.substr(first, last + 1 - first));
      std::transform(word.begin(), word.end(), word.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return word == "end";
    }
    if (newline == std::string::npos) break;
    end = newline;
  }
  return false;
}

// Reads the MPS file, without its OBJSENSE section when it has one: that
// text goes to the reader through a file in memory. The reader's count of
// errors; -1 when the text cannot be handed over.
int readMpsText(CoinMpsIO& reader, const char* file, const MpsObjectiveSense& sense) {
  if (!sense.present) return reader.readMps(file, "");
  const int memory = ::memfd_create("program.mps", MFD_CLOEXEC);
  if (memory < 0) return -1;
  const std::string& text = sense.withoutSection;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(memory, text.data() + written, text.size() - written);
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const int errors = written == text.size()
                         ? reader.readMps(("/proc/self/fd/" + std::to_string(memory)).c_str(), "")
                         : -1;
  ::close(memory);
  return errors;
}

}  // namespace

ProgramFileReading readProgramFile(const char* file, bool lp, NamedProgram& named,
                                   std::wstring& fault) {
  ReaderMessages messages;
  std::string text;
  if (!readWholeFile(file, text)) return ProgramFileReading::unreadable;
  if (lp) {
    if (!endsWithEndKeyword(text)) return ProgramFileReading::malformed;
    const LpTrial trial = tryLpRead(text);
    if (trial.outcome == LpTrial::Outcome::stopped) return ProgramFileReading::malformed;
    if (trial.outcome == LpTrial::Outcome::throws) {
      fault = lpThrownFault(text, trial.message);
      return ProgramFileReading::malformed;
    }
    CoinLpIO reader;
    reader.passInMessageHandler(&messages);
    // Read from the text in memory, which the reader closes: by name it
    // would look for other names.
    FILE* input = ::fmemopen(text.data(), text.size(), "r");
    if (!input) return ProgramFileReading::unreadable;
    try {
      reader.readLp(input);
    } catch (const CoinError& e) {
      // Only when no trial could be made.
      fault = lpThrownFault(text, e.message());
      return ProgramFileReading::malformed;
    }
    // A warning means a line it did not understand or names it replaced
    // by its own (x0, cons0, ...).
    if (!messages.problems().empty()) {
      fault = lpReadingFault(text, messages.problems());
      return ProgramFileReading::malformed;
    }
    named = programOf(reader, reader.getInfinity());
    named.objectiveName = readerText(reader.getObjName());
    named.program.constant = -reader.objectiveOffset();
    // The reader negates a maximum's objective.
    named.maximize = reader.wasMaximization();
    return ProgramFileReading::read;
  }
  const MpsObjectiveSense sense = readMpsObjectiveSense(text);
  if (sense.malformed) return ProgramFileReading::malformed;
  CoinMpsIO reader;
  reader.passInMessageHandler(&messages);
  // Its messages name the line and the word.
  if (readMpsText(reader, file, sense) != 0 || !messages.problems().empty()) {
    if (!messages.problems().empty()) fault = readerSentence(messages.problems().front());
    return ProgramFileReading::malformed;
  }
  named = programOf(reader, reader.getInfinity());
  named.objectiveName = readerText(reader.getObjectiveName());
  named.program.constant = -reader.objectiveOffset();
  if (sense.maximize) {
    // As the LP reader gives a maximum: the negated objective minimised.
    for (double& c : named.program.objective) c = -c;
    named.program.constant = -named.program.constant;
    named.maximize = true;
  }
  return ProgramFileReading::read;
}

}  // namespace Corvane::ClpEngine
