#pragma once
// The frames one execution of an action works on: the training data set's
// frame and target frame, those of the validation data set (an empty frame
// each when the action names none), and the simulation data set's frame.
// A data set whose frame is empty adds no frame, so the lists may be short.

#include "platform/pellum/DataFrameVector.h"

#include <string>

namespace Vexaro::Kelvo {

struct ActionData {
  std::wstring dataSetName;
  DataFrameVector features;
  DataFrameVector spare;  // always empty
  DataFrameVector targets;
  DataFrame simulationFrame;
};

}  // namespace Vexaro::Kelvo
