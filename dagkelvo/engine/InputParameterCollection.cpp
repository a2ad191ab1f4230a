/*
 * Keeps a stage's parameters in order by passing each call on to the record sequence, and joins
 * their texts.
 */
#include "dagkelvo/engine/InputParameterCollection.h"

#include <utility>

namespace DAG::Kelvo {

int InputParameterCollection::getCount() const { return parameters_.count(); }

InputParameter InputParameterCollection::getItem(int index) const { return parameters_.at(index); }

void InputParameterCollection::add(InputParameter parameter) {
  parameters_.append(std::move(parameter));
}

Vexaro::WString InputParameterCollection::toString() const {
  Vexaro::WString text = L"Input Parameters: [\n";
  for (const InputParameter& parameter : parameters_.view()) text += parameter.toString();
  // Each parameter's text already ends in a line break, so a blank line precedes the bracket.
  text += L"\n]";
  return text;
}

}  // namespace DAG::Kelvo
