/*
 * Gives the model objects their property access, by forwarding to the shared look-up functions.
 */
#include "kelvomod/engine/ModelObjects.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace Vexaro::Kelvo {

const std::wstring& Object::stringProperty(const std::wstring& key) const {
  // The namespace must be written out: the member functions of the same name hide the free
  // function here.
  return Kelvo::stringProperty(stringProperties, key);
}

// Returns a copy, since lower-casing produces a new text.
std::wstring Object::stringProperty(const std::wstring& key, bool lowerCase) const {
  const std::wstring& value = stringProperty(key);
  return lowerCase ? kelvo::lowerAscii(value) : value;
}

double Object::numberProperty(const std::wstring& key) const {
  return Kelvo::numberProperty(numberProperties, key);
}

std::shared_ptr<DataSource> DataSource::create() { return std::make_shared<DataSource>(); }

std::shared_ptr<Dataset> Dataset::create() { return std::make_shared<Dataset>(); }

}  // namespace Vexaro::Kelvo
