// The context's side of the model layer's objects that it owns: the
// release of their per-thread state, registered with the context at load,
// and the trial-position dimension that the trial information reads.

#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ContextAttachments.h"
#include "kelvomod/runtime/TrialInfo.h"

namespace kelvo {
namespace {

void releaseModelThreadState(Context& context) {
  for (const auto& statement : context.statements) statement->releaseThreadState();
  if (context.dimensions.made()) context.dimensions->releaseThreadState();
  if (context.indexSets) context.indexSets->releaseThreadState();
  if (context.model.made()) context.model->releaseRunArrays();
}

[[maybe_unused]] const bool kModelThreadReleaseRegistered =
    registerModelThreadRelease(releaseModelThreadState);

}  // namespace

TrialInfo Context::trialInfo() const { return TrialInfo(&dimensions->vecTrial()); }

}  // namespace kelvo
