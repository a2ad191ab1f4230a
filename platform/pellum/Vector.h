#pragma once
// A named list of doubles.

#include "platform/pellum/NumberList.h"

namespace Vexaro {

class Vector : public NumberList<Vector, double> {
 public:
  using NumberList::NumberList;

  // e^x, 1/x and ln x of every element, in place (IEEE results: 1/0 is
  // infinity, ln of a negative number NaN).
  Vector& exp();
  Vector& inv();
  Vector& ln();
};

}  // namespace Vexaro
