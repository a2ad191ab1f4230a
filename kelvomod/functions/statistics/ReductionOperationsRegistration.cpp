// The worksheet kernels that the reductions over dimensions combine their
// values with, registered with the reductions at load.

#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/model/dimensions/ReductionOperations.h"

namespace kelvo {
namespace {

[[maybe_unused]] const bool kReductionOperationsRegistered =
    registerReductionOperations({maxOfValues, minOfValues, squareValue, fnSQRT});

}  // namespace
}  // namespace kelvo
