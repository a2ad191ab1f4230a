/*
 * Turns the arguments of a mode evaluation into settings and a list of formulas. readModeOptions
 * walks the arguments once, hands their values to the small readers above it and stops at the
 * first argument that is no option; what remains are the formulas. Numbers pass through readBound,
 * and range checks come before the casts to integer types. A failure returns false with the
 * problem text set, and the options may then be partly filled.
 */
#include "examples/host/ModeOptions.h"

#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace kelvo::host {
namespace {

// The largest grid of trial points the host asks for.
constexpr double kMaximumTrials = 1e8;

// The whole text as a number; false for anything else, NaN included.
bool readBound(std::string text, double& out) {
  // std::isspace is defined for unsigned char values and EOF, so the parameter type keeps bytes
  // above 127 from arriving as negative numbers.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "5x" leaves end short of the text's end
  // and is refused. Infinities pass here; the callers that need whole numbers exclude them by
  // their range checks.
  return end == text.c_str() + text.size() && !std::isnan(out);
}

// V or [L, H].
bool readRange(const std::string& text, double& low, double& high) {
  // "[3, 1]" gives low 1 and high 3 after the swap, while "2.5" gives 2.5 for both. A second comma
  // stays in the upper part, which then fails as a number.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    const std::string inside = text.substr(1, text.size() - 2);
    const std::size_t comma = inside.find(',');
    if (comma == std::string::npos || !readBound(inside.substr(0, comma), low) ||
        !readBound(inside.substr(comma + 1), high))
      return false;
    if (high < low) std::swap(low, high);
    return true;
  }
  if (!readBound(text, low)) return false;
  high = low;
  return true;
}

// A plain name that no formula could read as a cell (A1 or R1C1 form) or
// as a boolean.
bool isVariableName(const std::string& name) {
  // The A1 pattern takes up to three letters and then digits, whatever the row number: x1 and AB12
  // are refused, ABCD1 is accepted. R1C1 needs its own pattern because its second letter group
  // does not fit the A1 form.
  static const std::regex plain("[A-Za-z_][A-Za-z0-9_.]*");
  static const std::regex a1Cell("\\$?[A-Za-z]{1,3}\\$?[0-9]+", std::regex::icase);
  static const std::regex r1c1Cell("[Rr][0-9]+[Cc][0-9]+");
  if (!std::regex_match(name, plain)) return false;
  if (std::regex_match(name, a1Cell) || std::regex_match(name, r1c1Cell)) return false;
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper != "TRUE" && upper != "FALSE";
}

// B1,B2,L: the first variable of each group and the group length.
bool readBlocks(const std::string& text, AnalysisModeSettings& settings) {
  std::int32_t* fields[] = {&settings.firstGroupStart, &settings.secondGroupStart,
                            &settings.groupLength};
  std::size_t from = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    // The last field runs to the end of the text. For "1,4,3" the fields start at offsets 0, 2 and
    // 4; "1,4" fails for want of a second comma, and "1,4,3,2" fails because "3,2" is no number.
    // Fields already read stay written after a failure, but blocksGiven is set after all three
    // succeed.
    const std::size_t comma = k < 2 ? text.find(',', from) : text.size();
    double x = 0;
    if (comma == std::string::npos || !readBound(text.substr(from, comma - from), x) ||
        x != std::trunc(x) || x < -2147483648.0 || x > 2147483647.0)
      return false;
    *fields[k] = static_cast<std::int32_t>(x);
    from = comma + 1;
  }
  settings.blocksGiven = true;
  return true;
}

