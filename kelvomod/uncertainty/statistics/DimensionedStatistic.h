#pragma once
// Mean, standard deviation and variance of a dimensioned uncertain output
// from the per-element means and variances its statistics record keeps.

#include <cstdint>
#include <memory>

namespace kelvo {

class Context;
class DimensionList;
struct IndexRange;

// Codes 3 (mean), 9 (standard deviation) and 11 (variance) into the calling
// thread's scratch Value: outside dimensioned evaluation the statistic of
// the element the output's current positions designate (NaN for a position
// without element). In dimensioned evaluation (mode 6) over some dimensions
// of the active kind the result is a dimensioned array over those
// dimensions. False for any other code, a missing record or a data array
// that cannot be had.
bool evaluateDimensionedStatistic(Context* context, IndexRange* record, std::int32_t code, double x,
                                  double y, double z);

// The statistic of the code for each position of a cursor over subList, as
// the element at the output's flat position: entry p of the result (the
// cursor's own flat position over subList) for every p below its element
// count; null when that array cannot be had or the cursor cannot be made.
// The sub-list's dimensions are left at their first positions.
std::unique_ptr<double[]> dimensionedStatisticData(const IndexRange& record, std::int32_t code,
                                                   const DimensionList& subList,
                                                   std::int32_t slot, std::int32_t& elementCount);

}  // namespace kelvo
