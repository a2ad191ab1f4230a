#pragma once
// The FEEL and decision objects of one model run. The context owns them
// through its decision attachment and releases them in its teardown order,
// before the symbol table whose scopes they hold; this layer makes them on
// first use.

#include "kelvomod/runtime/ContextAttachments.h"

#include <memory>
#include <vector>

namespace kelvo {

class BoxDefinition;
class BoxIterator;
class Context;
class DecisionTable;
class FeelContext;
class FeelExpressionFunction;
class FeelRuntime;
class FilterExpression;

class DecisionRunObjects final : public LayerRunObjects {
 public:
  DecisionRunObjects();
  // Deletes the objects in the context's teardown order: the FEEL
  // functions, decision tables, boxed functions, box iterators, FEEL
  // contexts, filter expressions, then the FEEL runtime.
  ~DecisionRunObjects() override;
  void releaseThreadState() override;

  // The FEEL runtime, bound to the symbol table and made with it by the
  // model compiler, before any FEEL code runs; null without one.
  std::unique_ptr<FeelRuntime> feelRuntime;
  // The filter expressions of the model's formulas (code names one by its
  // 1-based position), the FEEL contexts and the FEEL expression functions
  // of the run.
  std::vector<std::unique_ptr<FilterExpression>> filterExpressions;
  std::vector<std::unique_ptr<FeelContext>> feelContexts;
  std::vector<std::unique_ptr<FeelExpressionFunction>> feelFunctions;
  // The decision tables, boxed functions and box iterators of the run.
  std::vector<std::unique_ptr<DecisionTable>> decisionTables;
  std::vector<std::unique_ptr<BoxDefinition>> boxFunctions;
  std::vector<std::unique_ptr<BoxIterator>> boxIterators;
};

// The run's FEEL and decision objects, made on first use.
DecisionRunObjects& decisionObjects(Context& context);

}  // namespace kelvo
