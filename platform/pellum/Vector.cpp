/*
 * Replaces each element in place and returns the same list, so that calls can be chained.
 */
#include "platform/pellum/Vector.h"

#include <cmath>

namespace Vexaro {

Vector& Vector::exp() {
  for (double& item : items()) item = std::exp(item);
  return *this;
}

Vector& Vector::inv() {
  for (double& item : items()) item = 1.0 / item;
  return *this;
}

Vector& Vector::ln() {
  for (double& item : items()) item = std::log(item);
  return *this;
}

}  // namespace Vexaro
