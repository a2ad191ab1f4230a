#pragma once
// The objective sense of an MPS file, which CoinMpsIO (CoinUtils 2.11)
// does not read: it skips an OBJSENSE section with a line printed on the
// standard output, and the one-line form ("OBJSENSE MAX") breaks its
// reading of the sections after it. The section is a header line
// "OBJSENSE" with the sense on it or on the first data line below it (a
// line that begins with a blank), up to the next header line; the sense
// is MAX, MAXIMIZE, MAXIMISE, MIN, MINIMIZE or MINIMISE in any letter case.

#include <string>

namespace Corvane::ClpEngine {

struct MpsObjectiveSense {
  bool present = false;    // the file has an OBJSENSE section
  bool malformed = false;  // a section without a sense or with another word
  bool maximize = false;
  std::string withoutSection;  // the file's text without the section
};

MpsObjectiveSense readMpsObjectiveSense(const std::string& text);

}  // namespace Corvane::ClpEngine
