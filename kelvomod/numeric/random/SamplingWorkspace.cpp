/*
 * Frees a workspace's two matrices, for its destructor as for an early release.
 */
#include "kelvomod/numeric/random/SamplingWorkspace.h"

#include "kelvomod/numeric/linalg/DoubleMatrix.h"

namespace kelvo {

void SamplingWorkspace::release() {
  freeDoubleMatrix(first);
  freeDoubleMatrix(second);
}

}  // namespace kelvo
