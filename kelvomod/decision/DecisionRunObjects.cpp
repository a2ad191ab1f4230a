/*
 * Creates, resets per thread and tears down the objects attached to a run's Context. Callers go
 * through decisionObjects, which makes the holder on the first call and returns the same one
 * afterwards.
 */
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/feel/FeelExpressionFunction.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/BoxDefinition.h"
#include "kelvomod/decision/tables/BoxIterator.h"
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/decision/tables/FeelContext.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

DecisionRunObjects::DecisionRunObjects() = default;

// Clears the members by hand because the implicit order, the reverse of their declaration, would
// delete boxIterators first and feelFunctions only fourth. A new member needs its place in this
// list too.
DecisionRunObjects::~DecisionRunObjects() {
  feelFunctions.clear();
  decisionTables.clear();
  boxFunctions.clear();
  boxIterators.clear();
  feelContexts.clear();
  filterExpressions.clear();
  feelRuntime.reset();
}

void DecisionRunObjects::releaseThreadState() {
  if (feelRuntime) feelRuntime->releaseThreadState();
  for (const auto& filter : filterExpressions) filter->scope.releaseThreadValues();
  for (const auto& feelContext : feelContexts) feelContext->scope.releaseThreadValues();
  for (const auto& table : decisionTables) table->scope.releaseThreadValues();
  for (const auto& box : boxFunctions) box->scope.releaseThreadValues();
  for (const auto& iterator : boxIterators) iterator->scope.releaseThreadValues();
}

DecisionRunObjects& decisionObjects(Context& context) {
  // The cast below relies on this attachment slot holding nothing but a DecisionRunObjects.
  if (!context.decisionObjects) context.decisionObjects = std::make_unique<DecisionRunObjects>();
  return static_cast<DecisionRunObjects&>(*context.decisionObjects);
}

}  // namespace kelvo
