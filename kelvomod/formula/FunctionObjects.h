#pragma once
// The LET and LAMBDA objects of one model run. The context owns them
// through its function-object attachment and releases them last in its
// teardown order; the compilers make them on first use.

#include "kelvomod/runtime/ContextAttachments.h"

#include <memory>
#include <vector>

namespace kelvo {

class CLetObj;
class CLmdObj;
class Context;

class FunctionObjects final : public LayerRunObjects {
 public:
  FunctionObjects();
  // Deletes the LET objects, then the LAMBDA objects.
  ~FunctionObjects() override;
  void releaseThreadState() override;

  // An object's handle is its 1-based position in its table.
  std::vector<std::unique_ptr<CLetObj>> letObjects;
  std::vector<std::unique_ptr<CLmdObj>> lambdaObjects;
};

// The run's LET and LAMBDA objects, made on first use.
FunctionObjects& functionObjects(Context& context);

}  // namespace kelvo
