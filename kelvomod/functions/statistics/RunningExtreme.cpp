#include "kelvomod/functions/statistics/RunningExtreme.h"

#include "kelvomod/functions/statistics/ExtremeOfValues.h"

#include <cmath>

namespace kelvo {

RunningExtreme::RunningExtreme(Context* context, const Extreme& extreme)
    : which_(extreme), extreme_(context) {
  extreme_.setNumber(extreme.start());
}

void RunningExtreme::take(const Value& v) {
  const bool first = !took_;
  took_ = true;
  // The element kernels of trial vectors and dimensioned arrays give NaN
  // beside the infinite start: the first such value starts the extreme.
  if (first && (v.kind == kind::trialVector || v.kind == kind::dimArray)) {
    extreme_.assign(v);
    return;
  }
  if (v.kind == kind::number && extreme_.kind == kind::number && std::isfinite(v.number)) {
    if (which_.beyond(v.number, extreme_.number)) extreme_.number = v.number;
    return;
  }
  Value* x = const_cast<Value*>(&v);
  extreme_.assign(which_.maximum ? *maxOfValues(nullptr, x, &extreme_)
                                 : *minOfValues(nullptr, x, &extreme_));
}

}  // namespace kelvo
