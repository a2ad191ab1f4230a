#pragma once
// Results of the parent stages of a workflow: found in the result database
// (when results are kept in one) or in the parent's JSON result file, and
// kept in the engine's parent table by stage and result name. Only names
// reach the database; a stage or result name holding a quote is refused.

#include <string>

#include "kelvomod/engine/ModelDescription.h"

namespace Vexaro::Kelvo {

// Finds result of stage and keeps it. When the result is a non-empty frame
// and out is given, *out points at the kept frame. Throws
// UnableToLocateParentData when it cannot be found, UnsupportedDataFormat
// for a value of another object type; database failures pass through.
void getParentStageData(ModelDescription& engine, const std::wstring& stage,
                        const std::wstring& result, DataFrame** out);

}  // namespace Vexaro::Kelvo
