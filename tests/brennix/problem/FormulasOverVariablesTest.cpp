#include "brennix/problem/FormulasOverVariables.h"

#include "kelvomod/runtime/CodeBlock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

// Symbols by name, each reading the ones listed; a name in capitals is a
// formula, a lower-case one a variable or a range (no formula).
class Graph {
 public:
  kelvo::Symbol& operator[](const std::wstring& name) {
    std::unique_ptr<kelvo::Symbol>& s = symbols_[name];
    if (!s) {
      s = std::make_unique<kelvo::Symbol>(name);
      if (std::iswupper(name[0])) {
        s->definition = std::make_unique<kelvo::CodeBlock>();
        s->definition->formulaText = L"=" + name;
      }
    }
    return *s;
  }
  void reads(const std::wstring& name, std::initializer_list<const wchar_t*> precedents) {
    for (const wchar_t* p : precedents) (*this)[name].list.append(&(*this)[p], true);
  }

 private:
  std::map<std::wstring, std::unique_ptr<kelvo::Symbol>> symbols_;
};

// F reads D, C and B; D the range r of A and C; A and B read the variable
// v, B through A. C reads nothing.
void readsOfTheSample(Graph& g) {
  g.reads(L"F", {L"D", L"C", L"B"});
  g.reads(L"D", {L"r"});
  g.reads(L"r", {L"A", L"C"});
  g.reads(L"A", {L"v"});
  g.reads(L"B", {L"A", L"v"});
}

// In the sample no formula is over v but the four F, D, B and A, counted
// once however often each is reached.
TEST(FormulasOverVariablesTest, OnlyFormulasThatDependOnAVariableCountOnce) {
  Graph g;
  readsOfTheSample(g);
  SymbolIndex variables;
  variables.insert(&g[L"v"], 0);
  // Each function counts what it reads, whatever the ones before reached.
  EXPECT_EQ(countFormulasOverVariables({&g[L"F"], &g[L"C"], &g[L"D"], &g[L"F"]}, variables, 100),
            (std::vector<std::size_t>{4, 0, 2, 4}));
  // Counted to one past the most asked for.
  EXPECT_EQ(countFormulasOverVariables({&g[L"F"]}, variables, 1), std::vector<std::size_t>{2});
  SymbolIndex none;
  EXPECT_EQ(countFormulasOverVariables({&g[L"F"]}, none, 100), std::vector<std::size_t>{0});
}

// The sample split: over v are A, B, D, F and the range r between them;
// C and E (reading C only) keep their values wherever v is, whichever
// comes first in the order asked.
TEST(FormulasOverVariablesTest, EachSymbolIsOverTheVariablesWhenWhatItReadsIs) {
  Graph g;
  readsOfTheSample(g);
  g.reads(L"E", {L"C"});
  SymbolIndex variables;
  variables.insert(&g[L"v"], 0);
  const std::vector<const kelvo::Symbol*> asked{&g[L"C"], &g[L"F"], &g[L"E"], &g[L"A"],
                                                &g[L"r"], &g[L"D"], &g[L"v"], &g[L"B"]};
  EXPECT_EQ(symbolsOverVariables(asked, variables),
            (std::vector<bool>{false, true, false, true, true, true, true, true}));
  const std::vector<const kelvo::Symbol*> reversed(asked.rbegin(), asked.rend());
  EXPECT_EQ(symbolsOverVariables(reversed, variables),
            (std::vector<bool>{true, true, true, true, true, false, true, false}));
}

// What is read over v from C, E and F: F and all it reads but C, the range
// r and the variable among them, each once though A is reached three ways.
TEST(FormulasOverVariablesTest, TheSymbolsReadOverTheVariablesAreListedOnce) {
  Graph g;
  readsOfTheSample(g);
  g.reads(L"E", {L"C"});
  SymbolIndex variables;
  variables.insert(&g[L"v"], 0);
  std::vector<const kelvo::Symbol*> overRead;
  EXPECT_EQ(symbolsOverVariables({&g[L"C"], &g[L"E"], &g[L"F"]}, variables, &overRead),
            (std::vector<bool>{false, false, true}));
  std::multiset<std::wstring> names;
  for (const kelvo::Symbol* s : overRead) names.insert(s->name.c_str());
  EXPECT_EQ(names, (std::multiset<std::wstring>{L"A", L"B", L"D", L"F", L"r", L"v"}));
}

}  // namespace
}  // namespace Corvane::DAG
