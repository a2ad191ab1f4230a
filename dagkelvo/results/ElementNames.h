#pragma once
// All the names under which a model element (a variable, function or
// calculation observation) can be addressed: its name as the engine gives
// it under each setting 0, 1, 2 and 4 of the model parameter "LongAddress".

#include "brennix/problem/CModelParam.h"
#include "dagkelvo/results/NameSet.h"

namespace DAG::Kelvo {

// The element's names, in the order of the settings; "LongAddress" holds
// its former value again when this returns (or throws).
template <typename Element>
NameSet collectElementNames(Corvane::CModelParamCollection& parameters, const Element& element) {
  Corvane::CModelParam& longAddress = parameters[L"LongAddress"];
  struct Restore {
    Corvane::CModelParam& parameter;
    double value;
    ~Restore() { parameter.set_Value(value); }
  } restore{longAddress, longAddress.get_Value()};
  NameSet names;
  for (const double form : {0.0, 1.0, 2.0, 4.0}) {
    longAddress.set_Value(form);
    names.insert(element.get_Name());
  }
  return names;
}

}  // namespace DAG::Kelvo
