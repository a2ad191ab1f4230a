#include "brennix/problem/FormulasOverVariables.h"

#include <vector>

namespace Corvane::DAG {

// Depth first over what the function reads (a symbol once): a symbol is
// over the variables when it is one or reads one that is, known when its
// precedents are walked. The model's circles are refused before.
std::size_t countFormulasOverVariables(const kelvo::Symbol& function, const SymbolIndex& variables,
                                       std::size_t most) {
  struct Frame {
    const kelvo::Symbol* symbol;
    std::size_t number;  // in reached and over
    const kelvo::SymbolList::Node* next;
  };
  SymbolIndex reached;
  std::vector<bool> over;
  std::vector<Frame> path;
  const auto reach = [&](const kelvo::Symbol* s) {
    reached.insert(s, over.size());
    over.push_back(variables.find(s).has_value());
    path.push_back({s, over.size() - 1, s->list.head});
  };
  std::size_t count = 0;
  reach(&function);
  while (!path.empty() && count <= most) {
    if (const kelvo::SymbolList::Node* node = path.back().next) {
      path.back().next = node->next;
      if (!node->symbol) continue;
      if (const std::optional<std::size_t> known = reached.find(node->symbol)) {
        if (over[*known]) over[path.back().number] = true;
        continue;
      }
      reach(node->symbol);
      continue;
    }
    const Frame done = path.back();
    path.pop_back();
    if (!over[done.number]) continue;
    if (done.symbol->definesFormula()) ++count;
    if (!path.empty()) over[path.back().number] = true;
  }
  return count;
}

}  // namespace Corvane::DAG