bool readVariable(const std::string& text, ModeOptions& options, std::string& problem) {
  const std::size_t equals = text.find('=');
  // Without an equals sign this is the whole text; the npos test below refuses that case before
  // equals + 1 is used.
  const std::string name = text.substr(0, equals);
  DecisionVariableSetting v;
  if (equals == std::string::npos || !isVariableName(name)) {
    problem = "--var needs NAME=V or NAME=[L,H] with a plain name that is no cell: " + text;
    return false;
  }
  if (!readRange(text.substr(equals + 1), v.low, v.high)) {
    problem = "--var value is no number or interval: " + text;
    return false;
  }
  v.name = fromUtf8(name);
  // Names that differ only in ASCII case count as the same variable, so x and X cannot both be
  // given.
  for (const DecisionVariableSetting& other : options.settings.variables) {
    if (equalsIgnoringAsciiCase(other.name, v.name)) {
      problem = "--var names " + name + " twice";
      return false;
    }
  }
  options.settings.variables.push_back(std::move(v));
  return true;
}

}  // namespace

bool readModeOptions(const std::vector<std::string>& arguments, ModeOptions& options,
                     std::string& problem) {
  // The uncertainty functions' names are known in the modes, as they are to
  // plain `kelvo eval`.
  options.settings.compilerOptions = BuiltinNameTable::kUncertaintyNameGroups;
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a.rfind("--mode=", 0) == 0) {
      double mode = 0;
      // The order matters: the value is known to be a whole number from 0 to 99 before it is cast
      // to ValueKind and tested as a mode. A repeated --mode replaces the earlier one.
      if (!readBound(a.substr(7), mode) || mode != std::trunc(mode) || mode < 0 || mode > 99 ||
          !isEntryAnalysisMode(static_cast<ValueKind>(mode))) {
        problem = "--mode takes 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21 or 23: " + a;
        return false;
      }
      options.settings.mode = static_cast<ValueKind>(mode);
      options.modeGiven = true;
    } else if (a == "--var") {
      // The value is the next argument, so i moves onto it here and the loop's own step then moves
      // past it.
      if (++i == arguments.size()) {
        problem = "--var needs NAME=V or NAME=[L,H]";
        return false;
      }
      if (!readVariable(arguments[i], options, problem)) return false;
    } else if (a.rfind("--var=", 0) == 0) {
      if (!readVariable(a.substr(6), options, problem)) return false;
    } else if (a.rfind("--node-limit=", 0) == 0) {
      double limit = 0;
      if (!readBound(a.substr(13), limit) || limit != std::trunc(limit) || limit < 0 ||
          limit > 2147483647.0) {
        problem = "--node-limit takes a whole number from 0 to 2147483647: " + a;
        return false;
      }
      options.settings.nodeLimit = static_cast<std::int32_t>(limit);
    } else if (a.rfind("--blocks=", 0) == 0) {
      if (!readBlocks(a.substr(9), options.settings)) {
        problem = "--blocks needs B1,B2,L (three whole numbers): " + a;
        return false;
      }
    } else if (a.rfind("--trials=", 0) == 0) {
      double trials = 0;
      if (!readBound(a.substr(9), trials) || trials != std::trunc(trials) || trials < 1 ||
          trials > kMaximumTrials) {
        problem = "--trials takes a whole number from 1 to 100000000: " + a;
        return false;
      }
      options.settings.trials = static_cast<std::int32_t>(trials);
    } else if (a == "--sparse") {
      options.settings.sparse = true;
    } else if (a == "--curvature") {
      options.settings.curvature = true;
    } else if (isEvalOption(a)) {
      problem = "unknown option " + a;
      return false;
    } else {
      break;
    }
  }
  options.formulas.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  // Checked after the loop so that --mode may stand anywhere among the options.
  if (!options.modeGiven) {
    problem = "the options of eval need --mode=N";
    return false;
  }
  if (options.formulas.empty()) {
    problem = "no formula given";
    return false;
  }
  return true;
}

bool isEvalOption(const std::string& argument) {
  return argument.size() > 2 && argument.rfind("--", 0) == 0 &&
         std::isalpha(static_cast<unsigned char>(argument[2])) != 0;
}

}  // namespace kelvo::host
