#pragma once
// Warnings of a run kept by kind: each kind's first warnings up to a cap,
// then, once the run is over, one line per kind that went past it with the
// count of its other warnings. A run of many failing cells so tells every
// kind of failure without a warning per cell.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::DAG {

// The warnings kept of each kind.
inline constexpr std::size_t kWarningsOfAKind = 100;

class CappedWarnings {
 public:
  explicit CappedWarnings(std::size_t cap = kWarningsOfAKind) : cap_(cap) {}

  // Adds the warning that makeWarning makes when fewer than the cap of its
  // kind are kept, else counts it. The kind is the text of its rest line
  // after the count ("more formulas give #NUM!.").
  template <class MakeWarning>
  void add(const std::wstring& kind, const MakeWarning& makeWarning) {
    const auto [seen, added] = counts_.try_emplace(kind);
    if (added) kinds_.push_back(kind);
    if (seen->second.kept < cap_) {
      ++seen->second.kept;
      warnings_.push_back(makeWarning());
    } else {
      ++seen->second.rest;
    }
  }

  // The kept warnings in the order they came, then the rest lines ("199900
  // more formulas give #NUM!.") in the order their kinds first came.
  std::vector<std::wstring> lines() &&;

 private:
  struct Count {
    std::size_t kept = 0;
    std::size_t rest = 0;
  };
  std::size_t cap_;
  std::unordered_map<std::wstring, Count> counts_;
  std::vector<std::wstring> kinds_;
  std::vector<std::wstring> warnings_;
};

}  // namespace Corvane::DAG
