#pragma once
// A context in one of the expression-node modes (8, 12, 16, 19, 23), set up
// by the analysis-mode entry with decision variables 1..n and a node limit,
// and leaves of its variables for kernel tests.

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace kelvo::test {

inline AnalysisModeSettings nodeModeSettings(
    ValueKind mode, std::initializer_list<std::pair<double, double>> ranges, std::int32_t limit) {
  AnalysisModeSettings settings;
  settings.mode = mode;
  settings.nodeLimit = limit;
  std::int32_t i = 0;
  for (const auto& [low, high] : ranges)
    settings.variables.push_back({L"v" + std::to_wstring(++i), low, high});
  return settings;
}

class NodeModeContext {
 public:
  NodeModeContext(ValueKind mode, std::initializer_list<std::pair<double, double>> ranges,
                  std::int32_t limit = 1000)
      : evaluation_(L"=0", nodeModeSettings(mode, ranges, limit)) {}

  Context& context() { return evaluation_.evaluation().context(); }

  // v becomes the leaf of variable d (of the mode's kind) with value x or
  // range [lo, hi]; returns v.
  Value& adjointLeaf(Value& v, std::int32_t d, double x) {
    bind(v, kind::adjointNode);
    static_cast<AdjointNodeValue&>(*v.payload).seedVariable(d, x, &context());
    return v;
  }
  Value& intervalAdjointLeaf(Value& v, std::int32_t d, double lo, double hi) {
    bind(v, kind::intervalAdjointNode);
    static_cast<IntervalAdjointNodeValue&>(*v.payload)
        .seedVariable(d, Interval(lo, hi), &context());
    return v;
  }
  Value& graphLeaf(Value& v, std::int32_t d, double x) {
    bind(v, kind::graphNode);
    static_cast<GraphNodeValue&>(*v.payload).seedVariable(d, x, &context());
    return v;
  }
  Value& intervalGraphLeaf(Value& v, std::int32_t d, double lo, double hi) {
    bind(v, kind::intervalGraphNode);
    static_cast<IntervalGraphNodeValue&>(*v.payload).seedVariable(d, Interval(lo, hi), &context());
    return v;
  }
  Value& linearityLeaf(Value& v, std::int32_t d) {
    bind(v, kind::linearityNode);
    static_cast<LinearityNodeValue&>(*v.payload).seedVariable(d, &context());
    return v;
  }

  // The nodes taken so far.
  std::int32_t taken() { return takenNodeCount(context()); }

 private:
  void bind(Value& v, ValueKind k) {
    v.setContext(&context());
    v.setKind(k);
  }

  AnalysisModeEvaluation evaluation_;
};

template <class Payload>
const Payload& payloadOf(const Value& v) {
  return static_cast<const Payload&>(*v.payload);
}

}  // namespace kelvo::test
