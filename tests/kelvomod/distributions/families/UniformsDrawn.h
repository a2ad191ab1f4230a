#pragma once
// The number of uniforms that a distribution operation takes from the
// distribution's generator, for the tests of how many draws a sample or a
// sum spends.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/random/CRandomGenerator.h"

namespace kelvo::test {

// The number of uniforms that call() takes from d's main generator.
template <typename Call>
int uniformsDrawnBy(CDist& d, Call call) {
  d.generator->reset(4242, generator::mrg32k3a, 0, 100);
  call();
  const double next = d.generator->mainGenerator->nextUniform();
  CRandomGenerator replay;
  replay.reset(0, 4242, generator::mrg32k3a);
  for (int taken = 0; taken < 100000; ++taken)
    if (replay.nextUniform() == next) return taken;
  return -1;
}

}  // namespace kelvo::test
