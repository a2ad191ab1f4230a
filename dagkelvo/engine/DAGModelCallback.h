#pragma once
// The engine object's bases: the reader callbacks and the registry they fill.

#include "dagkelvo/engine/IDAGApi.h"
#include "dagkelvo/engine/ModelDescription.h"

namespace DAG::Kelvo {

class DAGModelCallback : public IDAGApi, public ModelDescription {
 public:
  // Copied with the object; nothing in the engine reads it.
  void* callbackContext = nullptr;
};

}  // namespace DAG::Kelvo
