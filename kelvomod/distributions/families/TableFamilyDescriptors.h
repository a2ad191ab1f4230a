#pragma once
// The descriptions of the table-defined continuous kinds. Their parameter
// bounds follow each object's table (TableColumns), so the bounds listed
// here are not read.

#include "kelvomod/distributions/base/DistDescriptor.h"
#include "kelvomod/distributions/families/TableColumns.h"

namespace kelvo {

extern const DistDescriptor kCumulDescriptor;
extern const DistDescriptor kCumulDDescriptor;
extern const DistDescriptor kGeneralDescriptor;
extern const DistDescriptor kHistogramDescriptor;
extern const DistDescriptor kStepDescriptor;

// The tables that a set-up without arrays takes: v_i = i and p_i = 0.2 i on
// [0, 5] (both cumulative kinds); v_i = i and w_i = floor(i / 2) + 1 on
// [0, 5] (general); w_i = i on [0, 4] (histogram); v_i = i and w_i = i from
// 0 (step).
extern const TableColumns::Defaults kCumulativeTableDefaults;
extern const TableColumns::Defaults kGeneralTableDefaults;
extern const TableColumns::Defaults kHistogramTableDefaults;
extern const TableColumns::Defaults kStepTableDefaults;

}  // namespace kelvo
