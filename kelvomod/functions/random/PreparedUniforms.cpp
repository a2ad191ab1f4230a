/*
 * Looks up the variable's row and the run's trial count once; after an early return the row stays
 * null and exist() is false.
 */
#include "kelvomod/functions/random/PreparedUniforms.h"

#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

PreparedUniforms::PreparedUniforms(const Context& context, std::int32_t variableIndex,
                                   bool alwaysUsed) {
  if (!context.model || (context.ignorePreparedUniforms && !alwaysUsed)) return;
  row_ = context.model->uncertainTrialRow(variableIndex);
  length_ = context.model->registry().trialCount;
}

}  // namespace kelvo
