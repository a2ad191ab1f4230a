#include "kelvomod/functions/statistics/RunningExtreme.h"

#include "kelvomod/functions/statistics/ExtremeOfValues.h"

#include <cmath>

namespace kelvo {

RunningExtreme::RunningExtreme(Context* context, const Extreme& extreme)
    : which_(extreme), extreme_(context) {
  extreme_.setNumber(extreme.start());
}

void RunningExtreme::take(const Value& v) {
  took_ = true;
  if (v.kind == kind::number && extreme_.kind == kind::number && std::isfinite(v.number)) {
    if (which_.beyond(v.number, extreme_.number)) extreme_.number = v.number;
    return;
  }
  Value* x = const_cast<Value*>(&v);
  extreme_.assign(which_.maximum ? *maxOfValues(nullptr, x, &extreme_)
                                 : *minOfValues(nullptr, x, &extreme_));
}

}  // namespace kelvo
