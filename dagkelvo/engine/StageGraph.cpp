// The stage graph: stages ordered so that each follows its parents, and the
// list queries over the registry (stages, pipeline, predecessors,
// successors, terminal and succeeded stages).

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "platform/pellum/Utf8.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace DAG::Kelvo {

namespace {

using StageGraphType =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, std::wstring>;

Vexaro::StringVector namedStageList(const wchar_t* listName, std::vector<Vexaro::WString> names) {
  Vexaro::StringVector list(std::move(names));
  list.setName(listName);
  return list;
}

std::vector<Vexaro::WString> stageNameTexts(const std::vector<std::wstring>& names) {
  return std::vector<Vexaro::WString>(names.begin(), names.end());
}

// The named stages in dependency order. Vertices are the names in
// ascending order; an edge runs from a parent to each stage that lists it.
// The depth-first sort starts from the smallest name and follows edges in
// the order they were added, so independent stages keep that search's order.
std::vector<Vexaro::WString> dependencyOrder(const ModelDescription& registry) {
  std::map<std::wstring, std::vector<std::wstring>> parentsByName;
  for (const auto& stage : registry.stages) {
    if (!stage->name.empty()) parentsByName[stage->name] = stage->parents;
  }
  StageGraphType graph;
  std::map<std::wstring, std::size_t> vertexOfName;
  for (const auto& entry : parentsByName) {
    vertexOfName.emplace(entry.first, boost::add_vertex(entry.first, graph));
  }
  for (const auto& [name, parents] : parentsByName) {
    const std::size_t child = vertexOfName.find(name)->second;
    for (const auto& parent : parents) {
      const auto found = vertexOfName.find(parent);
      if (found == vertexOfName.end()) throw std::out_of_range("invalid map<K, T> key");
      boost::add_edge(found->second, child, graph);
    }
  }
  std::vector<std::size_t> finished;
  finished.reserve(parentsByName.size());
  boost::topological_sort(graph, std::back_inserter(finished));
  std::vector<Vexaro::WString> order;
  order.reserve(finished.size());
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) order.push_back(graph[*it]);
  return order;
}

std::string stageNameUtf8(const Vexaro::WString& name) { return Vexaro::toUtf8(name); }

}  // namespace

Vexaro::StringVector IModeler::getStages(bool checkSyntax) {
  checkParsed(checkSyntax);
  return namedStageList(L"Stages", stageNameTexts(stageNames()));
}

bool IModeler::isStandalone(bool checkSyntax) {
  checkParsed(checkSyntax);
  return !hasNamedStage();
}

Vexaro::StringVector IModeler::getOrderedStages(bool checkSyntax) {
  checkParsed(checkSyntax);
  if (orderedStages.empty())
    orderedStages = namedStageList(L"Ordered Stages", dependencyOrder(*this));
  return orderedStages;
}

Vexaro::StringVector IModeler::getTerminalStages(bool checkSyntax) {
  if (terminalStages.empty()) {
    std::vector<Vexaro::WString> terminal;
    for (const auto& name : getStages(checkSyntax)) {
      if (findStage(name)->resultsForBindings.empty()) terminal.push_back(name);
    }
    terminalStages = namedStageList(L"Terminal Stages", std::move(terminal));
  }
  return terminalStages;
}

bool IModeler::isTerminal(const Vexaro::WString& name, bool checkSyntax) {
  if (terminalStages.empty()) getTerminalStages(checkSyntax);
  if (terminalStages.empty() && name.empty()) return true;
  for (const auto& terminal : terminalStages) {
    if (terminal == name) return true;
  }
  return false;
}

Vexaro::StringVector IModeler::getPipeline(const Vexaro::WString& name, bool allowEmptyName,
                                           bool checkSyntax) {
  if (name.empty() && !allowEmptyName) throw EmptyStage();
  checkParsed(checkSyntax);
  if (!findStage(name)) throw NoSuchStage(stageNameUtf8(name).c_str());
  std::vector<std::wstring> names;
  readerPipeline(name, names);
  // The reader ends every pipeline it completes with the stage itself; one
  // that ends elsewhere was cut short by a cycle.
  if (names.empty() || names.back() != name) throw boost::not_a_dag();
  return namedStageList(L"Pipeline", stageNameTexts(names));
}

Vexaro::StringVector IModeler::getPredecessors(const Vexaro::WString& name, bool checkSyntax) {
  if (name.empty()) throw EmptyStage();
  checkParsed(checkSyntax);
  const auto stage = findStage(name);
  if (!stage) throw NoSuchStage(stageNameUtf8(name).c_str());
  return namedStageList(L"Predecessors", stageNameTexts(stage->parents));
}

Vexaro::StringVector IModeler::getSuccessors(const Vexaro::WString& name, bool checkSyntax) {
  if (name.empty()) throw EmptyStage();
  checkParsed(checkSyntax);
  if (!findStage(name)) throw NoSuchStage(stageNameUtf8(name).c_str());
  // The named stages whose predecessors hold name, in registration order.
  return namedStageList(L"Successors", stageNameTexts(successorsOf(name)));
}

Vexaro::StringVector IModeler::getSucceededStages() const {
  std::vector<Vexaro::WString> succeeded;
  for (const auto& [name, metrics] : stageMetrics) {
    if (metrics.succeeded) succeeded.push_back(name);
  }
  return namedStageList(L"Succeeded Stages", std::move(succeeded));
}

}  // namespace DAG::Kelvo
