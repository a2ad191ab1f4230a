#pragma once
// The size and kind of the model a run trained.

#include "platform/pellum/WString.h"

namespace Vexaro::Kelvo {

struct Metrics {
  int TrainingRows = 0;
  int TrainingCols = 0;
  WString SubType;    // the model type
  WString Algorithm;  // the model algorithm
};

}  // namespace Vexaro::Kelvo
