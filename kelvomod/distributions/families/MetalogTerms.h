#pragma once
// The coefficient list of the metalog distribution classes: the term count
// k and the coefficients a1 ... ak at positions 1 ... k of an owned array
// (no array while k is 0); and what the classes' formula texts and supports
// share.

#include <cstdint>
#include <string>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ZeroedDoubles.h"

namespace kelvo {

struct MetalogTerms {
  // Takes the k coefficients list[0 .. k - 1] when 1 < k <= 16 and a list
  // is given; otherwise no coefficients (k 0). Throws std::bad_alloc when the
  // array cannot be had.
  void assign(std::int32_t k, const double* list);
  // A fresh zeroed array for k >= 0 terms, filled by the caller; false, and
  // nothing changed, when it cannot be had.
  bool resize(std::int32_t k);
  // a1 ... ak as a 0-based list, or null.
  const double* list() const { return coefficients ? coefficients.get() + 1 : nullptr; }
  // "{a1, a2, ...}" with the numbers as "%g" writes them.
  std::wstring braced() const;

  std::int32_t count = 0;
  ZeroedDoubles coefficients;
};

// x as "%g" writes it; a bound the same, or nothing when it is open (not
// finite). The formula texts of the metalog classes are built from them.
std::wstring metalogNumberText(double x);
std::wstring metalogBoundText(double bound);
// The support between the finite bounds; an open bound leaves its end open.
void setMetalogSupport(CDist& dist, double lower, double upper);

}  // namespace kelvo
