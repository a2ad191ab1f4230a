/*
 * Creates, hands out and tears down a context's LET and LAMBDA objects.
 */
#include "kelvomod/formula/FunctionObjects.h"

#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"

namespace kelvo {

FunctionObjects::FunctionObjects() = default;

FunctionObjects::~FunctionObjects() {
  letObjects.clear();
  lambdaObjects.clear();
}

void FunctionObjects::releaseThreadState() {
  // Drops only the thread values held by each scope; the objects stay, so handles remain valid.
  for (const auto& let : letObjects) let->scope->releaseThreadValues();
  for (const auto& lambda : lambdaObjects) lambda->scope->releaseThreadValues();
}

FunctionObjects& functionObjects(Context& context) {
  if (!context.functionObjects) context.functionObjects = std::make_unique<FunctionObjects>();
  // The cast is unchecked: this slot must hold nothing but a FunctionObjects.
  return static_cast<FunctionObjects&>(*context.functionObjects);
}

}  // namespace kelvo
