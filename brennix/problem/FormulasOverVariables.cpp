#include "brennix/problem/FormulasOverVariables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Corvane::DAG {
namespace {

// Depth first over what symbols read (a symbol once, across every walk): a
// symbol is over the variables when it is one or reads one that is, known
// when its precedents are walked. The model's circles are refused before.
class OverVariablesWalk {
 public:
  explicit OverVariablesWalk(const SymbolIndex& variables) : variables_(variables) {}

  // Makes room for walks that reach the symbols, before they start: the
  // walks then take their room once.
  void reserve(const std::vector<const kelvo::Symbol*>& symbols) {
    std::int32_t lastId = 0;
    for (const kelvo::Symbol* s : symbols) lastId = std::max(lastId, s->id);
    reached_.reserveIds(static_cast<std::size_t>(lastId) + 1);
    reachedInOrder_.reserve(symbols.size());
    over_.reserve(symbols.size());
  }

  // Forgets what the walks so far reached, keeping their room: symbol by
  // symbol, since a walk reaches few of the symbols whose ids the index has
  // room for.
  void restart() {
    for (const kelvo::Symbol* s : reachedInOrder_) reached_.erase(s);
    reachedInOrder_.clear();
    over_.clear();
    path_.clear();
  }

  // Walks from the symbol, calling done(s) for each symbol over the
  // variables as it becomes known, while keepGoing() holds; whether the
  // symbol is over the variables (as far as the walk went).
  template <class Done, class KeepGoing>
  bool walk(const kelvo::Symbol& from, Done done, KeepGoing keepGoing) {
    if (const std::optional<std::size_t> known = reached_.find(&from)) return over_[*known];
    reach(&from);
    const std::size_t root = over_.size() - 1;
    while (!path_.empty() && keepGoing()) {
      if (const kelvo::SymbolList::Node* node = path_.back().next) {
        path_.back().next = node->next;
        if (!node->symbol) continue;
        if (const std::optional<std::size_t> known = reached_.find(node->symbol)) {
          if (over_[*known]) over_[path_.back().number] = true;
          continue;
        }
        reach(node->symbol);
        continue;
      }
      const Frame finished = path_.back();
      path_.pop_back();
      if (!over_[finished.number]) continue;
      done(*finished.symbol);
      if (!path_.empty()) over_[path_.back().number] = true;
    }
    return over_[root];
  }

 private:
  struct Frame {
    const kelvo::Symbol* symbol;
    std::size_t number;  // in reached_ and over_
    const kelvo::SymbolList::Node* next;
  };

  void reach(const kelvo::Symbol* s) {
    reached_.insert(s, over_.size());
    reachedInOrder_.push_back(s);
    over_.push_back(variables_.find(s).has_value());
    path_.push_back({s, over_.size() - 1, s->list.head});
  }

  const SymbolIndex& variables_;
  SymbolIndex reached_;
  kelvo::HugePageVector<const kelvo::Symbol*> reachedInOrder_;  // numbered as in reached_
  std::vector<bool> over_;
  std::vector<Frame> path_;
};

}  // namespace

std::vector<std::size_t> countFormulasOverVariables(
    const std::vector<const kelvo::Symbol*>& functions, const SymbolIndex& variables,
    std::size_t most) {
  std::vector<std::size_t> counts;
  OverVariablesWalk walk(variables);
  for (const kelvo::Symbol* function : functions) {
    std::size_t count = 0;
    walk.restart();
    walk.walk(
        *function, [&](const kelvo::Symbol& s) { count += s.definesFormula() ? 1 : 0; },
        [&] { return count <= most; });
    counts.push_back(count);
  }
  return counts;
}

std::vector<bool> symbolsOverVariables(const std::vector<const kelvo::Symbol*>& symbols,
                                       const SymbolIndex& variables,
                                       std::vector<const kelvo::Symbol*>* overRead) {
  OverVariablesWalk walk(variables);
  walk.reserve(symbols);
  std::vector<bool> over;
  over.reserve(symbols.size());
  if (overRead) overRead->reserve(overRead->size() + symbols.size());
  const auto done = [overRead](const kelvo::Symbol& s) {
    if (overRead) overRead->push_back(&s);
  };
  for (const kelvo::Symbol* s : symbols) over.push_back(walk.walk(*s, done, [] { return true; }));
  return over;
}

}  // namespace Corvane::DAG
