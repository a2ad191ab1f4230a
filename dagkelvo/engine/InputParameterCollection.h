#pragma once
// The input parameters of a stage, in order; elements are deep copies.

#include "dagkelvo/engine/InputParameter.h"
#include "dagkelvo/engine/RecordSequence.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

namespace DAG::Kelvo {

class InputParameterCollection : public virtual Vexaro::StringExportable {
 public:
  int getCount() const;
  // A deep copy of the element at index (from 0); NoSuchParameter outside.
  InputParameter getItem(int index) const;
  void add(InputParameter parameter);

  Vexaro::WString toString() const override;

 private:
  RecordSequence<InputParameter, NoSuchParameter> parameters_;
};

}  // namespace DAG::Kelvo
