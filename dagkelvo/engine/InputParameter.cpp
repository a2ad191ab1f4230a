/*
 * Wraps one engine parameter in a value type that owns a deep copy and gives it out as lists and
 * texts. The constructors and copy assignment duplicate the parameter, while moves hand over the
 * pointer and leave the source without one. For that reason the getters read through parameter(),
 * which covers the missing pointer. toString builds on the same getters for its column and row
 * lists.
 */
#include "dagkelvo/engine/InputParameter.h"

#include "dagkelvo/engine/RecordText.h"
#include "platform/pellum/Convert.h"

#include <string>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

namespace {

// Works for number and string properties alike, since it uses just the key of each entry and keeps
// the map's iteration order.
template <class Map>
Vexaro::StringVector parameterMapKeys(const Map& map) {
  Vexaro::StringVector keys;
  for (const auto& entry : map) keys.push_back(Vexaro::WString(entry.first));
  return keys;
}

Vexaro::StringVector parameterNameList(const std::vector<std::wstring>& names) {
  Vexaro::StringVector list;
  for (const std::wstring& name : names) list.push_back(Vexaro::WString(name));
  return list;
}

}  // namespace

InputParameter::InputParameter() : parameter_(std::make_unique<IInputParameter>()) {}

InputParameter::InputParameter(const IInputParameter& parameter)
    : parameter_(std::make_unique<IInputParameter>(parameter)) {}

// Reads through parameter(), so copying a moved-from wrapper gives a new empty parameter and not a
// null pointer.
InputParameter::InputParameter(const InputParameter& other)
    : parameter_(std::make_unique<IInputParameter>(other.parameter())) {}

InputParameter::InputParameter(InputParameter&& other) noexcept = default;

InputParameter& InputParameter::operator=(const InputParameter& other) {
  if (this == &other) return *this;
  // An owned parameter is overwritten in place; a moved-from target has none and needs a new one.
  // Either way the target owns a parameter afterwards, even if other was moved from.
  if (parameter_) {
    *parameter_ = other.parameter();
  } else {
    parameter_ = std::make_unique<IInputParameter>(other.parameter());
  }
  return *this;
}

InputParameter& InputParameter::operator=(InputParameter&& other) noexcept = default;

InputParameter::~InputParameter() = default;

// The shared empty parameter is const and built on first use, so the returned reference is valid
// in both cases. When it refers to the owned parameter, it lasts only until this wrapper is moved
// from, move-assigned or destroyed.
const IInputParameter& InputParameter::parameter() const {
  static const IInputParameter none;
  return parameter_ ? *parameter_ : none;
}

Vexaro::StringVector InputParameter::getDoubleProperties() const {
  return parameterMapKeys(parameter().numberProperties);
}

double InputParameter::getDoubleProperty(const Vexaro::WString& key) const {
  return parameter().getNumberProperty(key);
}

Vexaro::StringVector InputParameter::getStringProperties() const {
  return parameterMapKeys(parameter().stringProperties);
}

Vexaro::WString InputParameter::getStringProperty(const Vexaro::WString& key) const {
  return Vexaro::WString(parameter().getStringProperty(key));
}

Vexaro::StringVector InputParameter::getSelectedCols() const {
  return parameterNameList(parameter().selectedColumns);
}
Vexaro::StringVector InputParameter::getExcludedCols() const {
  return parameterNameList(parameter().excludedColumns);
}
Vexaro::StringVector InputParameter::getIndexCols() const {
  return parameterNameList(parameter().indexColumns);
}
Vexaro::StringVector InputParameter::getColNames() const {
  return parameterNameList(parameter().columnNames);
}
Vexaro::StringVector InputParameter::getRowNames() const {
  return parameterNameList(parameter().rowNames);
}

bool InputParameter::isUsed() const { return parameter().used; }

// Writes one tab-indented line per entry, number properties first: a string property "type" with
// value "csv" becomes a tab, "type: csv" and a line break. The five lists and the used flag always
// follow, even when empty.
Vexaro::WString InputParameter::toString() const {
  const IInputParameter& p = parameter();
  Vexaro::WString text;
  for (const auto& [key, value] : p.numberProperties) {
    text += L"\t" + key + L": " + Vexaro::Convert::toString(value) + L"\n";
  }
  for (const auto& [key, value] : p.stringProperties) text += L"\t" + key + L": " + value + L"\n";
  text += L"\tSelected Columns: " + getSelectedCols().toString() + L"\n";
  text += L"\tExcluded Columns: " + getExcludedCols().toString() + L"\n";
  text += L"\tIndex Columns: " + getIndexCols().toString() + L"\n";
  text += L"\tColumn Names: " + getColNames().toString() + L"\n";
  text += L"\tRow Names: " + getRowNames().toString() + L"\n";
  text += std::wstring(L"\tIs Used? ") + yesNoText(p.used) + L"\n";
  return text;
}

}  // namespace DAG::Kelvo
