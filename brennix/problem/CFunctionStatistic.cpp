/*
 * Turns a statistic's text, such as "percentile(0.9)[2]", into a table row, its arguments and a
 * simulation index, then computes that statistic for an element. Parse must come before Calculate,
 * which reads the row, arguments and index that Parse stored. The row's source decides whether the
 * value comes from the trials, the element's theoretical distribution, a pairing of two elements
 * or the number of trials. Calculate can be repeated for other elements without parsing again, and
 * each run replaces the previous result.
 */
#include "brennix/problem/CFunctionStatistic.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/ResultRequestWords.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/uncertainty/theoretical/TheoreticalFunctions.h"

#include <cmath>
#include <cwchar>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

namespace Corvane::DAG {

// How a statistic is computed.
enum class StatisticSource { trials, distribution, correlation, trialCount, unanswered };

// One row of the statistics table. The rows use designated initializers, which must follow the
// order of the fields here, so moving a field means reordering the rows that name it.
struct CFunctionStatistic::Word {
  const wchar_t* name;  // lower case; a call's before "("
  bool call;
  StatisticSource source;
  // trials: the statistic; correlation: 0 Pearson's, 1 Kendall's, 2
  // Spearman's.
  kelvo::TrialStatistic code = 0;
  // The arguments of a call.
  std::int8_t fewest = 0;
  // Calculate has room for three numeric parameters, so a row with numeric arguments should not
  // allow more than three.
  std::int8_t most = 0;
  // The range the function checks argument i against, by character i: 'p'
  // a probability from 0 to 1, 'c' a level strictly between 0 and 1; any
  // other character (or none) no range.
  const char* ranges = "";
  // trials: the first two arguments taken as (y, x), as the confidence
  // intervals of a percentile and of a target take them; the parameters x,
  // y and z when their argument is not given.
  bool swapped = false;
  double defaults[3] = {0, 0, 0};
  // distribution: the theoretical function.
  const wchar_t* function = nullptr;
};

namespace {

using Source = StatisticSource;
// Stands for "no value" throughout: a trial without a number, a correlation that cannot be formed,
// a result that is not finite, and a default parameter left open in some rows.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The statistics by the interpreter's functions (Qor + name), their codes
// and parameters as the functions pass them.
#define KELVO_TRIALS(n, c) \
  { .name = n, .call = false, .source = Source::trials, .code = c }
// The function is kept by name and looked up when Calculate runs, not while the text is parsed.
#define KELVO_THEORY(n, f) \
  { .name = n, .call = false, .source = Source::distribution, .function = f }
// The parameters are called fewestArguments and mostArguments because a parameter named fewest or
// most would also be substituted into the designators .fewest and .most. Rows that need defaults
// or swapped arguments are written out in full instead.
#define KELVO_TRIAL_CALL(n, c, fewestArguments, mostArguments, r)                         \
  { .name = n, .call = true, .source = Source::trials, .code = c, .fewest = fewestArguments, \
    .most = mostArguments, .ranges = r }
// Takes exactly one argument, which Calculate hands to the function as its first parameter. As
// ranges stays empty, Parse only checks that it is a number.
#define KELVO_THEORY_CALL(n, f) \
  { .name = n, .call = true, .source = Source::distribution, .fewest = 1, .most = 1, .function = f }
// Names must be in lower case, since Parse folds the request and then compares exactly. Some rows
// are synonyms that share a code: ptox with percentile, qtox with percentiled, xtop with target
// and xtoq with targetd.
const CFunctionStatistic::Word kWords[] = {
    KELVO_TRIALS(L"kurtosis", 1),
    KELVO_TRIALS(L"max", 2),
    KELVO_TRIALS(L"mean", 3),
    KELVO_TRIALS(L"median", 27),
    KELVO_TRIALS(L"min", 4),
    KELVO_TRIALS(L"mode", 5),
    KELVO_TRIALS(L"range", 7),
    KELVO_TRIALS(L"skewness", 8),
    KELVO_TRIALS(L"stddev", 9),
    KELVO_TRIALS(L"stderr", 28),
    KELVO_TRIALS(L"variance", 11),
    KELVO_TRIALS(L"absdev", 12),
    KELVO_TRIALS(L"coeffvar", 30),
    KELVO_TRIALS(L"expgain", 32),
    KELVO_TRIALS(L"expgainratio", 33),
    KELVO_TRIALS(L"exploss", 34),
    KELVO_TRIALS(L"explossratio", 35),
    KELVO_TRIALS(L"expvalmargin", 36),
    KELVO_THEORY(L"theokurtosis", L"QorTheoKurtosis"),
    KELVO_THEORY(L"theomax", L"QorTheoMax"),
    KELVO_THEORY(L"theomean", L"QorTheoMean"),
    KELVO_THEORY(L"theomedian", L"QorTheoMedian"),
    KELVO_THEORY(L"theomin", L"QorTheoMin"),
    KELVO_THEORY(L"theomode", L"QorTheoMode"),
    KELVO_THEORY(L"theorange", L"QorTheoRange"),
    KELVO_THEORY(L"theoskewness", L"QorTheoSkewness"),
    KELVO_THEORY(L"theostddev", L"QorTheoStdDev"),
    KELVO_THEORY(L"theovariance", L"QorTheoVariance"),
    KELVO_TRIAL_CALL(L"bvar", 13, 1, 1, "p"),
    KELVO_TRIAL_CALL(L"citrials", 21, 2, 2, "c"),
    {.name = L"count", .call = true, .source = Source::trialCount, .most = 3},
    KELVO_TRIAL_CALL(L"cvar", 14, 1, 1, "p"),
    KELVO_TRIAL_CALL(L"meanci", 19, 1, 1, "c"),
    {.name = L"meancib", .call = true, .source = Source::trials, .code = 64, .fewest = 1,
     .most = 2, .ranges = "c", .defaults = {0, 1, 0}},  // the lower bound
    KELVO_TRIAL_CALL(L"percentile", 6, 1, 1, "p"),
    {.name = L"percentileci", .call = true, .source = Source::trials, .code = 67, .fewest = 2,
     .most = 2, .ranges = "cc", .swapped = true},
    KELVO_TRIAL_CALL(L"percentiled", 62, 1, 1, "p"),
    {.name = L"semidev", .call = true, .source = Source::trials, .code = 15, .most = 2,
     .defaults = {2, kNaN, 0}},  // squares, below the mean
    {.name = L"semidev2", .call = true, .source = Source::trials, .code = 65, .most = 1,
     .defaults = {1, 0, 0}},  // below
    {.name = L"semivar", .call = true, .source = Source::trials, .code = 16, .most = 2,
     .defaults = {2, kNaN, 0}},
    {.name = L"semivar2", .call = true, .source = Source::trials, .code = 66, .most = 1,
     .defaults = {1, 0, 0}},
    KELVO_TRIAL_CALL(L"stddevci", 20, 1, 1, "c"),
    KELVO_TRIAL_CALL(L"target", 10, 1, 1, ""),
    {.name = L"targetci", .call = true, .source = Source::trials, .code = 68, .fewest = 2,
     .most = 2, .ranges = " c", .swapped = true},
    KELVO_TRIAL_CALL(L"targetd", 63, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmacp", 39, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmacpk", 40, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmacpklower", 41, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmacpkupper", 42, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmacpm", 43, 3, 3, ""),
    KELVO_TRIAL_CALL(L"sigmadefectppm", 44, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmadefectshiftppm", 45, 3, 3, ""),
    KELVO_TRIAL_CALL(L"sigmadefectshiftppmlower", 46, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmadefectshiftppmupper", 47, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmak", 48, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmalowerbound", 49, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmaprobdefectshift", 50, 3, 3, ""),
    KELVO_TRIAL_CALL(L"sigmaprobdefectshiftlower", 51, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmaprobdefectshiftupper", 52, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmasigmalevel", 53, 3, 3, ""),
    KELVO_TRIAL_CALL(L"sigmaupperbound", 54, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmayield", 55, 3, 3, ""),
    KELVO_TRIAL_CALL(L"sigmazlower", 56, 1, 1, ""),
    KELVO_TRIAL_CALL(L"sigmazmin", 57, 2, 2, ""),
    KELVO_TRIAL_CALL(L"sigmazupper", 58, 1, 1, ""),
    KELVO_THEORY_CALL(L"theopercentile", L"QorTheoPercentile"),
    KELVO_THEORY_CALL(L"theopercentiled", L"QorTheoPercentileD"),
    KELVO_THEORY_CALL(L"theotarget", L"QorTheoTarget"),
    KELVO_THEORY_CALL(L"theotargetd", L"QorTheoTargetD"),
    KELVO_THEORY_CALL(L"theoptox", L"QorTheoPtoX"),
    KELVO_THEORY_CALL(L"theoqtox", L"QorTheoQtoX"),
    KELVO_THEORY_CALL(L"theoxtop", L"QorTheoXtoP"),
    KELVO_THEORY_CALL(L"theoxtoq", L"QorTheoXtoQ"),
    KELVO_THEORY_CALL(L"theoxtoy", L"QorTheoXtoY"),
    KELVO_TRIAL_CALL(L"ptox", 6, 1, 1, "p"),
    KELVO_TRIAL_CALL(L"qtox", 62, 1, 1, "p"),
    KELVO_TRIAL_CALL(L"xtop", 10, 1, 1, ""),
    KELVO_TRIAL_CALL(L"xtoq", 63, 1, 1, ""),
    {.name = L"converged", .call = true, .source = Source::unanswered, .fewest = 1, .most = 2},
    {.name = L"correlation", .call = true, .source = Source::correlation, .fewest = 1, .most = 2},
    {.name = L"kendalltau", .call = true, .source = Source::correlation, .code = 1, .fewest = 1,
     .most = 2},
    {.name = L"spearmanrho", .call = true, .source = Source::correlation, .code = 2, .fewest = 1,
     .most = 2},
};
#undef KELVO_TRIALS
#undef KELVO_THEORY
#undef KELVO_TRIAL_CALL
#undef KELVO_THEORY_CALL

// The reason continues the sentence after the quoted text, so it starts with a verb: "bvar(2)"
// gives "The statistic 'bvar(2)' takes a probability from 0 to 1, not 2."
[[noreturn]] void refuse(const std::wstring& text, const std::wstring& why) {
  throw CSolverException(kSolverErrorBadArgument, L"The statistic '" + text + L"' " + why);
}

// Strips spaces and tabs at both ends only; a blank text gives an empty string, which Parse uses
// to tell "()" from a list with arguments.
std::wstring trimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The number of an argument; an empty one holds 0.
double numberOf(const std::wstring& text, const std::wstring& argument) {
  if (argument.empty()) return 0;
  wchar_t* stop = nullptr;
  const double value = std::wcstod(argument.c_str(), &stop);
  // The conversion must use up the whole argument: "0.9x" stops at the x and "abc" at its first
  // character, and both are refused.
  if (!stop || *stop != 0) refuse(text, L"takes numbers, not '" + argument + L"'.");
  return value;
}

// The trials of the element that gave a number.
std::vector<double> numbersOf(std::span<const double> trials) {
  // Only NaN is dropped; an infinite trial stays in. If no trial gave a number the result is
  // empty, and the statistic is then asked for with a count of 0.
  std::vector<double> numbers;
  numbers.reserve(trials.size());
  for (double v : trials)
    if (!std::isnan(v)) numbers.push_back(v);
  return numbers;
}

// The correlation over the trials at which both elements gave a number.
double correlation(kelvo::TrialStatistic kind, std::span<const double> x,
                   std::span<const double> y) {
  // Trials are paired by index, so series of different lengths have no correlation.
  if (x.size() != y.size()) return kNaN;
  std::vector<double> a, b;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // A trial is dropped from both series together to keep the pairs aligned: x = {1, NaN, 3} and
    // y = {2, 5, 4} leave a = {1, 3} and b = {2, 4}.
    if (std::isnan(x[i]) || std::isnan(y[i])) continue;
    a.push_back(x[i]);
    b.push_back(y[i]);
  }
  const auto n = static_cast<std::int32_t>(a.size());
  if (n < 2) return kNaN;
  if (kind == 1)
    return kelvo::trialKendallTau(nullptr, n, a.data(), b.data(), nullptr, nullptr, true);
  if (kind == 2)
    return kelvo::trialSpearmanRho(nullptr, n, a.data(), b.data(), nullptr, nullptr, nullptr,
                                   nullptr, true);
  return kelvo::trialCorrelation(nullptr, n, a.data(), b.data(), true);
}

}  // namespace

// Takes the text apart from its right end: first "[s]", then the argument list, then the name. A
// plain word that matches nothing just leaves word_ null, so the caller can treat the text as
// something else, whereas a text with "(" that cannot be matched throws.
void CFunctionStatistic::Parse(const std::wstring& text) {
  // Everything from an earlier text is cleared first, because the early returns below must not
  // leave an old word or result behind.
  word_ = nullptr;
  text_ = text;
  arguments_.clear();
  simulation_ = -1;
  result_.reset();
  std::wstring name = text;
  // A restriction to one simulation: "[s]" at the end.
  if (const std::size_t open = name.rfind(L'['); open != std::wstring::npos) {
    wchar_t* stop = nullptr;
    const std::wstring number = name.substr(open + 1);
    const double s = std::wcstod(number.c_str(), &stop);
    // The number must run right up to the closing bracket and be whole: "mean[2]" passes, while
    // "mean[]", "mean[0]" and "mean[1.5]" do not.
    if (number.size() < 2 || name.back() != L']' || !stop ||
        stop != number.c_str() + number.size() - 1 || s < 1 || s != static_cast<std::int32_t>(s)) {
      if (name.find(L'(') == std::wstring::npos) return;
      refuse(text, L"restricts it to simulation s with [s] at its end, s from 1.");
    }
    // The text counts simulations from 1 and the index from 0, so "[2]" stores 1; the -1 set above
    // means the element's current trials.
    simulation_ = static_cast<std::int32_t>(s) - 1;
    name.erase(open);
  }
  const std::size_t open = name.find(L'(');
  const bool call = open != std::wstring::npos;
  if (call) {
    if (name.back() != L')') refuse(text, L"does not end its call with ')'.");
    // Leaves out both parentheses: "percentile(0.9)" has 15 characters with "(" at 10, so 15 - 10
    // - 2 = 3 characters remain, "0.9".
    const std::wstring list = name.substr(open + 1, name.size() - open - 2);
    // A blank list gives no arguments, but an empty place between or after commas counts as one:
    // "0.1," gives two, the second empty. Such an argument is read as 0 and so overrides the row's
    // default, unlike one left out.
    for (std::size_t from = 0; !trimmed(list).empty();) {
      const std::size_t comma = list.find(L',', from);
      arguments_.push_back(trimmed(list.substr(from, comma - from)));
      if (comma == std::wstring::npos) break;
      from = comma + 1;
    }
    name.erase(open);
  }
  const std::wstring folded = kelvo::lowerAscii(call ? trimmed(name) : requestedResultName(name));
  if (call && folded == L"frequency")
    refuse(text,
           L"counts the trials in bins, a table of counts and not one value: ask for the "
           L"\"trials\" to count them.");
  // The call flag must match as well as the name: "mean()" is refused although "mean" is a
  // statistic, and "percentile" without parentheses finds no word.
  for (const Word& word : kWords)
    if (word.call == call && folded == word.name) word_ = &word;
  if (!word_) {
    if (call) refuse(text, L"names no statistic.");
    return;
  }
  const auto given = static_cast<std::int32_t>(arguments_.size());
  if (call && (given < word_->fewest || given > word_->most))
    refuse(text, L"takes " + std::to_wstring(word_->fewest) +
                     (word_->most == word_->fewest ? L"" : L" to " + std::to_wstring(word_->most)) +
                     (word_->most == 1 ? L" argument" : L" arguments") +
                     L" after the output, not " + std::to_wstring(given) + L".");
  // Correlation arguments are element names, not numbers, and can only be resolved once Calculate
  // has an element.
  if (word_->source == Source::correlation) return;
  const std::string_view ranges = word_->ranges;
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    const double value = numberOf(text, arguments_[i]);
    // Positions are those of the text, before any swap: the ranges " c" of targetci leave the
    // target free and check the second argument as a level.
    const char range = i < ranges.size() ? ranges[i] : ' ';
    // The test is negated as a whole so that NaN, which fails both comparisons, is refused too.
    if (range == 'p' && !(value >= 0 && value <= 1))
      refuse(text, L"takes a probability from 0 to 1, not " + arguments_[i] + L".");
    if (range == 'c' && !(value > 0 && value < 1))
      refuse(text, L"takes a level between 0 and 1 (neither included), not " + arguments_[i] +
                       L".");
  }
}

// Without a word from Parse the result stays empty, which differs from a result of NaN, given when
// the statistic is known but has no value.
void CFunctionStatistic::Calculate(const CDAGElement& element) {
  result_.reset();
  if (!word_) return;
  // Both elements of a correlation are read through this too, so they come from the same
  // simulation.
  const auto trialsOf = [this](const CDAGElement& e) {
    return simulation_ < 0 ? e.get_CurrentTrials() : e.get_SimulationTrials(simulation_);
  };
  const std::span<const double> trials = trialsOf(element);
  double parameters[3] = {word_->defaults[0], word_->defaults[1], word_->defaults[2]};
  if (word_->source != Source::correlation)
    for (std::size_t i = 0; i < arguments_.size() && i < 3; ++i)
      parameters[word_->swapped && i < 2 ? 1 - i : i] = numberOf(text_, arguments_[i]);
  double value = kNaN;
  switch (word_->source) {
    case Source::trials: {
      const std::vector<double> numbers = numbersOf(trials);
      value =
          kelvo::trialStatistic(nullptr, word_->code, static_cast<std::int32_t>(numbers.size()),
                                numbers.data(), parameters[0], parameters[1], parameters[2], true);
      break;
    }
    case Source::trialCount:
      value = static_cast<double>(trials.size());
      break;
    case Source::distribution:
      // An element without a distribution leaves the value at NaN rather than failing.
      if (const kelvo::CDist* distribution = element.get_Distribution())
        value = kelvo::theoreticalProperty(word_->function)->read(*distribution, parameters[0]);
      break;
    case Source::correlation: {
      // Two names, or the element and the one name.
      std::optional<CDAGElement> pair[2];
      for (std::size_t i = 0; i < arguments_.size(); ++i) {
        pair[i] = element.get_Element(arguments_[i]);
        if (!pair[i])
          refuse(text_, L"names '" + arguments_[i] + L"', no uncertain variable or function.");
      }
      // With one name the element itself comes first and the named one second; with two, the
      // element only resolves the names and sets the result's size. Both references may point into
      // pair, which must therefore outlive the calculation below.
      const CDAGElement& first = arguments_.size() == 2 ? *pair[0] : element;
      const CDAGElement& second = arguments_.size() == 2 ? *pair[1] : *pair[0];
      value = correlation(word_->code, trialsOf(first), trialsOf(second));
      break;
    }
    case Source::unanswered:
      break;
  }
  // Infinities become NaN as well, so a reader has a single test for a missing value.
  if (!std::isfinite(value)) value = kNaN;
  // The single value is repeated to the element's size: 2.5 for a size of 3 gives {2.5, 2.5, 2.5}.
  result_ = std::vector<double>(static_cast<std::size_t>(element.get_Size()), value);
}

}  // namespace Corvane::DAG
