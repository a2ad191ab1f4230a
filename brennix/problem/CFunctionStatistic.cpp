#include "brennix/problem/CFunctionStatistic.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/TrialSummary.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <cwchar>
#include <span>

namespace Corvane::DAG {
namespace {

// The number in text from position at up to the closing character; false
// when it is not all a number.
bool numberBetween(const std::wstring& text, std::size_t at, wchar_t close, double& value,
                   std::size_t& end) {
  end = text.find(close, at);
  if (end == std::wstring::npos || end == at) return false;
  const std::wstring digits = text.substr(at, end - at);
  wchar_t* stop = nullptr;
  value = std::wcstod(digits.c_str(), &stop);
  return stop && *stop == 0;
}

}  // namespace

void CFunctionStatistic::Parse(const std::wstring& text) {
  kind_ = Kind::unknown;
  simulation_ = -1;
  result_.reset();
  std::wstring name = kelvo::lowerAscii(text);
  // A restriction to one simulation: "[s]" at the end.
  if (const std::size_t open = name.rfind(L'['); open != std::wstring::npos) {
    double s = 0;
    std::size_t end = 0;
    if (!numberBetween(name, open + 1, L']', s, end) || end + 1 != name.size() || s < 1 ||
        s != static_cast<std::int32_t>(s))
      return;
    simulation_ = static_cast<std::int32_t>(s) - 1;
    name.erase(open);
  }
  static const std::pair<const wchar_t*, Kind> kNames[] = {
      {L"mean", Kind::mean}, {L"stddev", Kind::stdDev}, {L"variance", Kind::variance},
      {L"min", Kind::min},   {L"max", Kind::max},       {L"count", Kind::count},
      {L"median", Kind::percentile}};
  for (const auto& [known, kind] : kNames)
    if (name == known) {
      kind_ = kind;
      level_ = 0.5;
      return;
    }
  const std::wstring prefix = L"percentile(";
  double level = 0;
  std::size_t end = 0;
  if (name.compare(0, prefix.size(), prefix) == 0 &&
      numberBetween(name, prefix.size(), L')', level, end) && end + 1 == name.size() &&
      level > 0 && level < 1) {
    kind_ = Kind::percentile;
    level_ = level;
  }
}

void CFunctionStatistic::Calculate(const CDAGElement& element) {
  result_.reset();
  if (kind_ == Kind::unknown) return;
  const std::span<const double> trials =
      simulation_ < 0 ? element.get_AllTrials() : element.get_SimulationTrials(simulation_);
  const TrialSummary s = summarizeTrials(
      trials, kind_ == Kind::percentile ? std::vector<double>{level_} : std::vector<double>{});
  double value = 0;
  switch (kind_) {
    case Kind::mean: value = s.mean; break;
    case Kind::stdDev: value = s.stdDev; break;
    case Kind::variance: value = s.stdDev * s.stdDev; break;
    case Kind::min: value = s.min; break;
    case Kind::max: value = s.max; break;
    case Kind::count: value = s.count; break;
    case Kind::percentile: value = s.percentiles.at(0); break;
    case Kind::unknown: return;
  }
  result_ = std::vector<double>(static_cast<std::size_t>(element.get_Size()), value);
}

}  // namespace Corvane::DAG
